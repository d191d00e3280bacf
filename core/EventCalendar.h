// The pending events of one exec subgraph in EventOrder, as an array of small entries, each a
// copy of an event's order key beside its pointer, so that ordering never touches the event
// objects: with many events pending, each step down a tree threaded through the events was a
// cache miss. Many pending events form an implicit 4-ary min-heap, whose four children of an
// entry share one aligned pair of cache lines; a few are kept sorted, which takes the earliest
// in constant time and inserts with a short scan (bench/engine_bench.cpp guards both). A sorted
// run at the start of the array is a valid heap too, so growing into a heap costs nothing.
// Inserting and erasing the earliest take logarithmic time, and the earliest is at hand in
// constant time. The copied keys stay valid because a pending event's time and priority never
// change. The calendar never owns its events; an event is in at most one calendar. The array
// grows geometrically and is never given back, so inserting allocates only when more events
// are pending than ever before in this calendar.
#pragma once

#include "core/DesEvent.h"

#include <bit>
#include <cstddef>
#include <cstdint>

class EventCalendar {
public:
    EventCalendar();
    EventCalendar(const EventCalendar&) = delete;
    EventCalendar& operator=(const EventCalendar&) = delete;
    ~EventCalendar();

    void Insert(DesEvent* event);
    // The earliest event, or null when the calendar is empty.
    DesEvent* First() { return entries_[first_].event; }
    const DesEvent* First() const { return entries_[first_].event; }
    // The calendar must not be empty.
    void EraseFirst();
    // Hands every event to dispose, latest entry first, taking each out before its disposal;
    // the calendar is empty afterwards.
    template <class Dispose>
    void ClearAndDispose(Dispose dispose)
    {
        // Dropping the last entry leaves a valid heap or sorted run, so the calendar stays
        // consistent even when a disposal schedules an event or throws.
        while (count_ != 0) {
            Entry& last = entries_[first_ + --count_];
            DesEvent* event = last.event;
            last = kLatest;
            dispose(event);
        }
    }

    bool IsEmpty() const { return count_ == 0; }
    std::size_t GetCount() const { return count_; }

private:
    friend class EventCalendarInspector;  // the invariant tests

    using Wide = unsigned __int128;
    // An event's key, read as one unsigned number: time, priority, sequence number and the
    // complement of the address, from the most significant part down.
    struct Entry {
        Wide timeAndPriority;    // the upper half: time key above priority key, shifted left by one
        std::uint64_t sequence;  // the lower half, with the address below it
        DesEvent* event;         // not owned
    };
    static constexpr std::size_t kArity = 4;
    // The children of entry i are kArity * i + 1 ... kArity * i + kArity; the array starts this
    // many entries into its cache-line-pair-aligned block so that every group of them is aligned.
    static constexpr std::size_t kLead = kArity - 1;
    static constexpr std::size_t kBlockAlignment = kArity * sizeof(Entry);
    static constexpr std::size_t kCacheLine = 64;  // bytes
    // Beyond what a level-one data cache holds, the descent fetches the next level ahead.
    static constexpr std::size_t kPrefetchFrom = 1024;  // entries
    // The most events kept sorted; a heap that has shrunk to half of it is sorted again.
    static constexpr std::size_t kSortedLimit = 16;
    // Fills every position outside the pending events, so that the last group of children is
    // always whole and the first position of an empty calendar holds no event. It sorts after
    // every event: the lowest bit of an event's upper half is clear.
    static constexpr Entry kLatest{~Wide{0}, ~std::uint64_t{0}, nullptr};

