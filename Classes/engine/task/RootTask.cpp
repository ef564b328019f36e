/*
 * Creates the root task once and broadcasts messages from it down the tree.
 */
#include "engine/task/RootTask.h"

RootTask* RootTask::s_pInst = nullptr;

RootTask* RootTask::Create() {
    if (s_pInst == nullptr) {
        RootTask* root = new RootTask;
        // Set before Init so that init code can already reach the root.
        s_pInst = root;
        if (root->Init(nullptr, 1) == nullptr) s_pInst = nullptr;
    }
    return s_pInst;
}

RootTask::~RootTask() {
    if (s_pInst == this) s_pInst = nullptr;
}

void RootTask::Run() {
    if (m_bActive) Call(&g_TM_MAIN);
}

void RootTask::End() { Call(&g_TM_DESTROY); }
