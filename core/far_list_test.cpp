/*
 * Checks the far list by spelling its items out as a string from first onwards and comparing that
 * with the expected order, together with the cursor, the count and the closing links of the ring.
 * Two tests shrink the far heap's budget to nothing: one to show that a failed insert changes no
 * list, the other to show that moving nodes allocates nothing. Both put the budget back, since it
 * is shared by whatever runs later in the process.
 */
#include "core/far_list.h"

#include <gtest/gtest.h>

#include <string>

namespace far_list_test {

// Walks by count because the ring has no null end; each item must point to a char.
std::string order(const FarList& list) {
    std::string out;
    FarListNode* node = list.first;
    for (int32_t i = 0; i < list.count; ++i, node = node->next)
        out += *static_cast<const char*>(node->item);
    return out;
}

TEST(FarList, InsertAfterCursorAndFirstKeepOrderAndCursor) {
    char a = 'a', b = 'b', c = 'c';
    FarList list;
    ASSERT_EQ(list.insertAfterCursor(&a), 1);
    ASSERT_EQ(list.insertAfterCursor(&b), 1);
    // a, then b after it, then c in front gives "cab", and the cursor follows the node inserted
    // last.
    ASSERT_EQ(list.insertFirst(&c), 1);
    EXPECT_EQ(order(list), "cab");
    EXPECT_EQ(list.cursorItem(), &c);
    EXPECT_EQ(list.count, 3);
    // The circle closes both ways.
    EXPECT_EQ(list.first->prev->item, &b);
    EXPECT_EQ(list.first->prev->next, list.first);
    // FarList has no destructor, so a test that leaves nodes behind would keep their far memory in
    // use.
    list.clearList();
}

TEST(FarList, RemovingMovesCursorAndFirstOn) {
    char a = 'a', b = 'b', c = 'c';
    FarList list;
    list.insertAfterCursor(&a);
    list.insertAfterCursor(&b);
    list.insertAfterCursor(&c);
    list.removeCursor();  // the last node: the cursor wraps to first
    EXPECT_EQ(list.cursorItem(), &a);
    list.removeCursor();  // first itself: first moves on too
    EXPECT_EQ(list.firstItem(), &b);
    EXPECT_EQ(list.cursorItem(), &b);
    list.removeCursor();
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.cursor, nullptr);
    EXPECT_EQ(list.count, 0);
    list.removeCursor();  // harmless on an empty list
    EXPECT_EQ(list.count, 0);
}

TEST(FarList, ClearLeavesEmptyList) {
    char items[5] = {'1', '2', '3', '4', '5'};
    FarList list;
    for (char& item : items) list.insertAfterCursor(&item);
    // Puts the cursor on the second item, so that clearing starts from neither end of the list.
    list.toFirst();
    list.toNext();
    list.clearList();
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.cursor, nullptr);
    EXPECT_EQ(list.count, 0);
}

TEST(FarList, FailedAllocationLeavesListUnchangedAndRaisesFlag) {
    char a = 'a', b = 'b';
    FarList list;
    ASSERT_EQ(list.insertAfterCursor(&a), 1);
    std::size_t budget = platform::farHeapBudget();
    platform::setFarHeapBudget(budget - platform::farCoreLeft());  // nothing left
    // Cleared here so that the 1 expected below can come only from the two failed inserts.
    farAllocFailed = 0;
    EXPECT_EQ(list.insertAfterCursor(&b), 0);
    EXPECT_EQ(list.insertFirst(&b), 0);
    platform::setFarHeapBudget(budget);
    EXPECT_EQ(farAllocFailed, 1);
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(order(list), "a");
    EXPECT_EQ(list.cursorItem(), &a);
    // The flag is global and no list operation lowers it, so it is reset before other tests run.
    farAllocFailed = 0;
    list.clearList();
}

TEST(FarList, NodesMoveBetweenListsWithoutAllocating) {
    char a = 'a', b = 'b', c = 'c', x = 'x', y = 'y';
    FarList from, to;
    for (char* item : {&a, &b, &c}) from.insertAfterCursor(item);
    to.insertAfterCursor(&x);
    to.insertAfterCursor(&y);
    // With nothing left on the far heap, an allocation through checkFar during the moves would
    // raise farAllocFailed, which is checked to be still 0 at the end.
    std::size_t budget = platform::farHeapBudget();
    platform::setFarHeapBudget(budget - platform::farCoreLeft());  // nothing left
    farAllocFailed = 0;
    from.toFirst();
    FarListNode* node = from.unlinkCursor();  // a, the first: first and cursor move on
    EXPECT_EQ(order(from), "bc");
    EXPECT_EQ(from.cursorItem(), &b);
    to.linkBefore(to.first, node);  // before first: a new first
    EXPECT_EQ(order(to), "axy");
    EXPECT_EQ(to.cursorItem(), &a);
    from.toLast();
    // The list is a, x, y and first->prev is y, so c lands between x and y. The two arguments
    // touch different lists, so the order in which they are evaluated does not matter.
    to.linkBefore(to.first->prev, from.unlinkCursor());  // c before the last
    EXPECT_EQ(from.cursorItem(), &b);                    // wrapped round to first
    to.linkBefore(nullptr, from.unlinkCursor());         // b at the end
    EXPECT_EQ(order(to), "axcyb");
    EXPECT_EQ(to.first->prev->item, &b);
    EXPECT_EQ(to.first->prev->next, to.first);
    EXPECT_EQ(from.count, 0);
    EXPECT_EQ(from.first, nullptr);
    EXPECT_EQ(from.unlinkCursor(), nullptr);
    // linkBefore left the cursor on b, so this unlinks b without a search.
    from.linkBefore(nullptr, to.unlinkCursor());  // into an empty list
    EXPECT_EQ(order(from), "b");
    EXPECT_EQ(from.first->next, from.first);
    EXPECT_EQ(order(to), "axcy");
    EXPECT_EQ(to.cursorItem(), &a);  // b was last: the cursor wraps to first
    platform::setFarHeapBudget(budget);
    EXPECT_EQ(farAllocFailed, 0);
    from.clearList();
    to.clearList();
}

TEST(FarList, TypedListWalksAndIndexes) {
    int values[4] = {10, 20, 30, 40};
    FarListOf<int> list;
    for (int& v : values) list.insertAfterCursor(&v);
    int sum = 0;
    list.forEach([&](int* v) { sum += *v; });
    EXPECT_EQ(sum, 100);
    EXPECT_EQ(*list.itemAt(2), 30);
    // Four items have indexes 0 to 3, so 4 is the first one out of range.
    EXPECT_EQ(list.itemAt(4), nullptr);
    // The search is by address, not by value, and it leaves the cursor on the last node for the
    // next check.
    EXPECT_TRUE(list.findItem(&values[3]));
    EXPECT_TRUE(list.cursorIsLast());
    list.clearList();
}

}  // namespace far_list_test
