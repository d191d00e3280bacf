// Fixed-size block pool for the buffers of values of one byte size. Chunks come from the heap
// and are never given back while the pool lives: element 0 of each chunk links to the chunk
// before it, and a free element's first word links to the next free element, so allocation
// and release are one pop and one push.
#pragma once

#include <cstddef>

class DesDataPool {
public:
    // The element size is raised to at least 8 and to a multiple of 8, so that every element
    // holds aligned doubles and its link.
    DesDataPool(std::size_t elementSize, std::size_t firstChunkCount, std::size_t cap, double growth);
    ~DesDataPool();
    DesDataPool(const DesDataPool&) = delete;
    DesDataPool& operator=(const DesDataPool&) = delete;

    // An element with unspecified contents; raises when the heap refuses a new chunk.
    void* Allocate();
    void Free(void* element);

    std::size_t GetElementSize() const { return elementSize_; }
    std::size_t GetLastChunkCount() const { return lastChunkCount_; }
    std::size_t GetCap() const { return cap_; }
    std::size_t GetNumChunks() const;

private:
    // n elements, n - 1 of them usable; only called with an empty free list.
    void AddChunk(std::size_t n);

    struct Link {
        Link* next;
    };

    std::size_t elementSize_;      // bytes per element, a multiple of 8
    std::size_t lastChunkCount_;   // elements in the newest chunk
    std::size_t cap_;              // most elements a chunk may have
    double growth_;                // factor from one chunk's element count to the next
    Link* chunks_ = nullptr;       // newest chunk; owned, with every older one
    Link* free_ = nullptr;         // first free element
};

// The process-wide pool for buffers of byteSize bytes, created on first request; pools live
// until the process ends. A byte size of 0 raises: values without data take no pool.
DesDataPool* GetDesDataPool(std::size_t byteSize);
// Deletes every registered pool. No buffer from them may be alive.
void ReleaseDesDataPools();
