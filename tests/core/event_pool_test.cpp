#include "core/EventPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

std::vector<void*> AllocateSlots(std::size_t count)
{
    std::vector<void*> slots(count);
    for (void*& slot : slots)
        slot = EventPool::Allocate();
    return slots;
}

void FreeShuffled(std::vector<void*> slots, unsigned seed)
{
    std::shuffle(slots.begin(), slots.end(), std::mt19937(seed));
    for (void* slot : slots)
        EventPool::Free(slot);
}

// Across several chunks. The pool is the process's: nothing else may hold a slot meanwhile.
constexpr std::size_t kSlots = 5000;

TEST(EventPool, AFreedSlotIsReusedFirstWhileOthersAreHandedOut)
{
    std::vector<void*> slots = AllocateSlots(kSlots);
    for (const std::size_t at : {std::size_t{0}, kSlots / 2, kSlots - 1}) {
        EventPool::Free(slots[at]);
        EXPECT_EQ(EventPool::Allocate(), slots[at]);
    }
    FreeShuffled(slots, 1);
}

TEST(EventPool, OnceEverySlotIsBackSlotsComeAgainInTheOrderOfTheFirstTime)
{
    FreeShuffled(AllocateSlots(kSlots), 2);  // whatever came before, the pool starts over
    const std::vector<void*> first = AllocateSlots(kSlots);
    FreeShuffled(first, 3);
    const std::vector<void*> again = AllocateSlots(kSlots);
    EXPECT_EQ(again, first);
    // Fewer than before take the start of the same order.
    FreeShuffled(again, 4);
    const std::vector<void*> fewer = AllocateSlots(kSlots / 3);
    EXPECT_TRUE(std::equal(fewer.begin(), fewer.end(), first.begin()));
    FreeShuffled(fewer, 5);
}

}  // namespace
