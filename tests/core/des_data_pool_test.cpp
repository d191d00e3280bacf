/*
 * Checks the pool that hands out fixed-size elements from growing chunks, and the registry that
 * keeps one pool per byte size. A chunk of n elements yields n - 1, and the next allocation adds a
 * larger chunk until the cap is reached. Freed elements are reused before untouched ones. The
 * registry is shared by the whole process, so its tests depend on what else has used a given size.
 */
#include "core/DesDataPool.h"

#include "data_model_error.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DesDataPool, FirstChunkGivesAllButOneElementBeforeGrowing)
{
    // Element size, count of the first chunk, cap on the count, growth factor. The 8192nd
    // allocation finds the chunk used up and adds one of 8192 * 2 = 16384.
    DesDataPool pool(8, 8192, 8388608, 2.0);
    std::vector<void*> taken;
    for (int i = 0; i < 8191; ++i)
        taken.push_back(pool.Allocate());
    EXPECT_EQ(pool.GetNumChunks(), 1u);
    EXPECT_EQ(pool.GetLastChunkCount(), 8192u);
    taken.push_back(pool.Allocate());
    EXPECT_EQ(pool.GetNumChunks(), 2u);
    EXPECT_EQ(pool.GetLastChunkCount(), 16384u);
}

TEST(DesDataPool, ElementsAreDistinctAndAligned)
{
    DesDataPool pool(24, 4, 64, 2.0);
    std::vector<unsigned char*> taken;
    // Chunks of 4, 8 and 16 give 3 + 7 + 15 elements, so 20 allocations reach into the third chunk
    // and the overlap check also covers pairs from different chunks.
    for (int i = 0; i < 20; ++i)
        taken.push_back(static_cast<unsigned char*>(pool.Allocate()));
    for (std::size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(taken[i]) % alignof(double), 0u);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_TRUE(taken[i] + 24 <= taken[j] || taken[j] + 24 <= taken[i]);
    }
}

// Free elements form a stack: the last one freed is the first one reused.
TEST(DesDataPool, FreedElementComesBackFirst)
{
    DesDataPool pool(16, 4, 16, 2.0);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    pool.Free(a);
    pool.Free(b);
    EXPECT_EQ(pool.Allocate(), b);
    EXPECT_EQ(pool.Allocate(), a);
}

TEST(DesDataPool, ChunksStopGrowingAtTheCap)
{
    DesDataPool pool(8, 2, 8, 2.0);
    std::vector<std::size_t> counts{pool.GetLastChunkCount()};
    // Usable elements per chunk, one less than the counts 2, 4, 8, 8, 8. The 25 allocations
    // exactly exhaust the fifth chunk, so no sixth count appears.
    for (int usable : {1, 3, 7, 7, 7})
        for (int i = 0; i < usable; ++i) {
            std::size_t chunks = pool.GetNumChunks();
            pool.Allocate();
            if (pool.GetNumChunks() != chunks)
                counts.push_back(pool.GetLastChunkCount());
        }
    EXPECT_EQ(counts, (std::vector<std::size_t>{2, 4, 8, 8, 8}));
}

TEST(DesDataPool, SmallElementsAreRaisedToWholeDoubles)
{
    EXPECT_EQ(DesDataPool(4, 2, 2, 2.0).GetElementSize(), 8u);
    EXPECT_EQ(DesDataPool(12, 2, 2, 2.0).GetElementSize(), 16u);
}

TEST(DesDataPool, ChunkWithoutUsableElementIsRefused)
{
    EXPECT_DATA_MODEL_ERROR(DesDataPool(8, 1, 8, 2.0));
}

TEST(DesDataPoolRegistry, OnePoolPerByteSize)
{
    DesDataPool* eight = GetDesDataPool(8);
    EXPECT_EQ(GetDesDataPool(8), eight);
    // Pools are keyed by the requested size, not the raised one: 4 and 8 get separate pools
    // although both have 8-byte elements.
    DesDataPool* four = GetDesDataPool(4);
    EXPECT_NE(four, eight);
    EXPECT_EQ(four->GetElementSize(), 8u);
}

TEST(DesDataPoolRegistry, ChunkSizesFollowTheByteSize)
{
    struct Case {
        std::size_t byteSize, first, cap;
    };
    // The counts are 65536 and 67108864 divided by the requested size, rounded down and never
    // below 2. For 24 bytes, 65536 / 24 gives 2730; for 100000 bytes it gives 0, which is raised
    // to 2.
    const Case cases[] = {
        {8, 8192, 8388608}, {16, 4096, 4194304}, {24, 2730, 2796202},
        {100000, 2, 671},   {67108864, 2, 2},    {4, 16384, 16777216},
    };
    for (const auto& c : cases) {
        DesDataPool* pool = GetDesDataPool(c.byteSize);
        EXPECT_EQ(pool->GetLastChunkCount(), c.first) << c.byteSize;
        EXPECT_EQ(pool->GetCap(), c.cap) << c.byteSize;
    }
}

TEST(DesDataPoolRegistry, ByteSizeZeroIsRefused)
{
    EXPECT_DATA_MODEL_ERROR(GetDesDataPool(0));
}

}  // namespace

namespace {

TEST(DesDataPoolRegistry, ReleaseEmptiesTheRegistry)
{
    const std::size_t byteSize = 4096 * 8;   // a size no other test holds values of
    DesDataPool* pool = GetDesDataPool(byteSize);
    for (int i = 0; i < 2; ++i)
        pool->Allocate();   // the first chunk (2 elements) is used up: a second chunk exists
    ASSERT_EQ(pool->GetNumChunks(), 2u);
    // The pool fetched above is not used past this point; the size is looked up again and gets a
    // new pool with just its first chunk.
    ReleaseDesDataPools();
    EXPECT_EQ(GetDesDataPool(byteSize)->GetNumChunks(), 1u);
}

}  // namespace
