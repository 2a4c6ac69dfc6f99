// The far heap: blocks counted against a budget in 16-byte paragraphs like the DOS far heap,
// each block carrying a header with its accounted size.
//
// A song is hundreds of thousands of note and list-node blocks of a few paragraphs, so small
// blocks come from slabs: host chunks that each hold blocks of one size. A freed block goes back
// to its own slab and the lowest free block is always taken first, so a song read after another
// one lies as compactly as the first did instead of being scattered over every block ever freed.
// Larger blocks are host allocations of their own. Slabs are kept for reuse and never handed back;
// the budget, not the host, is what the program sees.
#include "platform/far_heap.h"

#include <linux/membarrier.h>
#include <malloc.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <new>
#include <string>
#include <thread>

#include "platform/machine_settings.h"

// GCC says which sanitizer it builds with by a macro, Clang by __has_feature.
#if defined(__has_feature)
#define KORVA_HAS_FEATURE(feature) __has_feature(feature)
#else
#define KORVA_HAS_FEATURE(feature) 0
#endif

namespace platform {
namespace {

// Under AddressSanitizer every block is a host allocation of its own, so that its redzones and
// quarantine keep catching overflows and use after free on far blocks; pooled blocks would hide
// both.
#if defined(__SANITIZE_ADDRESS__) || KORVA_HAS_FEATURE(address_sanitizer)
constexpr bool kPoolSmallBlocks = false;
#else
constexpr bool kPoolSmallBlocks = true;
#endif

// ThreadSanitizer cannot see the process-wide barrier that hands the heap from its owner to the
// lock, so there every call takes the lock.
#if defined(__SANITIZE_THREAD__) || KORVA_HAS_FEATURE(thread_sanitizer)
constexpr bool kOwnerGoesUnlocked = false;
#else
constexpr bool kOwnerGoesUnlocked = true;
#endif

constexpr std::size_t kParagraph = 16;
constexpr std::size_t kDefaultBudget = 64u * 1024 * 1024;
// Blocks up to this accounted size (header included) are pooled.
constexpr std::size_t kLargestPooled = 512;
// Slabs are aligned to their size, so a block finds its slab by masking its address.
constexpr std::size_t kSlabBytes = 64u * 1024;
constexpr std::size_t kRunBytes = 16 * kSlabBytes;

struct alignas(std::max_align_t) BlockHeader {
    std::size_t accounted;
};
static_assert(sizeof(BlockHeader) % kParagraph == 0);

struct alignas(std::max_align_t) Slab {
    static constexpr std::size_t kMaxBlocks = kSlabBytes / kParagraph;
    static constexpr std::size_t kWords = kMaxBlocks / 64;

    uint64_t freeBits[kWords] = {};  // bit i set: block i is free
    std::size_t firstWord = 0;       // no free block lies before this word
    std::size_t words = 0;           // words that hold blocks
    uint32_t reciprocal = 0;         // 2^32 / block size, rounded up: offset to block number
    Slab* nextOpen = nullptr;        // in its size's list of slabs with room, by address
    bool open = false;               // whether it is in that list

    unsigned char* blocks() { return reinterpret_cast<unsigned char*>(this) + sizeof(Slab); }
};
// Blocks start at whole paragraphs after the slab's start, so they keep the host's alignment.
static_assert(sizeof(Slab) % kParagraph == 0 && kParagraph % alignof(std::max_align_t) == 0);
static_assert(kSlabBytes % kParagraph == 0 && kSlabBytes - sizeof(Slab) >= kLargestPooled);

constexpr uint32_t reciprocalOf(std::size_t accounted) {
    return static_cast<uint32_t>(((uint64_t{1} << 32) + accounted - 1) / accounted);
}
constexpr bool reciprocalsAreExact() {
    for (std::size_t accounted = kParagraph; accounted <= kLargestPooled; accounted += kParagraph)
        for (uint64_t index = 0; index * accounted < kSlabBytes; ++index)
            if (((index * accounted * reciprocalOf(accounted)) >> 32) != index) return false;
    return true;
}
static_assert(reciprocalsAreExact());

// Nobody holds the lock for more than a few list operations, and the timer and MIDI threads do
// not allocate, so waiting is rare and yielding is enough.
class SpinLock {
  public:
    void lock() {
        while (flag_.test_and_set(std::memory_order_acquire)) {
            while (flag_.test(std::memory_order_relaxed)) std::this_thread::yield();
        }
    }
    void unlock() { flag_.clear(std::memory_order_release); }

