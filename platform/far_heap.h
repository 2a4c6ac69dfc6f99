// The far heap: a budgeted allocator standing in for the memory above the data segment, so that
// shortage paths are real and the program can show true free-memory figures.
// The budget comes from the far heap setting (KORVA_FAR_HEAP_KB, machine_settings.h; default
// 64 MB); tests may set it directly.
#pragma once

#include <cstddef>

namespace platform {

// Returns null when the block would exceed the budget (or the host refuses).
void* farMalloc(std::size_t bytes);
void* farCalloc(std::size_t count, std::size_t bytes);
void farFree(void* block);
// Bytes still available under the budget.
std::size_t farCoreLeft();
std::size_t farHeapBudget();
// Bytes free inside the program's ordinary heap (the near heap): what it holds without asking
// the host for more.
std::size_t nearCoreLeft();
void setFarHeapBudget(std::size_t bytes);

}  // namespace platform
