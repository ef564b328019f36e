#include "engine/task/Task.h"

const Message g_TM_INIT = {0, 0};
const Message g_TM_MAIN = {1, 0};
const Message g_TM_DESTROY = {3, 0};
const Message g_TM_DESTROYED = {4, 0};
const ScenarioMessage g_TM_SCENARIO = {{5, 0}, 0};

Task* s_pCurrentTask = nullptr;
Task* s_pFromTask = nullptr;

namespace {
// Saves the call chain on entry and puts it back on every way out.
struct CallChainScope {
    Task* current = s_pCurrentTask;
    Task* from = s_pFromTask;
    explicit CallChainScope(Task* task) {
        s_pFromTask = s_pCurrentTask;
        s_pCurrentTask = task;
    }
    ~CallChainScope() {
        s_pCurrentTask = current;
        s_pFromTask = from;
    }
};

Task* asTask(Node* node) { return dynamic_cast<Task*>(node); }
}  // namespace

Task* Task::Create(Node* parent) {
    Task* task = new Task;
    return task->Init(parent, 1);
}

Task* Task::Init(Node* parent, int where) {
    if (parent != nullptr) Link(parent, where);
    if (Receive(&g_TM_INIT) == 1) {
        Destroy();
        return nullptr;
    }
    return this;
}

int Task::Receive(const Message* message) {
    switch (message->id) {
        case 0: TaskInit(); break;
        case 1: TaskMain(); break;
        case 3: TaskDestroy(); break;
        case 4: TaskDestroyed(s_pFromTask); break;
        default: break;
    }
    return 0;
}

int Task::Send(const Message* message) {
    int answer = Receive(message);
    // A dying task still hears the destroyed message of its own end (it is still in its
    // parent's subtree then), but that answer cannot start a second destruction.
    if (answer != 0 && !m_bDestroying) Destroy();
    return answer;
}

void Task::Call(const Message* message) {
    CallChainScope scope(this);
    if (m_nPause != 0 && message->id == g_TM_MAIN.id) return;
    bool dying = m_bDestroying;
    if (Send(message) != 0 && !dying) return;  // this task is gone
    // The next child is noted before each call: the child may leave the tree, and so may the
    // noted one, which the cursor then replaces with its successor.
    SiblingCursor next(true);
    for (Node* child = m_pChild; child != nullptr; child = next.node) {
        next.node = child->m_pNext;
        if (Task* task = asTask(child)) task->Call(message);
    }
}

void Task::Destroy() {
    if (m_bDestroying) return;
    m_bDestroying = true;
    {
        CallChainScope scope(this);
        DestroyAllChild();
        Receive(&g_TM_DESTROY);
        Task* told = m_pNotify != nullptr ? m_pNotify : asTask(m_pParent);
        if (told != nullptr) told->Call(&g_TM_DESTROYED);
        UnLink();
    }
    delete this;
}

void Task::DestroyAllChild() {
    SiblingCursor previous(false);
    for (Node* child = GetTailChild(); child != nullptr; child = previous.node) {
        previous.node = child->m_pPrev;
        if (Task* task = asTask(child)) task->Destroy();
    }
}
