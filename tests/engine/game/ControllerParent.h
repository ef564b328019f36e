#pragma once
// The controller lives for the whole process, as in the game, so every test of the engine that
// needs it shares one: it hangs under one task of the tests' own, whichever test makes it
// first, and the root task's tests see the root as they made it.

#include "engine/task/Task.h"

inline Task* ControllerParent() {
  static Task* parent = Task::Create(nullptr);
  return parent;
}
