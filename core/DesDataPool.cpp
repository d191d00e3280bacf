/*
 * Hands out elements of one size from heap chunks and keeps one such pool per byte size for the
 * process. Allocate pops the free list and adds a larger chunk, up to the cap, when the list is
 * empty; Free pushes the element back. The destructor frees whole chunks, so no element may be
 * used after it.
 */
#include "core/DesDataPool.h"

#include "core/DataModelError.h"

#include <algorithm>
#include <limits>
#include <map>
#include <new>

// A size of 20 becomes 24, and 1 becomes 8.
DesDataPool::DesDataPool(std::size_t elementSize, std::size_t firstChunkCount, std::size_t cap,
                         double growth)
    : elementSize_((std::max<std::size_t>(elementSize, 8) + 7) / 8 * 8),
      lastChunkCount_(firstChunkCount),
      cap_(cap),
      growth_(growth)
{
    AddChunk(firstChunkCount);
}

DesDataPool::~DesDataPool()
{
    while (chunks_) {
        // The link lies inside the chunk, so it is read before the chunk is freed.
        Link* older = chunks_->next;
        ::operator delete(chunks_);
        chunks_ = older;
    }
}

void* DesDataPool::Allocate()
{
    if (!free_) {
        // The comparison is made in double, so the cast is reached only for counts below the cap.
        // With growth 2.0, 8192 elements are followed by 16384.
        double grown = static_cast<double>(lastChunkCount_) * growth_;
        auto n = grown >= static_cast<double>(cap_) ? cap_ : static_cast<std::size_t>(grown);
        AddChunk(n);
        lastChunkCount_ = n;
    }
    Link* element = free_;
    free_ = element->next;
    return element;
}

void DesDataPool::Free(void* element)
{
    auto* link = static_cast<Link*>(element);
    link->next = free_;
    free_ = link;
}

std::size_t DesDataPool::GetNumChunks() const
{
    std::size_t count = 0;
    for (const Link* chunk = chunks_; chunk; chunk = chunk->next)
        ++count;
    return count;
}

void DesDataPool::AddChunk(std::size_t n)
{
    // Element 0 holds the chunk link, so fewer than 2 elements would leave none to hand out. The
    // division keeps the byte count from overflowing.
    if (n < 2 || n > std::numeric_limits<std::size_t>::max() / elementSize_)
        ThrowDataModelError();
    auto* bytes = static_cast<unsigned char*>(::operator new(n * elementSize_, std::nothrow));
    if (!bytes)
        ThrowDataModelError();
    auto at = [&](std::size_t i) { return reinterpret_cast<Link*>(bytes + i * elementSize_); };
    at(0)->next = chunks_;
    chunks_ = at(0);
    // For n = 4 the list runs 1, 2, 3, null; for n = 2 the loop does nothing.
    for (std::size_t i = 1; i + 1 < n; ++i)
        at(i)->next = at(i + 1);
    at(n - 1)->next = nullptr;
    free_ = at(1);
}

namespace {

// Never destroyed: pools outlive every static value that may still hold a buffer.
std::map<std::size_t, DesDataPool*>& Registry()
{
    static auto* pools = new std::map<std::size_t, DesDataPool*>;
    return *pools;
}

// With a budget of 65536, 8 bytes give 8192 elements; 100000 bytes give 0, raised to the 2 that
// AddChunk needs.
std::size_t CountFor(double budget, std::size_t byteSize)
{
    return std::max<std::size_t>(2, static_cast<std::size_t>(budget / static_cast<double>(byteSize)));
}

}  // namespace

DesDataPool* GetDesDataPool(std::size_t byteSize)
{
    if (byteSize == 0)
        ThrowDataModelError();
    auto& pools = Registry();
    auto found = pools.find(byteSize);
    if (found != pools.end())
        return found->second;
    auto* pool = new (std::nothrow) DesDataPool(byteSize, CountFor(65536.0, byteSize),
                                                CountFor(67108864.0, byteSize), 2.0);
    if (!pool)
        ThrowDataModelError();
    try {
        pools.emplace(byteSize, pool);
    } catch (const std::bad_alloc&) {
        delete pool;
        ThrowDataModelError();
    }
    return pool;
}

void ReleaseDesDataPools()
{
    for (auto& [size, pool] : Registry())
        delete pool;
    // Without this, a later request would find a pointer to a deleted pool.
    Registry().clear();
}
