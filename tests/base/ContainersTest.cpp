/*
 * Checks AArray, a buffer that extends itself when pushed to or indexed, and List, a node that
 * links itself into a chain. The array tests read the count, the capacity and the buffer pointers
 * to pin down when a buffer is replaced and what its slots hold afterwards. The list tests compare
 * the order of the whole chain after each change of links.
 */
#include "base/AArray.h"
#include "base/List.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "support/LogCapture.h"

static_assert(!std::is_copy_constructible_v<AArray<int>> && !std::is_copy_assignable_v<AArray<int>>,
              "a copied array would free its buffers twice");
static_assert(!std::is_copy_constructible_v<List>, "a copied node would claim the original's neighbours");

TEST(AArray, GrowthKeepsTheRetiredBufferUntilTheNextGrowth) {
    AArray<int> array;
    std::vector<int> capacities;
    for (int i = 0; i < 44; ++i) {
        array.push(i * 10);
        if (capacities.empty() || capacities.back() != array.m_nMax) capacities.push_back(array.m_nMax);
    }
    // These fit a capacity of need + need / 2 + 4: a need of 1 gives 5, 6 gives 13, 14 gives 25,
    // 26 gives 43 and 44 gives 70.
    EXPECT_EQ(capacities, (std::vector<int>{5, 13, 25, 43, 70}));
    for (int i = 0; i < 44; ++i) ASSERT_EQ(array[i], i * 10);
    EXPECT_EQ(array.m_nNum, 44);

    AArray<int> fresh;
    for (int i = 0; i < 5; ++i) fresh.push(i + 1);
    int* first = fresh.m_pBuf;
    const int& early = fresh[2];
    fresh.push(6);
    EXPECT_EQ(fresh.m_nMax, 13);
    EXPECT_EQ(fresh.m_pOld, first);
    EXPECT_EQ(early, 3);  // still readable: the first buffer is retired, not freed
    int* second = fresh.m_pBuf;
    // Six elements and eight more make 14, one over the capacity of 13. This second growth
    // replaces the retired buffer, so early must not be read from here on.
    for (int i = 0; i < 8; ++i) fresh.push(0);
    EXPECT_EQ(fresh.m_pOld, second);
}

TEST(AArray, IndexingPastTheEndExtendsWithDefaultValues) {
    AArray<int> array;
    array[9] = 7;
    EXPECT_EQ(array.m_nNum, 10);
    // Index 9 needs ten elements: 10 + 5 + 4.
    EXPECT_EQ(array.m_nMax, 19);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(array.m_pBuf[i], 0);

    AArray<std::string> texts;
    texts[3] = "d";
    EXPECT_EQ(texts[0], "");
    EXPECT_EQ(texts.m_nNum, 4);
}

TEST(AArray, ShrinkingDropsTheTailAndUncoveredSlotsReadAsNew) {
    AArray<int> array;
    array.Resize(13);  // capacity 23
    array.Resize(20);  // within the buffer: no reallocation
    EXPECT_EQ(array.m_nMax, 23);
    AArray<int> shrinking;
    shrinking.Resize(11);
    EXPECT_EQ(shrinking.m_nMax, 20);
    // Resize made room without raising the count, so the pushes start at index 0 and element 1 is
    // 101.
    for (int i = 0; i < 8; ++i) shrinking.push(i + 100);
    shrinking.Resize(2);
    EXPECT_EQ(shrinking.m_nMax, 7);
    EXPECT_EQ(shrinking.m_nNum, 2);
    EXPECT_EQ(shrinking[1], 101);
    // Slots beyond the kept count hold defaults, not the values dropped by the shrink.
    EXPECT_EQ(shrinking[5], 0);
    // Reading slot 5 has raised the count to 6, so slot 2 now lies inside it and must already have
    // been reset.
    EXPECT_EQ(shrinking[2], 0);

    // A shrink inside the buffer forgets the dropped values too.
    AArray<int> inside;
    for (int i = 0; i < 5; ++i) inside.push(i + 1);  // capacity 5
    inside.Resize(2);
    EXPECT_EQ(inside.m_nMax, 5);
    EXPECT_EQ(inside.m_nNum, 2);
    EXPECT_EQ(inside[4], 0);
    EXPECT_EQ(inside[3], 0);

    inside.DeleteBuf();
    EXPECT_EQ(inside.m_pBuf, nullptr);
    EXPECT_EQ(inside.m_nNum, 0);
    // This array never outgrew its first buffer, so what is retired here came from DeleteBuf.
    EXPECT_NE(inside.m_pOld, nullptr);
}

