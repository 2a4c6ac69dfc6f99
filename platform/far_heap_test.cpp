#include "platform/far_heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace platform {
namespace far_heap_test {

class FarHeap : public ::testing::Test {
  protected:
    void SetUp() override { saved_ = farHeapBudget(); }
    void TearDown() override { setFarHeapBudget(saved_); }
    std::size_t saved_ = 0;
};

TEST_F(FarHeap, BudgetRefusesWhatDoesNotFitAndFreeingGivesItBack) {
    setFarHeapBudget(farHeapBudget() - farCoreLeft() + 4096);  // 4 KB left
    EXPECT_EQ(farCoreLeft(), 4096u);
    void* a = farMalloc(1000);
    ASSERT_NE(a, nullptr);
    std::size_t left = farCoreLeft();
    EXPECT_LT(left, 4096u - 1000u);  // the block costs its header too
    EXPECT_EQ(farMalloc(4000), nullptr);
    void* b = farMalloc(left - 16);  // exactly what is left, header included
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(farCoreLeft(), 0u);
    EXPECT_EQ(farMalloc(0), nullptr);
    farFree(a);
    farFree(b);
    farFree(nullptr);
    EXPECT_EQ(farCoreLeft(), 4096u);
}

TEST_F(FarHeap, CallocZeroesAndRefusesOverflowingSizes) {
    auto* block = static_cast<unsigned char*>(farCalloc(100, 3));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(block[i], 0);
    farFree(block);
    EXPECT_EQ(farCalloc(SIZE_MAX / 2, 4), nullptr);
    EXPECT_EQ(farMalloc(SIZE_MAX - 8), nullptr);
}

TEST_F(FarHeap, AShrunkBudgetLeavesNothingButKeepsBlocksValid) {
    void* block = farMalloc(256);
    ASSERT_NE(block, nullptr);
    setFarHeapBudget(16);
    EXPECT_EQ(farCoreLeft(), 0u);
    EXPECT_EQ(farMalloc(1), nullptr);
    farFree(block);
}

// Sizes on both sides of the paragraph steps, of the largest pooled block and beyond it.
constexpr struct {
    std::size_t bytes;
    std::size_t cost;  // paragraphs of the block with its header, in bytes
} kCosts[] = {{0, 16},    {1, 32},    {16, 32},     {17, 48},      {100, 128},
              {496, 512}, {497, 528}, {4000, 4016}, {70000, 70016}};

TEST_F(FarHeap, EveryBlockCostsItsParagraphsWithTheHeaderAndGivesThemBack) {
    for (const auto& c : kCosts) {
        SCOPED_TRACE(c.bytes);
        std::size_t before = farCoreLeft();
        void* block = farMalloc(c.bytes);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
        EXPECT_EQ(before - farCoreLeft(), c.cost);
        farFree(block);
        EXPECT_EQ(farCoreLeft(), before);
    }
}

TEST_F(FarHeap, ABlockOneParagraphShortOfItsCostIsRefusedAndChangesNothing) {
    for (const auto& c : kCosts) {
        SCOPED_TRACE(c.bytes);
        setFarHeapBudget(farHeapBudget() - farCoreLeft() + c.cost - 16);
        EXPECT_EQ(farMalloc(c.bytes), nullptr);
        EXPECT_EQ(farCalloc(1, c.bytes), nullptr);
        EXPECT_EQ(farCoreLeft(), c.cost - 16);
        setFarHeapBudget(farHeapBudget() + 16);
        void* block = farMalloc(c.bytes);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(farCoreLeft(), 0u);
        farFree(block);
        EXPECT_EQ(farCoreLeft(), c.cost);
    }
}

// Many blocks of each small size, so that sizes fill several host chunks; half are freed and
// taken again with other sizes. Any two blocks sharing memory spoil each other's pattern.
TEST_F(FarHeap, BlocksNeverOverlapAcrossFreeingAndReuse) {
    std::size_t before = farCoreLeft();
    struct Block {
        unsigned char* data;
        std::size_t bytes;
    };
    std::vector<Block> blocks;
    auto fill = [](Block& b, std::size_t index) {
        for (std::size_t i = 0; i < b.bytes; ++i) b.data[i] = static_cast<unsigned char>(index + i);
    };
    auto intact = [](const Block& b, std::size_t index) {
        for (std::size_t i = 0; i < b.bytes; ++i)
            if (b.data[i] != static_cast<unsigned char>(index + i)) return false;
        return true;
    };
    for (std::size_t i = 0; i < 24000; ++i) {
        std::size_t bytes = i < 20000 ? i % 48 : (i * 7) % 600;
        blocks.push_back({static_cast<unsigned char*>(farMalloc(bytes)), bytes});
        ASSERT_NE(blocks.back().data, nullptr);
        fill(blocks.back(), i);
    }
    for (std::size_t i = 1; i < blocks.size(); i += 2) farFree(blocks[i].data);
    for (std::size_t i = 1; i < blocks.size(); i += 2) {
        blocks[i].bytes = (i * 13) % 64;
        blocks[i].data = static_cast<unsigned char*>(farMalloc(blocks[i].bytes));
        ASSERT_NE(blocks[i].data, nullptr);
        fill(blocks[i], i);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) ASSERT_TRUE(intact(blocks[i], i)) << i;
    for (const Block& b : blocks) farFree(b.data);
    EXPECT_EQ(farCoreLeft(), before);
}

// The program's thread has the heap to itself until others come; while it keeps allocating,
// the others arrive, and no block is handed out twice and the accounting comes back even.
TEST_F(FarHeap, AccountingHoldsAcrossThreadsArrivingWhileTheProgramAllocates) {
    std::size_t before = farCoreLeft();
    auto churn = [](uint8_t mark, int rounds) {
        bool intact = true;
        for (int i = 0; i < rounds; ++i) {
            std::size_t size = static_cast<std::size_t>(i % 97) + 1;
            auto* block = static_cast<uint8_t*>(farMalloc(size));
            if (block == nullptr) return false;
            std::fill(block, block + size, mark);
            std::this_thread::yield();
            intact =
                intact && std::all_of(block, block + size, [&](uint8_t b) { return b == mark; });
            farFree(block);
        }
        return intact;
    };
    std::vector<std::thread> threads;
    std::vector<char> results(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] { results[t] = churn(static_cast<uint8_t>(t + 1), 2000); });
    }
    EXPECT_TRUE(churn(0xEE, 20000));
    for (std::thread& thread : threads) thread.join();
    for (char intact : results) EXPECT_TRUE(intact);
    EXPECT_EQ(farCoreLeft(), before);
}

}  // namespace far_heap_test
}  // namespace platform
