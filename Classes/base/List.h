#pragma once
// An intrusive doubly linked list node: an object that derives from it chains itself to others
// without any allocation. A chain is open at both ends; any node can reach the first one.

class List {
public:
    List* m_pPrev = nullptr;
    List* m_pNext = nullptr;

    List() = default;
    // A copy would claim the neighbours of the original.
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    // Joins the neighbours, as unLink does.
    virtual ~List();

    // Joins the neighbours and clears both links.
    void unLink();
    // Moves `node` to the end of the chain that follows this node.
    void insert(List* node);
    // Moves `node` to directly after this node.
    void add(List* node);
    // This node and those after it.
    int size() const;
    // Steps from the first node of the chain to this one.
    int pos() const;
};
