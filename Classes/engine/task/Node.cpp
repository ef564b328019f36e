/*
 * Maintains the tree by rewiring pointers inside the nodes, and keeps sibling walks valid while it
 * changes under them. Link and the destructor both go through UnLink, so a moving or dying node
 * leaves its chain in one place. UnLink first tells the live cursors, a stack headed by one shared
 * static pointer, and only then cuts the links.
 */
#include "engine/task/Node.h"

#include "base/Log.h"

Node::~Node() {
    UnLink();
    for (Node* child = m_pChild; child != nullptr;) {
        // Saved first, because the next line clears the link the loop would follow.
        Node* next = child->m_pNext;
        child->m_pParent = child->m_pPrev = child->m_pNext = nullptr;
        child = next;
    }
    m_pChild = nullptr;
}

bool Node::IsAncestorOf(const Node* node) const {
    for (; node != nullptr; node = node->m_pParent) {
        if (node == this) return true;
    }
    return false;
}

void Node::Link(Node* parent, int where) {
    if (parent == nullptr) return;
    if (IsAncestorOf(parent)) {
        LogLine("task tree: refused to link \"%s\" under itself or its own descendant \"%s\"",
                m_pName ? m_pName : "", parent->m_pName ? parent->m_pName : "");
        return;
    }
    // Must come before the empty test below: if this node was the parent's only child, the parent
    // has none now. It also nulls both sibling links, so each branch sets only those it needs.
    UnLink();
    m_pParent = parent;
    if (parent->m_pChild == nullptr) {
        parent->m_pChild = this;
    } else if (where == 0) {
        m_pNext = parent->m_pChild;
        parent->m_pChild->m_pPrev = this;
        parent->m_pChild = this;
    } else {
        Node* tail = parent->GetTailChild();
        tail->m_pNext = this;
        m_pPrev = tail;
    }
}

SiblingCursor* SiblingCursor::s_pInnermost = nullptr;

SiblingCursor::SiblingCursor(bool forward) : m_bForward(forward), m_pOuter(s_pInnermost) {
    s_pInnermost = this;
}

// Restores the outer cursor, so cursors must end in reverse order of creation, as nested locals
// do.
SiblingCursor::~SiblingCursor() { s_pInnermost = m_pOuter; }

void SiblingCursor::NodeLeaving(const Node* leaving) {
    // Every live cursor is checked, since nested walks may wait on the same node. With children A,
    // B, C and a forward cursor on B, B leaving moves it to C; C leaving then makes it null.
    for (SiblingCursor* cursor = s_pInnermost; cursor != nullptr; cursor = cursor->m_pOuter) {
        if (cursor->node == leaving) cursor->node = cursor->m_bForward ? leaving->m_pNext : leaving->m_pPrev;
    }
}

void Node::UnLink() {
    if (m_pParent == nullptr) return;
    // Has to run while this node's sibling links are intact, because the cursors read them.
    SiblingCursor::NodeLeaving(this);
    if (m_pParent->m_pChild == this) m_pParent->m_pChild = m_pNext;
    if (m_pPrev != nullptr) m_pPrev->m_pNext = m_pNext;
    if (m_pNext != nullptr) m_pNext->m_pPrev = m_pPrev;
    m_pParent = m_pPrev = m_pNext = nullptr;
}

// Link already leaves the old parent first, and refuses a cycle before touching anything, so a
// refused move leaves the node where it was.
void Node::ChangeParent(Node* parent, int where) { Link(parent, where); }

Node* Node::GetChild(int n) const {
    if (n < 0) return nullptr;
    Node* child = m_pChild;
    while (child != nullptr && n-- > 0) child = child->m_pNext;
    return child;
}

Node* Node::GetTailChild() const {
    Node* child = m_pChild;
    if (child == nullptr) return nullptr;
    while (child->m_pNext != nullptr) child = child->m_pNext;
    return child;
}

int Node::HowManyChild() const {
    int count = 0;
    for (Node* child = m_pChild; child != nullptr; child = child->m_pNext) ++count;
    return count;
}

int Node::HowMany() const { return m_pParent ? m_pParent->HowManyChild() : 0; }

int Node::HowOrder() const {
    if (m_pParent == nullptr) return 0;
    int order = 0;
    for (Node* sibling = m_pPrev; sibling != nullptr; sibling = sibling->m_pPrev) ++order;
    return order;
}