  private:
    std::atomic_flag flag_ = ATOMIC_FLAG_INIT;
};

struct Heap {
    SpinLock lock;
    // The program allocates from one thread, and a song is hundreds of thousands of blocks, so
    // that thread (the first to use the heap) goes without the lock for as long as no other
    // thread has used the heap. The first other thread sets `shared`, forces a barrier on every
    // thread of the process and waits until the owner is out of the heap; from then on
    // everybody locks.
    std::atomic<const void*> owner{nullptr};
    std::atomic<bool> shared{false};
    std::atomic<bool> ownerInside{false};
    std::size_t budget = 0;  // valid once budgetKnown
    bool budgetKnown = false;
    std::size_t used = 0;
    // openSlabs[n]: slabs of n-paragraph blocks that have room.
    Slab* openSlabs[kLargestPooled / kParagraph + 1] = {};
    // Host memory is taken a run of slabs at a time.
    unsigned char* run = nullptr;
    std::size_t runSlabsLeft = 0;

    // The budget, read from the settings at first use.
    std::size_t limit() {
        if (!budgetKnown) {
            budget = budgetFromEnvironment();
            budgetKnown = true;
        }
        return budget;
    }

    static std::size_t budgetFromEnvironment() {
        const std::string setting = machineSettings().farHeapKb;
        const char* text = setting.c_str();
        if (!*text) return kDefaultBudget;
        char* end = nullptr;
        unsigned long long kb = std::strtoull(text, &end, 10);
        if (*end != '\0' || text[0] == '-') return kDefaultBudget;
        if (kb > std::numeric_limits<std::size_t>::max() / 1024) {
            return std::numeric_limits<std::size_t>::max();
        }
        return static_cast<std::size_t>(kb) * 1024;
    }

    // Counts the block against the budget; false when it does not fit.
    bool reserve(std::size_t accounted) {
        std::size_t budgetNow = limit();
        if (used > budgetNow || accounted > budgetNow - used) return false;
        used += accounted;
        return true;
    }

    Slab* newSlab(std::size_t accounted) {
        if (runSlabsLeft == 0) {
            run = static_cast<unsigned char*>(std::aligned_alloc(kSlabBytes, kRunBytes));
            if (run == nullptr) return nullptr;
            runSlabsLeft = kRunBytes / kSlabBytes;
        }
        auto* slab = new (run) Slab;
        run += kSlabBytes;
        --runSlabsLeft;
        std::size_t count = (kSlabBytes - sizeof(Slab)) / accounted;
        for (std::size_t i = 0; i < count / 64; ++i) slab->freeBits[i] = ~uint64_t{0};
        if (count % 64 != 0) slab->freeBits[count / 64] = (uint64_t{1} << (count % 64)) - 1;
        slab->words = (count + 63) / 64;
        slab->reciprocal = reciprocalOf(accounted);
        return slab;
    }

    // A pooled block of the accounted size, null when the host refuses a new slab. The block
    // is the lowest free one of the lowest slab with room, so that what is built in one go
    // lies together in memory.
    void* takePooled(std::size_t accounted) {
        Slab*& open = openSlabs[accounted / kParagraph];
        if (open == nullptr) {
            open = newSlab(accounted);
            if (open == nullptr) return nullptr;
            open->open = true;
        }
        Slab* slab = open;
        // An open slab's first word is the lowest with a free block.
        std::size_t word = slab->firstWord;
        uint64_t bits = slab->freeBits[word];
        auto bit = static_cast<std::size_t>(std::countr_zero(bits));
        bits &= bits - 1;
        slab->freeBits[word] = bits;
        if (bits == 0) {
            std::size_t next = word + 1;
            while (next < slab->words && slab->freeBits[next] == 0) ++next;
            slab->firstWord = next;
            if (next == slab->words) {
                open = slab->nextOpen;
                slab->nextOpen = nullptr;
                slab->open = false;
            }
        }
        return slab->blocks() + (word * 64 + bit) * accounted;
    }

    void givePooled(void* block, std::size_t accounted) {
        auto* slab = reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) &
                                             ~static_cast<std::uintptr_t>(kSlabBytes - 1));
        // Offsets are whole blocks below 64 KiB, which the rounded-up reciprocal divides
        // exactly.
        auto offset = static_cast<uint64_t>(static_cast<unsigned char*>(block) - slab->blocks());
        auto index = static_cast<std::size_t>((offset * slab->reciprocal) >> 32);
        slab->freeBits[index / 64] |= uint64_t{1} << (index % 64);
        if (index / 64 < slab->firstWord) slab->firstWord = index / 64;
        if (!slab->open) {
            Slab** link = &openSlabs[accounted / kParagraph];
            while (*link != nullptr && std::less<Slab*>()(*link, slab)) link = &(*link)->nextOpen;
            slab->nextOpen = *link;
            *link = slab;
            slab->open = true;
        }
    }
};

// Constant-initialised, so that it is there before any constructor that allocates runs, and
// reached without a guard on every block.
constinit Heap theHeap;

Heap& heap() {
    return theHeap;
}

thread_local char threadMark;

bool barrierCall(int command) {
    return syscall(SYS_membarrier, command, 0, 0) == 0;
}

