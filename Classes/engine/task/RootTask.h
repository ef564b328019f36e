#pragma once
// The single root of the task tree. The game controller hangs below it for the rest of the
// process; nothing in the game runs or ends the root each frame.

#include "engine/task/Task.h"

class RootTask : public Task {
public:
    static RootTask* s_pInst;

    uint8_t m_bActive = 1;  // gates Run only

    // The singleton, made and initialised on first use.
    static RootTask* Create();

    // Delivers the main message to the whole tree while active.
    void Run();
    // Delivers the destroy message to the whole tree (the hooks run; nothing is freed).
    void End();
    void TrgActive() { m_bActive = m_bActive ? 0 : 1; }

protected:
    RootTask() { SetName("RootTask"); }
    ~RootTask() override;
};
