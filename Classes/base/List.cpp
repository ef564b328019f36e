/*
 * Relinks neighbours in place; both insertion methods detach the node first, so it moves alone and
 * its old followers stay with its old predecessor.
 */
#include "base/List.h"

List::~List() { unLink(); }

void List::unLink() {
    if (m_pPrev != nullptr) m_pPrev->m_pNext = m_pNext;
    if (m_pNext != nullptr) m_pNext->m_pPrev = m_pPrev;
    m_pPrev = m_pNext = nullptr;
}

// A node added after itself would close the chain into a ring; that is refused.
void List::insert(List* node) {
    if (node == nullptr || node == this) return;
    node->unLink();
    // The walk follows the unlinking, so a node already in this chain is never found as its own
    // end.
    List* last = this;
    while (last->m_pNext != nullptr) last = last->m_pNext;
    last->m_pNext = node;
    node->m_pPrev = last;
}

void List::add(List* node) {
    if (node == nullptr || node == this) return;
    node->unLink();
    // Read after unLink, because the node may have been this one's successor.
    node->m_pNext = m_pNext;
    node->m_pPrev = this;
    if (m_pNext != nullptr) m_pNext->m_pPrev = node;
    m_pNext = node;
}

int List::size() const {
    int count = 1;
    for (const List* node = m_pNext; node != nullptr; node = node->m_pNext) ++count;
    return count;
}

int List::pos() const {
    int steps = 0;
    for (const List* node = m_pPrev; node != nullptr; node = node->m_pPrev) ++steps;
    return steps;
}
