// Far memory: the circular doubly linked list that holds every ordered sequence of the song and
// the program's other lists, the flag that records a failed far allocation, and the fatal check
// for allocations the program cannot do without.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "platform/far_heap.h"

// Set when a far allocation failed; cleared only by the shell's releaseMemory hook. While it is
// set, long operations finish with what they have and report the shortage once.
extern int16_t farAllocFailed;

// 1 when the pointer is not null; otherwise raises farAllocFailed and returns 0.
int checkFar(const void* pointer);
// Ends the program with "Out of memory. Program aborted.\n" when the pointer is null.
[[noreturn]] void abortOutOfMemory();
inline void requireMemory(const void* pointer) {
    if (pointer == nullptr) abortOutOfMemory();
}

// A far object: allocated on the far heap, null (and farAllocFailed raised) when it cannot be.
template <class T, class... Args>
T* farNew(Args&&... args) {
    void* block = platform::farMalloc(sizeof(T));
    if (!checkFar(block)) return nullptr;
    return new (block) T(std::forward<Args>(args)...);
}
template <class T>
void farDelete(T* object) {
    if (object == nullptr) return;
    object->~T();
    platform::farFree(object);
}

struct FarListNode {
    FarListNode* prev;
    FarListNode* next;
    void* item;  // the list never frees it
};

struct FarList {
    FarListNode* first = nullptr;
    FarListNode* cursor = nullptr;
    int32_t count = 0;

    // 1 on success; 0 when the node cannot be allocated (flag raised, list unchanged).
    int insertAfterCursor(void* item);
    int insertFirst(void* item);
    // Unlinks and frees the cursor's node; the cursor (and first, if it was first) move on.
    void removeCursor();
    // Removes every node; the items stay with their owners.
    void clearList();
    // Moving a node from one list to another without allocating, so that it cannot fail:
    // unlinkCursor takes the cursor's node out (the cursor and first move on as removeCursor
    // does; null on an empty list); linkBefore puts such a node before the given node (at the
    // front when that is first, at the end when it is null), and it becomes the cursor.
    FarListNode* unlinkCursor();
    void linkBefore(FarListNode* where, FarListNode* node);

    void* cursorItem() const { return cursor != nullptr ? cursor->item : nullptr; }
    void* firstItem() const { return first != nullptr ? first->item : nullptr; }
    void* lastItem() const { return first != nullptr ? first->prev->item : nullptr; }
    void toFirst() { cursor = first; }
    void toLast() { cursor = first != nullptr ? first->prev : nullptr; }
    void toNext() {
        if (cursor != nullptr) cursor = cursor->next;
    }
    void toPrev() {
        if (cursor != nullptr) cursor = cursor->prev;
    }
    bool cursorIsLast() const { return cursor != nullptr && cursor->next == first; }
    // Moves the cursor to the node holding item; false (cursor unchanged) when absent.
    bool findItem(const void* item);
};

// A FarList of one item type.
template <class T>
struct FarListOf : FarList {
    int insertAfterCursor(T* item) { return FarList::insertAfterCursor(item); }
    int insertFirst(T* item) { return FarList::insertFirst(item); }
    T* cursorItem() const { return static_cast<T*>(FarList::cursorItem()); }
    T* firstItem() const { return static_cast<T*>(FarList::firstItem()); }
    T* lastItem() const { return static_cast<T*>(FarList::lastItem()); }
    // Item number i (0 = first), null when out of range; moves the cursor there.
    T* itemAt(int32_t index) {
        if (index < 0 || index >= count) return nullptr;
        cursor = first;
        for (int32_t i = 0; i < index; ++i) cursor = cursor->next;
        return cursorItem();
    }
    // Calls f(item) for every item from first to last.
    template <class F>
    void forEach(F&& f) const {
        FarListNode* node = first;
        for (int32_t i = 0; i < count; ++i, node = node->next) f(static_cast<T*>(node->item));
    }
};
