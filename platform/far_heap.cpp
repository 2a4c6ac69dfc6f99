// The far heap: host allocations counted against a budget, in 16-byte paragraphs like the
// DOS far heap, each block carrying a header with its accounted size.
#include "platform/far_heap.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>

namespace platform {
namespace {

constexpr std::size_t kParagraph = 16;
constexpr std::size_t kDefaultBudget = 64u * 1024 * 1024;

struct alignas(std::max_align_t) BlockHeader {
    std::size_t accounted;
};
static_assert(sizeof(BlockHeader) % kParagraph == 0);

struct Heap {
    std::mutex lock;
    std::size_t budget;
    std::size_t used = 0;

    Heap() : budget(budgetFromEnvironment()) {}

    static std::size_t budgetFromEnvironment() {
        const char* text = std::getenv("KORVA_FAR_HEAP_KB");
        if (!text || !*text) return kDefaultBudget;
        char* end = nullptr;
        unsigned long long kb = std::strtoull(text, &end, 10);
        if (*end != '\0' || text[0] == '-') return kDefaultBudget;
        if (kb > std::numeric_limits<std::size_t>::max() / 1024) {
            return std::numeric_limits<std::size_t>::max();
        }
        return static_cast<std::size_t>(kb) * 1024;
    }
};

Heap& heap() {
    static Heap h;
    return h;
}

// Accounted size of a block, or 0 when it cannot be represented.
std::size_t accountedSize(std::size_t bytes) {
    constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
    if (bytes > kMax - sizeof(BlockHeader) - kParagraph) return 0;
    std::size_t total = bytes + sizeof(BlockHeader);
    return (total + kParagraph - 1) / kParagraph * kParagraph;
}

}  // namespace

void* farMalloc(std::size_t bytes) {
    std::size_t accounted = accountedSize(bytes);
    if (accounted == 0) return nullptr;
    Heap& h = heap();
    {
        std::lock_guard<std::mutex> guard(h.lock);
        if (h.used > h.budget || accounted > h.budget - h.used) return nullptr;
        h.used += accounted;
    }
    auto* header = static_cast<BlockHeader*>(std::malloc(accounted));
    if (!header) {
        std::lock_guard<std::mutex> guard(h.lock);
        h.used -= accounted;
        return nullptr;
    }
    header->accounted = accounted;
    return header + 1;
}

void* farCalloc(std::size_t count, std::size_t bytes) {
    if (bytes != 0 && count > std::numeric_limits<std::size_t>::max() / bytes) return nullptr;
    void* block = farMalloc(count * bytes);
    if (block) std::memset(block, 0, count * bytes);
    return block;
}

void farFree(void* block) {
    if (!block) return;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    std::size_t accounted = header->accounted;
    std::free(header);
    Heap& h = heap();
    std::lock_guard<std::mutex> guard(h.lock);
    h.used -= accounted;
}

std::size_t farCoreLeft() {
    Heap& h = heap();
    std::lock_guard<std::mutex> guard(h.lock);
    return h.used >= h.budget ? 0 : h.budget - h.used;
}

std::size_t farHeapBudget() {
    Heap& h = heap();
    std::lock_guard<std::mutex> guard(h.lock);
    return h.budget;
}

void setFarHeapBudget(std::size_t bytes) {
    Heap& h = heap();
    std::lock_guard<std::mutex> guard(h.lock);
    h.budget = bytes;
}

}  // namespace platform