TEST(AArray, NegativeAndImpossibleIndicesAndSizesAreRefused) {
    LogCapture log;
    AArray<int> array;
    array.push(1);
    array.push(2);
    array[-1] = 99;
    EXPECT_EQ(array.Resize(-4), 0);
    array[0x7FFFFFFF] = 5;
    EXPECT_EQ(array.Resize(0x7FFFFFF0), 0);
    // One line for each refused call, two by index and two by size. The read of index -1 below
    // comes after this count on purpose.
    EXPECT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(array.m_nNum, 2);
    EXPECT_EQ(array.m_nMax, 5);
    EXPECT_EQ(array[0], 1);
    EXPECT_EQ(array[1], 2);
    EXPECT_EQ(array[-1], 0);  // the scratch element never keeps what was written to it
}

namespace {
// Goes back to the head first, so any node gives its whole chain. A chain closed into a ring would
// never end.
std::vector<List*> chainFrom(List* node) {
    while (node->m_pPrev) node = node->m_pPrev;
    std::vector<List*> out;
    for (; node; node = node->m_pNext) out.push_back(node);
    return out;
}
}  // namespace

TEST(List, LinksInsertAddAndPositions) {
    List a, b, c, d;
    EXPECT_EQ(a.size(), 1);
    EXPECT_EQ(a.pos(), 0);

    // insert puts a node at the end of the chain, while add puts it right behind the node it is
    // called on.
    a.insert(&b);
    a.insert(&c);
    EXPECT_EQ(chainFrom(&a), (std::vector<List*>{&a, &b, &c}));
    a.add(&d);
    EXPECT_EQ(chainFrom(&a), (std::vector<List*>{&a, &d, &b, &c}));
    EXPECT_EQ(a.size(), 4);
    // size counts from the node itself to the end, here b and c; pos counts the nodes before it.
    EXPECT_EQ(b.size(), 2);
    EXPECT_EQ(c.pos(), 3);
    EXPECT_EQ(d.m_pPrev, &a);
    EXPECT_EQ(b.m_pPrev, &d);

    // Moving a node already in the chain takes it out of its old place first.
    c.add(&d);
    EXPECT_EQ(chainFrom(&a), (std::vector<List*>{&a, &b, &c, &d}));
    d.insert(&a);
    EXPECT_EQ(chainFrom(&b), (std::vector<List*>{&b, &c, &d, &a}));

    c.unLink();
    EXPECT_EQ(chainFrom(&b), (std::vector<List*>{&b, &d, &a}));
    EXPECT_EQ(c.m_pPrev, nullptr);
    EXPECT_EQ(c.m_pNext, nullptr);

    // A node never chains to itself.
    b.add(&b);
    b.insert(&b);
    EXPECT_EQ(chainFrom(&b), (std::vector<List*>{&b, &d, &a}));
}

TEST(List, DestroyingANodeJoinsItsNeighbours) {
    List a, c;
    {
        // Destroyed at the end of the block while still linked between a and c.
        List b;
        a.insert(&b);
        a.insert(&c);
    }
    EXPECT_EQ(a.m_pNext, &c);
    EXPECT_EQ(c.m_pPrev, &a);
    EXPECT_EQ(a.size(), 2);
}
