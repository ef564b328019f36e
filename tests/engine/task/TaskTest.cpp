#include "engine/task/RootTask.h"
#include "engine/task/Task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// A task that writes every hook it runs into a shared journal, as "hook:name", and the
// destroyed hook as "destroyed:name<-from". Its answers to messages can be set per id.
class Probe : public Task {
public:
    std::vector<std::string>* journal;
    int answerTo[6] = {0, 0, 0, 0, 0, 0};
    int destroyHooks = 0;
    Task* seenCurrent = nullptr;
    Task* seenFrom = nullptr;
    Task* callOnMain = nullptr;  // a task this one calls from its main hook

    Probe(const char* name, std::vector<std::string>* j) : journal(j) { SetName(name); }

    static Probe* Make(const char* name, std::vector<std::string>* j, Node* parent, int where = 1) {
        return static_cast<Probe*>((new Probe(name, j))->Init(parent, where));
    }

    int Receive(const Message* m) override {
        Task::Receive(m);
        return m->id >= 0 && m->id < 6 ? answerTo[m->id] : 0;
    }
    int TaskInit() override { return note("init"); }
    int TaskMain() override {
        seenCurrent = s_pCurrentTask;
        seenFrom = s_pFromTask;
        if (callOnMain) callOnMain->Call(&g_TM_MAIN);
        return note("main");
    }
    int TaskDestroy() override {
        ++destroyHooks;
        return note("destroy");
    }
    int TaskDestroyed(Task* from) override {
        journal->push_back(std::string("destroyed:") + m_pName + "<-" + (from ? from->m_pName : "null"));
        return 1;
    }

private:
    int note(const char* hook) {
        journal->push_back(std::string(hook) + ":" + m_pName);
        return 1;
    }
};

class TaskTree : public ::testing::Test {
protected:
    std::vector<std::string> journal;
    Probe* root = nullptr;
    void SetUp() override { root = Probe::Make("root", &journal, nullptr); }
    void TearDown() override {
        if (root) root->Destroy();
        EXPECT_EQ(s_pCurrentTask, nullptr);
        EXPECT_EQ(s_pFromTask, nullptr);
    }
};
}  // namespace

TEST_F(TaskTree, CreationInitialisesAndLinksLast) {
    Task* plain = Task::Create(root);
    ASSERT_NE(plain, nullptr);
    EXPECT_STREQ(plain->m_pName, "Task");
    Probe* p = Probe::Make("p", &journal, root);
    Probe* q = Probe::Make("q", &journal, root, 0);
    EXPECT_EQ(root->GetChild(0), q);
    EXPECT_EQ(root->GetChild(1), plain);
    EXPECT_EQ(root->GetTailChild(), p);
    EXPECT_EQ(journal, (std::vector<std::string>{"init:root", "init:p", "init:q"}));
}

TEST_F(TaskTree, InitAnsweringOneDestroysTheTask) {
    Probe* refusing = new Probe("refusing", &journal);
    refusing->answerTo[0] = 1;
    EXPECT_EQ(refusing->Init(root, 1), nullptr);
    EXPECT_EQ(root->HowManyChild(), 0);
    // Still linked while it dies, the task hears its own end through the parent's subtree.
    EXPECT_EQ(journal, (std::vector<std::string>{"init:root", "init:refusing", "destroy:refusing",
                                                 "destroyed:root<-refusing", "destroyed:refusing<-root"}));
}

TEST_F(TaskTree, CallReachesTheSubtreeDepthFirstAndPauseStopsOnlyMain) {
    Probe* a = Probe::Make("a", &journal, root);
    Probe::Make("a1", &journal, a);
    Probe::Make("b", &journal, root);
    journal.clear();

    root->Call(&g_TM_MAIN);
    EXPECT_EQ(journal, (std::vector<std::string>{"main:root", "main:a", "main:a1", "main:b"}));

    journal.clear();
    a->m_nPause = 1;
    root->Call(&g_TM_MAIN);
    EXPECT_EQ(journal, (std::vector<std::string>{"main:root", "main:b"}));

    journal.clear();
    root->Call(&g_TM_DESTROY);  // a paused task still hears every other message
    EXPECT_EQ(journal, (std::vector<std::string>{"destroy:root", "destroy:a", "destroy:a1", "destroy:b"}));

    journal.clear();
    root->Call(&g_TM_SCENARIO);
    root->Call(&g_TM_INIT);
    EXPECT_EQ(journal, (std::vector<std::string>{"init:root", "init:a", "init:a1", "init:b"}));
}

TEST_F(TaskTree, AChildEndingItselfDuringCallDoesNotStopItsSiblings) {
    Probe* a = Probe::Make("a", &journal, root);
    Probe::Make("a1", &journal, a);
    Probe::Make("b", &journal, root);
    a->answerTo[1] = 1;  // a answers main with "destroy me"
    journal.clear();

    root->Call(&g_TM_MAIN);
    EXPECT_EQ(journal, (std::vector<std::string>{"main:root", "main:a",
                                                 "destroy:a1", "destroyed:a<-a1", "destroyed:a1<-a",
                                                 "destroy:a", "destroyed:root<-a", "destroyed:a<-root",
                                                 "destroyed:b<-root", "main:b"}));
    EXPECT_EQ(root->HowManyChild(), 1);
}

