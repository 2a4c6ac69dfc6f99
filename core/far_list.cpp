/*
 * Keeps an ordered sequence as a ring of far-heap nodes: the last node's next is first and first's
 * prev is the last, so both ends are reached without a search. An insert allocates its node before
 * it touches the list, and the linking that follows cannot fail. No null ends the ring, so walks
 * stop by count.
 */
#include "core/far_list.h"

#include "core/hooks.h"

int16_t farAllocFailed = 0;

int checkFar(const void* pointer) {
    if (pointer != nullptr) return 1;
    farAllocFailed = 1;
    return 0;
}

void abortOutOfMemory() {
    abortProgram("Out of memory. Program aborted.\n");
}

namespace {

FarListNode* newNode(void* item) {
    auto* node = static_cast<FarListNode*>(platform::farMalloc(sizeof(FarListNode)));
    if (!checkFar(node)) return nullptr;
    node->item = item;
    return node;
}

void linkAfter(FarListNode* where, FarListNode* node) {
    node->prev = where;
    // where->next must be read before it is overwritten. In a ring of one node it is where itself,
    // which ends up with node on both sides.
    node->next = where->next;
    where->next->prev = node;
    where->next = node;
}

}  // namespace

int FarList::insertAfterCursor(void* item) {
    FarListNode* node = newNode(item);
    if (node == nullptr) return 0;
    if (first == nullptr) {
        node->prev = node->next = node;
        first = node;
    } else {
        linkAfter(cursor != nullptr ? cursor : first->prev, node);
    }
    cursor = node;
    ++count;
    return 1;
}

int FarList::insertFirst(void* item) {
    FarListNode* node = newNode(item);
    if (node == nullptr) return 0;
    if (first == nullptr) {
        node->prev = node->next = node;
    } else {
        // The place after the last node is also the place before first; only moving first below
        // makes the node the front.
        linkAfter(first->prev, node);
    }
    first = cursor = node;
    ++count;
    return 1;
}

void FarList::removeCursor() {
    platform::farFree(unlinkCursor());
}

FarListNode* FarList::unlinkCursor() {
    if (cursor == nullptr) return nullptr;
    FarListNode* node = cursor;
    if (node->next == node) {
        first = cursor = nullptr;
    } else {
        node->prev->next = node->next;
        node->next->prev = node->prev;
        if (first == node) first = node->next;
        cursor = node->next;
    }
    --count;
    return node;
}

void FarList::linkBefore(FarListNode* where, FarListNode* node) {
    if (first == nullptr) {
        node->prev = node->next = node;
        first = node;
    } else {
        linkAfter(where != nullptr ? where->prev : first->prev, node);
        // Null and first both link after the last node; moving first is what tells front from end.
        if (where == first) first = node;
    }
    cursor = node;
    ++count;
}

void FarList::clearList() {
    // removeCursor takes nothing out while the cursor is null, so without this the loop on a
    // nonempty list would never end.
    cursor = first;
    while (count > 0) removeCursor();
    first = cursor = nullptr;
}

bool FarList::findItem(const void* item) {
    FarListNode* node = first;
    for (int32_t i = 0; i < count; ++i, node = node->next) {
        if (node->item == item) {
            cursor = node;
            return true;
        }
    }
    return false;
}
