/*
 * Steps the actions of many nodes, grouped in one element per target. Removal has two stages:
 * discard empties the slot and parks the action in retiredActions_, then collect releases parked
 * actions, closes the gaps and drops elements left without actions. While updating_ is set, the
 * remove methods leave collect to the end of update, so the indexes and element pointers used by
 * the loops stay valid.
 */
#include "runtime/actions/ActionManager.h"

#include <algorithm>

#include "runtime/actions/Action.h"
#include "runtime/core/Node.h"

namespace rt {

struct ActionManager::Element {
  Node* target = nullptr;
  std::vector<Action*> actions;  // nullptr marks a slot removed during update
  bool paused = false;
};

ActionManager::ActionManager() = default;

// Outside an update this also runs collect, which gives back the references held on actions and
// targets.
ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
  for (const auto& element : elements_) {
    if (element->target == target) return element.get();
  }
  return nullptr;
}

// The paused argument counts only when the target gets a new element; an existing element keeps
// its own state. The target is retained once per element, not once per action, and collect
// releases it once to match.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  Element* element = find(target);
  if (!element) {
    auto made = std::make_unique<Element>();
    made->target = target;
    made->paused = paused;
    target->retain();
    element = made.get();
    elements_.push_back(std::move(made));
  }
  action->retain();
  element->actions.push_back(action);
  action->startWithTarget(target);
}

void ActionManager::discard(Element& element, size_t index, bool stop) {
  Action* action = element.actions[index];
  if (!action) return;
  // The slot is emptied before stop runs, so a removal made from inside stop cannot find the
  // action and retire it twice. The manager's reference passes to retiredActions_ and is released
  // in collect.
  element.actions[index] = nullptr;
  // A stopped action forgets its target, so a sequence stopped by its own call-function
  // step goes no further.
  if (stop) action->stop();
  retiredActions_.push_back(action);
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  for (auto& element : elements_) {
    for (size_t i = 0; i < element->actions.size(); ++i) {
      if (element->actions[i] == action) {
        discard(*element, i, true);
        if (!updating_) collect();
        // Only the first matching slot is cleared.
        return;
      }
    }
  }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  Element* element = find(target);
  if (!element) return;
  for (size_t i = 0; i < element->actions.size(); ++i) {
    if (element->actions[i] && element->actions[i]->getTag() == tag) {
      discard(*element, i, true);
      break;
    }
  }
  if (!updating_) collect();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  Element* element = find(target);
  if (!element) return;
  for (size_t i = 0; i < element->actions.size(); ++i) discard(*element, i, true);
  if (!updating_) collect();
}

void ActionManager::removeAllActions() {
  for (auto& element : elements_) {
    for (size_t i = 0; i < element->actions.size(); ++i) discard(*element, i, true);
  }
  if (!updating_) collect();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  if (Element* element = find(target)) {
    for (Action* action : element->actions) {
      if (action && action->getTag() == tag) return action;
    }
  }
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  Element* element = find(target);
  if (!element) return 0;
  // Slots emptied during a frame stay in the list until collect, so the list's size could count
  // too many.
  return std::count_if(element->actions.begin(), element->actions.end(),
                       [](Action* a) { return a != nullptr; });
}

// A target without actions has no element, so pausing it leaves no mark for actions added later.
void ActionManager::pauseTarget(Node* target) {
  if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Element* element = find(target)) element->paused = false;
}

void ActionManager::update(float dt) {
  updating_ = true;
  // Elements and actions may be added during the loop (the index loops see them grow); an
  // action added this frame is stepped in this frame too, like one added before the loop.
  for (size_t e = 0; e < elements_.size(); ++e) {
    // The element is owned through a unique_ptr, so this pointer holds even if a step adds a
    // target and elements_ reallocates.
    Element* element = elements_[e].get();
    // Read once per element and frame: if an action pauses its own target, the remaining actions
    // of that target still step in this frame.
    if (element->paused) continue;
    for (size_t i = 0; i < element->actions.size(); ++i) {
      Action* action = element->actions[i];
      if (!action) continue;
      action->step(dt);
      // The step may have removed this action (stopAllActions from a call-function).
      if (element->actions[i] == action && action->isDone()) {
        // A finished action is stopped here, so discard is told not to stop it a second time.
        action->stop();
        discard(*element, i, false);
      }
    }
  }
  updating_ = false;
  collect();
}

void ActionManager::collect() {
  // Stopping or releasing may run code that adds or removes actions: take the lists first.
  while (!retiredActions_.empty()) {
    std::vector<Action*> retired;
    // Actions retired by these releases land in the fresh list, and the outer loop takes them in
    // its next round.
    retired.swap(retiredActions_);
    for (Action* action : retired) action->release();
  }
  // Targets are only noted here and released after their elements are erased, so elements_ is no
  // longer being walked if a release destroys a node.
  std::vector<Node*> emptied;
  for (auto& element : elements_) {
    auto& list = element->actions;
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    if (list.empty()) emptied.push_back(element->target);
  }
  elements_.erase(std::remove_if(elements_.begin(), elements_.end(),
                                 [](const auto& e) { return e->actions.empty(); }),
                  elements_.end());
  for (Node* target : emptied) target->release();
}

}  // namespace rt
