#include "platform/far_heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace platform {
namespace {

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

TEST_F(FarHeap, AccountingHoldsAcrossThreads) {
    std::size_t before = farCoreLeft();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 2000; ++i) farFree(farMalloc(static_cast<std::size_t>(i % 97)));
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(farCoreLeft(), before);
}

}  // namespace
}  // namespace platform
