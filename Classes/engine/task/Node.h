#pragma once
// An intrusive tree node: every node carries its own parent, first-child and sibling links, so
// building and walking the task tree allocates nothing. Siblings form a plain doubly linked
// chain (no ring); the parent points at the first child only.

class Node {
public:
    Node* m_pParent = nullptr;
    Node* m_pChild = nullptr;  // first child
    Node* m_pPrev = nullptr;   // previous sibling
    Node* m_pNext = nullptr;   // next sibling
    const char* m_pName = nullptr;  // not copied: names are string constants

    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    // A node deleted while still in a tree takes itself out and sets its children loose, so
    // nothing is left pointing at freed memory.
    virtual ~Node();

    // Hangs this node under `parent`: where 0 makes it the first child, any other value puts it
    // after the last. A node that already has a parent leaves it first. Linking under itself
    // or under one of its own descendants would make a cycle and is refused with a log line.
    void Link(Node* parent, int where);
    // Leaves the parent; this node's own children stay attached to it.
    void UnLink();
    void ChangeParent(Node* parent, int where);

    Node* GetChild(int n) const;
    Node* GetTailChild() const;
    int HowManyChild() const;
    // Children of the parent (this node and its siblings); 0 without a parent.
    int HowMany() const;
    // Position among the parent's children from 0; 0 without a parent.
    int HowOrder() const;
    void SetName(const char* name) { m_pName = name; }

    // True when `node` is this node or lies anywhere below it.
    bool IsAncestorOf(const Node* node) const;
};

// The node a walk along a sibling chain will visit next. Hooks run during a walk may end or
// move other tasks, the one the walk is about to visit included; while a cursor lives, a node
// that leaves its chain hands the cursor on to its neighbour in the walk's direction, so the
// walk never steps onto a node that has left (or been freed). Cursors nest with the walks.
class SiblingCursor {
public:
    Node* node = nullptr;

    explicit SiblingCursor(bool forward);
    ~SiblingCursor();
    SiblingCursor(const SiblingCursor&) = delete;
    SiblingCursor& operator=(const SiblingCursor&) = delete;

    // Called by a node as it leaves its chain.
    static void NodeLeaving(const Node* leaving);

private:
    bool m_bForward;
    SiblingCursor* m_pOuter;
    static SiblingCursor* s_pInnermost;
};
