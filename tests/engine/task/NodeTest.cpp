/*
 * Checks a tree whose parent points at its first child and whose children form a doubly linked
 * sibling chain. The tests link, move, unlink or delete nodes, then walk the chain forward with
 * children() and compare node addresses in order; expectWellFormed() adds the back links, which a
 * forward walk would miss. The second argument of Link() and ChangeParent() picks the end of the
 * chain: 1 appends, 0 puts the node in front.
 */
#include "engine/task/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"

namespace {
std::vector<Node*> children(const Node& parent) {
    std::vector<Node*> out;
    for (Node* c = parent.m_pChild; c; c = c->m_pNext) out.push_back(c);
    return out;
}

// Every sibling chain must be consistent both ways and point back at its parent.
void expectWellFormed(const Node& parent) {
    // Starting from null makes the loop demand that the first child has no previous sibling.
    const Node* prev = nullptr;
    for (Node* c = parent.m_pChild; c; c = c->m_pNext) {
        EXPECT_EQ(c->m_pParent, &parent);
        EXPECT_EQ(c->m_pPrev, prev);
        prev = c;
    }
}
}  // namespace

TEST(Node, LinkOrdersCountsAndPositions) {
    Node parent, a, b, c, d;
    a.Link(&parent, 1);
    b.Link(&parent, 1);
    c.Link(&parent, 1);
    EXPECT_EQ(children(parent), (std::vector<Node*>{&a, &b, &c}));
    d.Link(&parent, 0);
    EXPECT_EQ(children(parent), (std::vector<Node*>{&d, &a, &b, &c}));
    expectWellFormed(parent);

    // HowOrder() counts from zero along the chain d, a, b, c, so b is 2. HowMany() gives the
    // length of that chain from whichever sibling is asked.
    EXPECT_EQ(b.HowOrder(), 2);
    EXPECT_EQ(d.HowOrder(), 0);
    for (Node* n : {&a, &b, &c, &d}) EXPECT_EQ(n->HowMany(), 4);
    EXPECT_EQ(parent.HowManyChild(), 4);
    EXPECT_EQ(parent.HowMany(), 0);
    EXPECT_EQ(parent.HowOrder(), 0);

    EXPECT_EQ(parent.GetChild(0), &d);
    EXPECT_EQ(parent.GetChild(3), &c);
    EXPECT_EQ(parent.GetChild(4), nullptr);
    EXPECT_EQ(parent.GetChild(-1), nullptr);
    EXPECT_EQ(parent.GetTailChild(), &c);
    EXPECT_EQ(a.GetTailChild(), nullptr);

    a.Link(nullptr, 1);  // no parent given: nothing changes
    EXPECT_EQ(a.m_pParent, &parent);
}

TEST(Node, UnLinkKeepsTheChainAndTheNodesOwnChildren) {
    Node parent, a, b, c, grandchild;
    for (Node* n : {&a, &b, &c}) n->Link(&parent, 1);
    grandchild.Link(&a, 1);

    // a is the head of the chain, so the parent's first-child pointer has to move on to b.
    a.UnLink();
    EXPECT_EQ(parent.m_pChild, &b);
    EXPECT_EQ(children(parent), (std::vector<Node*>{&b, &c}));
    expectWellFormed(parent);
    EXPECT_EQ(a.m_pParent, nullptr);
    EXPECT_EQ(a.m_pNext, nullptr);
    EXPECT_EQ(a.m_pChild, &grandchild);

    c.UnLink();  // the last child
    EXPECT_EQ(children(parent), (std::vector<Node*>{&b}));
    EXPECT_EQ(b.m_pNext, nullptr);
    a.UnLink();  // without a parent: nothing
    EXPECT_EQ(a.m_pChild, &grandchild);
}

TEST(Node, RelinkingMovesTheNodeInsteadOfSplicingItTwice) {
    Node first, second, a, b, c;
    for (Node* n : {&a, &b, &c}) n->Link(&first, 1);

    // b sits between a and c, so it must leave that chain before it joins the other, or first
    // would still run through it.
    b.Link(&second, 1);
    EXPECT_EQ(children(first), (std::vector<Node*>{&a, &c}));
    EXPECT_EQ(children(second), (std::vector<Node*>{&b}));
    expectWellFormed(first);

    a.ChangeParent(&second, 0);
    EXPECT_EQ(children(first), (std::vector<Node*>{&c}));
    EXPECT_EQ(children(second), (std::vector<Node*>{&a, &b}));

    b.Link(&second, 0);  // again under the same parent, now in front
    EXPECT_EQ(children(second), (std::vector<Node*>{&b, &a}));
    expectWellFormed(second);
}

TEST(Node, LinkingUnderItselfOrADescendantIsRefused) {
    LogCapture log;
    Node root, top, middle, leaf;
    top.Link(&root, 1);
    middle.Link(&top, 1);
    leaf.Link(&middle, 1);

    // Each of these three calls would close a loop: under a grandchild, under a child and under
    // the node itself. Each refusal logs one line.
    top.Link(&leaf, 1);
    top.ChangeParent(&middle, 0);
    top.Link(&top, 1);

    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(top.m_pParent, &root);  // a refused move leaves the node where it was
    EXPECT_EQ(children(root), (std::vector<Node*>{&top}));
    EXPECT_EQ(children(top), (std::vector<Node*>{&middle}));
    EXPECT_EQ(children(leaf), std::vector<Node*>{});
}

TEST(Node, DeletingALinkedNodeLeavesNoDanglingLinks) {
    Node parent, a, child;
    Node* b = new Node;
    a.Link(&parent, 1);
    b->Link(&parent, 1);
    child.Link(b, 1);
    // b dies while linked on both sides, so its destructor has to detach it from its sibling and
    // parent and also clear the parent pointer of its own child.
    delete b;
    EXPECT_EQ(children(parent), (std::vector<Node*>{&a}));
    EXPECT_EQ(a.m_pNext, nullptr);
    EXPECT_EQ(child.m_pParent, nullptr);
}
