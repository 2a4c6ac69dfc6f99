// The song's insertion policy for far lists: once a far allocation has failed, every insertion
// is refused and the item that was to be inserted is freed, so that an operation running out of
// memory leaves the model consistent but incomplete.
#pragma once

#include "core/far_list.h"

// Inserts item after the list's cursor (it becomes the cursor); 0 and item freed when refused.
template <class T>
int insertOwnedAfterCursor(FarListOf<T>& list, T* item) {
    if (item == nullptr) return 0;
    if (farAllocFailed || !list.insertAfterCursor(item)) {
        farDelete(item);
        return 0;
    }
    return 1;
}

// Inserts item at the front (it becomes first and the cursor); 0 and item freed when refused.
template <class T>
int insertOwnedFirst(FarListOf<T>& list, T* item) {
    if (item == nullptr) return 0;
    if (farAllocFailed || !list.insertFirst(item)) {
        farDelete(item);
        return 0;
    }
    return 1;
}

// Inserts item before the given node (at the front when it is the first node, at the end when
// node is null); the new node becomes the cursor.
template <class T>
int insertOwnedBefore(FarListOf<T>& list, FarListNode* node, T* item) {
    if (node == list.first && node != nullptr) return insertOwnedFirst(list, item);
    list.cursor = node != nullptr ? node->prev : (list.first ? list.first->prev : nullptr);
    return insertOwnedAfterCursor(list, item);
}

// Frees every item and empties the list.
template <class T>
void deleteAllItems(FarListOf<T>& list) {
    list.forEach([](T* item) { farDelete(item); });
    list.clearList();
}

// Frees the cursor's item and removes its node; the cursor moves to the next node.
template <class T>
void deleteCursorItem(FarListOf<T>& list) {
    if (list.cursor == nullptr) return;
    farDelete(list.cursorItem());
    list.removeCursor();
}
