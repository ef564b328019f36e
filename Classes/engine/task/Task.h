#pragma once
// A task is a node of the game's task tree driven by messages. A message sent with Call is
// handled by the task and then passed to its children, depth first; each of the four messages
// reaches one overridable hook. A task asks for its own end by returning non-zero from
// Receive. NOTE: a hook must not Destroy its own task or one of its ancestors, since the
// delivery still needs them when the hook returns. Other tasks may end or move while a message
// is on its way; the delivery goes on with the children that remain.

#include <cstdint>

#include "engine/task/Node.h"

struct Message {
    int32_t id;
    int32_t param;  // zero in every message the game sends
};

// The scenario message carries one more word, zero as well.
struct ScenarioMessage : Message {
    int32_t scenario;
};

extern const Message g_TM_INIT;        // id 0: TaskInit
extern const Message g_TM_MAIN;        // id 1: TaskMain
extern const Message g_TM_DESTROY;     // id 3: TaskDestroy
extern const Message g_TM_DESTROYED;   // id 4: TaskDestroyed, with the calling task
extern const ScenarioMessage g_TM_SCENARIO;  // id 5: reaches no hook

class Task;
// The call chain: the task whose message is being delivered, and the task that was current
// when that delivery began (for the destroyed message, the task that is dying).
extern Task* s_pCurrentTask;
extern Task* s_pFromTask;

class Task : public Node {
public:
    int m_nPause = 0;           // non-zero: main messages reach neither this task nor its children
    uint16_t m_wReserved = 0;
    Task* m_pNotify = nullptr;  // receives the destroyed message; the parent does when null
    bool m_bDestroying = false; // set for the whole of Destroy

    Task() { SetName("Task"); }

    // A plain task, linked as the last child of `parent` (when given) and initialised.
    static Task* Create(Node* parent);
    static Task* GetCallFromTask() { return s_pFromTask; }

    // Links under `parent` and delivers the init message. When Receive answers 1 the task is
    // destroyed at once and null is returned.
    Task* Init(Node* parent, int where);

    virtual int Receive(const Message* message);
    virtual int TaskInit() { return 1; }
    virtual int TaskMain() { return 1; }
    virtual int TaskDestroy() { return 1; }
    virtual int TaskDestroyed(Task* from) { (void)from; return 1; }

    // Receive, and destroy the task when it answered non-zero. Returns the answer.
    int Send(const Message* message);
    // Delivers to this task and then to its subtree, depth first.
    void Call(const Message* message);
    // Destroys the children (last child first), tells the notify task or the parent, frees.
    void Destroy();
    void DestroyAllChild();

protected:
    // Tasks live on the heap and end through Destroy, which frees them.
    ~Task() override = default;
};