TEST_F(TaskTree, CallChainGlobalsAreRestoredAfterNestedCalls) {
    Probe* a = Probe::Make("a", &journal, root);
    Probe* outside = Probe::Make("outside", &journal, nullptr);
    a->callOnMain = outside;

    root->Call(&g_TM_MAIN);
    EXPECT_EQ(a->seenCurrent, a);
    EXPECT_EQ(a->seenFrom, root);
    EXPECT_EQ(outside->seenCurrent, outside);
    EXPECT_EQ(outside->seenFrom, a);
    EXPECT_EQ(s_pCurrentTask, nullptr);
    EXPECT_EQ(s_pFromTask, nullptr);
    EXPECT_EQ(Task::GetCallFromTask(), nullptr);
    outside->Destroy();
}

TEST_F(TaskTree, DestroyTakesTheSubtreeLastChildFirstAndTellsTheParent) {
    Probe* a = Probe::Make("a", &journal, root);
    Probe* a1 = Probe::Make("a1", &journal, a);
    Probe::Make("a2", &journal, a);
    Probe::Make("a1x", &journal, a1);
    Probe::Make("b", &journal, root);
    journal.clear();

    a->Destroy();
    // The parent's whole subtree hears of the end; the parent's hook names the dying task,
    // the children's hooks name the parent, who passed the message on.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "destroy:a2", "destroyed:a<-a2", "destroyed:a1<-a", "destroyed:a1x<-a1",
                           "destroyed:a2<-a",
                           "destroy:a1x", "destroyed:a1<-a1x", "destroyed:a1x<-a1",
                           "destroy:a1", "destroyed:a<-a1", "destroyed:a1<-a",
                           "destroy:a", "destroyed:root<-a", "destroyed:a<-root", "destroyed:b<-root"}));
    EXPECT_EQ(root->HowManyChild(), 1);
}

TEST_F(TaskTree, DestroyTellsTheNotifyTaskInsteadOfTheParent) {
    Probe* watcher = Probe::Make("watcher", &journal, nullptr);
    Probe* a = Probe::Make("a", &journal, root);
    a->m_pNotify = watcher;
    journal.clear();
    a->Destroy();
    EXPECT_EQ(journal, (std::vector<std::string>{"destroy:a", "destroyed:watcher<-a"}));
    watcher->Destroy();
}

TEST_F(TaskTree, ATaskIsNotDestroyedTwiceByItsOwnDestroyedMessage) {
    // "a" answers the destroyed message with "destroy me"; it hears its own end through its
    // parent's subtree while it is being destroyed.
    Probe* a = Probe::Make("a", &journal, root);
    a->answerTo[4] = 1;
    journal.clear();
    a->Destroy();
    EXPECT_EQ(journal, (std::vector<std::string>{"destroy:a", "destroyed:root<-a", "destroyed:a<-root"}));
    EXPECT_EQ(root->HowManyChild(), 0);
}

// "b" ends when it hears that its sibling "a" has ended; the delivery of main, which had noted b
// as the next child to visit while a was being called, goes on with c.
TEST_F(TaskTree, ASiblingEndingDuringADeliveryIsSkippedNotVisited) {
    Probe* a = Probe::Make("a", &journal, root);
    Probe* b = Probe::Make("b", &journal, root);
    Probe::Make("c", &journal, root);
    a->answerTo[1] = 1;
    b->answerTo[4] = 1;
    journal.clear();

    root->Call(&g_TM_MAIN);
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "main:root", "main:a", "destroy:a", "destroyed:root<-a", "destroyed:a<-root",
                           "destroyed:b<-root", "destroy:b", "destroyed:root<-b", "destroyed:a<-root",
                           "destroyed:b<-root", "destroyed:c<-root", "destroyed:c<-root", "main:c"}));
    EXPECT_EQ(root->HowManyChild(), 1);
}

TEST_F(TaskTree, SendDestroysOnANonZeroAnswer) {
    Probe* a = Probe::Make("a", &journal, root);
    Probe* b = Probe::Make("b", &journal, root);
    EXPECT_EQ(a->Send(&g_TM_MAIN), 0);
    b->answerTo[1] = 7;
    EXPECT_EQ(b->Send(&g_TM_MAIN), 7);
    EXPECT_EQ(root->HowManyChild(), 1);
    EXPECT_EQ(root->GetChild(0), a);

    Probe::Make("c", &journal, root);
    Probe::Make("d", &journal, root);
    journal.clear();
    root->DestroyAllChild();
    EXPECT_EQ(root->HowManyChild(), 0);
    EXPECT_EQ(journal.front(), "destroy:d");
}

TEST(RootTaskTest, SingletonRunsWhileActiveAndClearsItselfWhenDestroyed) {
    // The controller's tests in this process keep a root of their own alive; set it aside.
    RootTask* kept = RootTask::s_pInst;
    RootTask::s_pInst = nullptr;
    RootTask* root = RootTask::Create();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(RootTask::Create(), root);
    EXPECT_EQ(RootTask::s_pInst, root);

    std::vector<std::string> journal;
    Probe::Make("child", &journal, root);
    root->Run();
    root->TrgActive();
    root->Run();
    root->TrgActive();
    root->Run();
    root->End();
    EXPECT_EQ(journal, (std::vector<std::string>{"init:child", "main:child", "main:child", "destroy:child"}));
    EXPECT_EQ(root->HowManyChild(), 1);  // End runs the hooks; it frees nothing

    root->Destroy();
    EXPECT_EQ(RootTask::s_pInst, nullptr);
    RootTask::s_pInst = kept;
}
