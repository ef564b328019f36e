#pragma once
// Runs the actions of every node, one step a frame. Actions are retained while they run;
// targets are retained while they have actions, so a node removed from the tree by one of
// its own actions lives until that action's step returns.
#include <memory>
#include <vector>

namespace rt {

class Action;
class Node;

class ActionManager {
 public:
  ActionManager();
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  void removeAllActions();
  Action* getActionByTag(int tag, const Node* target) const;
  size_t getNumberOfRunningActionsInTarget(const Node* target) const;

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);

  void update(float dt);

 private:
  struct Element;
  Element* find(const Node* target) const;
  void discard(Element& element, size_t index, bool stop);
  void collect();

  std::vector<std::unique_ptr<Element>> elements_;
  // Actions and targets let go of while a step runs, released once the frame's steps end.
  std::vector<Action*> retiredActions_;
  bool updating_ = false;
};

}  // namespace rt