    static Entry EntryFor(DesEvent* event);
    // Word by word: the entry was just made in words, and copying it in wider parts from
    // where they were stored would stall on store forwarding.
    static void Place(Entry& slot, const Entry& entry)
    {
        slot.timeAndPriority = entry.timeAndPriority;
        slot.sequence = entry.sequence;
        slot.event = entry.event;
    }
    static std::uint64_t TimeKey(const Entry& entry) { return entry.timeAndPriority >> 64; }
    // EventOrder on the keys. Ties in time are the exception, so the time keys alone mostly
    // decide, with one compare and a well-predicted branch instead of the whole key's
    // borrow chain.
    static bool Earlier(const Entry& a, const Entry& b)
    {
        if (TimeKey(a) != TimeKey(b)) [[likely]]
            return TimeKey(a) < TimeKey(b);
        return EarlierWhole(a, b);
    }
    // The whole key as a borrow chain without branches: among events that share a time, which
    // way a comparison goes is unpredictable.
    static bool EarlierWhole(const Entry& a, const Entry& b)
    {
        // Below the sequence number the complement of the address: the higher address first.
        const bool lowerHalfBorrows =
            (Wide(a.sequence) << 64 | reinterpret_cast<std::uintptr_t>(b.event)) <
            (Wide(b.sequence) << 64 | reinterpret_cast<std::uintptr_t>(a.event));
        // The borrow goes into the free lowest bit of b's upper half.
        return a.timeAndPriority < (b.timeAndPriority | lowerHalfBorrows);
    }

    // Sorted run: entries_[first_ ... first_ + count_ - 1], earliest first.
    void InsertSorted(const Entry& entry);
    void EraseFirstOfRun();
    // Moves the run to the start of the array, where it is a valid heap too.
    void MoveRunToStart();

    // Heap: entries_[0 ... count_ - 1], first_ == 0.
    void InsertIntoHeap(const Entry& entry);
    void EraseFirstOfHeap();
    // The position of the earliest of the kArity entries from first on: a knockout, so that
    // the comparisons of the first round run side by side.
    static std::size_t EarliestOfGroup(const Entry* first);
    // Fills the hole at position hole, which has children, with the earliest of them; returns
    // the position of the hole this leaves.
    std::size_t FillFromEarliestChild(std::size_t hole, bool fetchAhead);
    // Moves entry into the hole at position hole or, while it is earlier, one of its ancestors.
    void SiftUp(std::size_t hole, Entry entry);
    // Sorts the heap's entries and goes on as a sorted run.
    void BecomeSorted();
    // Room for twice as many entries; the heap's entries keep their positions.
    void Grow();

    Entry* entries_ = nullptr;  // kLead entries into the owned block
    std::size_t capacity_ = 0;  // entries after the lead; all but the pending ones are kLatest
    std::size_t count_ = 0;     // pending events
    std::size_t first_ = 0;     // position of the earliest pending event, or of a kLatest
    bool sorted_ = true;        // a sorted run rather than a heap
};

// Inline: the run loop's hot path (bench/engine_bench.cpp).
inline void EventCalendar::Insert(DesEvent* event)
{
    const Entry entry = EntryFor(event);
    if (sorted_)
        InsertSorted(entry);
    else
        InsertIntoHeap(entry);
}

inline void EventCalendar::EraseFirst()
{
    if (sorted_)
        EraseFirstOfRun();
    else
        EraseFirstOfHeap();
}

inline EventCalendar::Entry EventCalendar::EntryFor(DesEvent* event)
{
    // The bits of a double with the sign bit flipped, and all of them flipped for a negative
    // one, order as the doubles do (times are never NaN). Adding 0.0 turns -0 into +0, which
    // the doubles hold equal.
    const auto timeBits = std::bit_cast<std::uint64_t>(event->GetTime() + 0.0);
    const auto negativeMask = static_cast<std::uint64_t>(static_cast<std::int64_t>(timeBits) >> 63);
    const std::uint64_t timeKey = timeBits ^ (negativeMask | std::uint64_t{1} << 63);
    const std::uint64_t priorityKey = static_cast<std::uint32_t>(event->GetPriority()) ^ 0x80000000u;
    return {Wide(timeKey) << 64 | Wide(priorityKey) << 1, event->GetSequenceNumber(), event};
}