// Makes the calling thread the owner when nobody is; without the process-wide barrier nobody
// ever is.
void claimOwner(Heap& h) {
    if (!kOwnerGoesUnlocked || h.shared.load(std::memory_order_relaxed)) return;
    // Registered before the owner is published, so that whoever sees an owner can use it.
    if (!barrierCall(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED)) {
        h.shared.store(true);
        return;
    }
    const void* nobody = nullptr;
    h.owner.compare_exchange_strong(nobody, &threadMark);
}

// One call's hold on the heap: the lock, or nothing for the owner while nobody else came.
class HeapAccess {
  public:
    explicit HeapAccess(Heap& h) : h_(h) {
        if (h.owner.load(std::memory_order_relaxed) == &threadMark && enterAsOwner()) return;
        lockOrClaim();
    }
    ~HeapAccess() {
        if (locked_)
            h_.lock.unlock();
        else
            h_.ownerInside.store(false, std::memory_order_release);
    }
    HeapAccess(const HeapAccess&) = delete;
    HeapAccess& operator=(const HeapAccess&) = delete;

  private:
    bool enterAsOwner() {
        h_.ownerInside.store(true, std::memory_order_relaxed);
        // Ordered against the other thread's `shared` by the barrier it forces on us.
        std::atomic_signal_fence(std::memory_order_seq_cst);
        if (!h_.shared.load(std::memory_order_relaxed)) return true;
        h_.ownerInside.store(false, std::memory_order_release);
        return false;
    }

    [[gnu::noinline]] void lockOrClaim() {
        if (h_.owner.load(std::memory_order_relaxed) == nullptr) {
            claimOwner(h_);
            if (h_.owner.load(std::memory_order_relaxed) == &threadMark && enterAsOwner()) return;
        }
        h_.lock.lock();
        locked_ = true;
        if (!h_.shared.load(std::memory_order_relaxed)) handOver();
    }

    // A second thread has come: after the barrier the owner either sees `shared` on its next
    // call or is inside now, and is waited for.
    void handOver() {
        h_.shared.store(true, std::memory_order_relaxed);
        if (h_.owner.load(std::memory_order_relaxed) == nullptr) return;
        barrierCall(MEMBARRIER_CMD_PRIVATE_EXPEDITED);
        while (h_.ownerInside.load(std::memory_order_acquire)) std::this_thread::yield();
    }

    Heap& h_;
    bool locked_ = false;
};

// Accounted size of a block, or 0 when it cannot be represented.
std::size_t accountedSize(std::size_t bytes) {
    constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
    if (bytes > kMax - sizeof(BlockHeader) - kParagraph) return 0;
    std::size_t total = bytes + sizeof(BlockHeader);
    return (total + kParagraph - 1) / kParagraph * kParagraph;
}

bool isPooled(std::size_t accounted) {
    return kPoolSmallBlocks && accounted <= kLargestPooled;
}

void* startBlock(void* memory, std::size_t accounted) {
    auto* header = static_cast<BlockHeader*>(memory);
    header->accounted = accounted;
    return header + 1;
}

}  // namespace

void* farMalloc(std::size_t bytes) {
    std::size_t accounted = accountedSize(bytes);
    if (accounted == 0) return nullptr;
    Heap& h = heap();
    if (isPooled(accounted)) {
        HeapAccess access(h);
        if (!h.reserve(accounted)) return nullptr;
        void* block = h.takePooled(accounted);
        if (block == nullptr) {
            h.used -= accounted;
            return nullptr;
        }
        return startBlock(block, accounted);
    }
    {
        HeapAccess access(h);
        if (!h.reserve(accounted)) return nullptr;
    }
    // Only what was asked for, so that the sanitizers see the true end of the block.
    void* block = std::malloc(sizeof(BlockHeader) + bytes);
    if (block == nullptr) {
        HeapAccess access(h);
        h.used -= accounted;
        return nullptr;
    }
    return startBlock(block, accounted);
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
    Heap& h = heap();
    if (isPooled(accounted)) {
        HeapAccess access(h);
        h.givePooled(header, accounted);
        h.used -= accounted;
        return;
    }
    std::free(header);
    HeapAccess access(h);
    h.used -= accounted;
}

std::size_t farCoreLeft() {
    Heap& h = heap();
    HeapAccess access(h);
    std::size_t budgetNow = h.limit();
    return h.used >= budgetNow ? 0 : budgetNow - h.used;
}

std::size_t farHeapBudget() {
    Heap& h = heap();
    HeapAccess access(h);
    return h.limit();
}

void setFarHeapBudget(std::size_t bytes) {
    Heap& h = heap();
    HeapAccess access(h);
    h.budget = bytes;
    h.budgetKnown = true;
}

std::size_t nearCoreLeft() {
    return ::mallinfo2().fordblks;
}

}  // namespace platform