inline void EventCalendar::InsertSorted(const Entry& entry)
{
    if (count_ == kSortedLimit) [[unlikely]] {
        MoveRunToStart();
        sorted_ = false;
        InsertIntoHeap(entry);
        return;
    }
    if (first_ + count_ == capacity_) [[unlikely]]
        MoveRunToStart();
    // The scan from the latest end; the run is short.
    std::size_t at = first_ + count_++;
    for (; at != first_ && Earlier(entry, entries_[at - 1]); --at)
        entries_[at] = entries_[at - 1];
    Place(entries_[at], entry);
}

inline void EventCalendar::EraseFirstOfRun()
{
    entries_[first_] = kLatest;
    --count_;
    // An empty run starts again at the start, so that it never reaches past the array.
    first_ = count_ != 0 ? first_ + 1 : 0;
}

inline void EventCalendar::InsertIntoHeap(const Entry& entry)
{
    if (count_ + kArity > capacity_) [[unlikely]]
        Grow();
    SiftUp(count_++, entry);
}

inline std::size_t EventCalendar::EarliestOfGroup(const Entry* first)
{
    static_assert(kArity == 4);
    // Arithmetic rather than conditional choices, which the compiler turns into branches.
    const std::size_t left = Earlier(first[1], first[0]);
    const std::size_t right = 2 + Earlier(first[3], first[2]);
    const std::size_t rightMask = -std::size_t{Earlier(first[right], first[left])};
    return left ^ ((left ^ right) & rightMask);
}

inline std::size_t EventCalendar::FillFromEarliestChild(std::size_t hole, bool fetchAhead)
{
    const std::size_t children = kArity * hole + 1;
    if (fetchAhead) {
        // The children of all of them are fetched while the earliest is found, so that the
        // next level does not wait for memory. Those addresses are computed as integers: near
        // the bottom most lie past the array's end, where fetching does no harm.
        const std::uintptr_t grandchildren =
            reinterpret_cast<std::uintptr_t>(entries_) + (kArity * children + 1) * sizeof(Entry);
#pragma GCC unroll 8
        for (std::size_t offset = 0; offset < kArity * kArity * sizeof(Entry); offset += kCacheLine)
            __builtin_prefetch(reinterpret_cast<const void*>(grandchildren + offset));
    }
    const std::size_t child = children + EarliestOfGroup(entries_ + children);
    entries_[hole] = entries_[child];
    return child;
}

inline void EventCalendar::SiftUp(std::size_t hole, Entry entry)
{
    while (hole != 0) {
        const std::size_t parent = (hole - 1) / kArity;
        if (!Earlier(entry, entries_[parent]))
            break;
        entries_[hole] = entries_[parent];
        hole = parent;
    }
    entries_[hole] = entry;
}

inline void EventCalendar::EraseFirstOfHeap()
{
    const std::size_t count = --count_;
    const Entry last = entries_[count];
    entries_[count] = kLatest;
    if (count <= kSortedLimit / 2) [[unlikely]] {
        if (count != 0)
            entries_[0] = last;  // in the root's place; sorting puts it where it belongs
        BecomeSorted();
        return;
    }
    // The hole left at the root travels down to a leaf, each time filled by its earliest child,
    // and the last entry then rises from there. That entry mostly belongs near the bottom, so
    // this skips the comparison with it on every level down, and that comparison's
    // unpredictable branch.
    const bool fetchAhead = count > kPrefetchFrom;
    std::size_t hole = FillFromEarliestChild(0, fetchAhead);
    // The new root runs next: its event is fetched while the rest of this and the current
    // event's callback run.
    __builtin_prefetch(entries_[0].event);
    while (kArity * hole + 1 < count)
        hole = FillFromEarliestChild(hole, fetchAhead);
    SiftUp(hole, last);
    // One of the root's children runs after it, so theirs are fetched a whole event ahead.
    if (fetchAhead)
        for (std::size_t child = 1; child <= kArity; ++child)
            __builtin_prefetch(entries_[child].event);
}
