// A scheduled occurrence: due time, priority, the callback to run and the entity it carries.
// The same object carries its entity from block to block, so whoever holds an event owns it:
// the calendar only points to pending events, the callback that runs one deletes it, keeps it
// or hands it on, and deleting it releases its entity. Events come from a free-list pool
// (guarded by the engine benchmark, bench/engine_bench.cpp).
#pragma once

#include "core/AddressSanitizer.h"
#include "core/DesEntity.h"
#include "core/EventCallback.h"
#include "core/EventPool.h"
#include "core/EventResult.h"

#include <cstddef>
#include <cstdint>

class DesEvent {
public:
    // Takes ownership of entity (may be null) and the next creation sequence number.
    DesEvent(double time, std::int32_t priority, EventCallback* callback, DesEntity* entity)
        : time_(time), priority_(priority), sequence_(sequenceCounter_++), callback_(callback),
          entity_(entity)
    {
    }
    DesEvent(const DesEvent&) = delete;  // two events must never own one entity
    DesEvent& operator=(const DesEvent&) = delete;
    virtual ~DesEvent()
    {
        if (entity_ != nullptr)
            entity_->Release();
    }

    // Runs the callback with this event; neither deletes it nor takes it out of a calendar.
    EventResult Execute() { return callback_->Invoke(this); }
    // Same time, priority and callback, a new sequence number and a copy of the entity.
    DesEvent* CloneWithEntity() const;
    // Numbers the event within the run; returns the counter's new value.
    std::int32_t AssignInstanceNumber();
    // Starts the per-run instance numbering again at 1.
    static void ResetInstanceCounter();

    double GetTime() const { return time_; }
    void SetTime(double time) { time_ = time; }
    std::int32_t GetPriority() const { return priority_; }
    void SetPriority(std::int32_t priority) { priority_ = priority; }
    EventCallback* GetCallback() const { return callback_; }
    void SetCallback(EventCallback* callback) { callback_ = callback; }
    DesEntity* GetEntity() const { return entity_; }
    // Replaces the pointer; the caller takes over the old entity.
    void SetEntity(DesEntity* entity) { entity_ = entity; }
    double GetValue() const { return value_; }
    void SetValue(double value) { value_ = value; }
    std::int32_t GetInstanceNumber() const { return instance_; }
    std::uint64_t GetSequenceNumber() const { return sequence_; }

    // Subclasses of other sizes (tests, blocks' own event kinds) use the heap, and so do
    // AddressSanitizer builds, so that a use after delete is still caught.
    static void* operator new(std::size_t size)
    {
        return kPooled && size == sizeof(DesEvent) ? EventPool::Allocate() : ::operator new(size);
    }
    static void operator delete(void* event, std::size_t size)
    {
        if (kPooled && size == sizeof(DesEvent))
            EventPool::Free(event);
        else
            ::operator delete(event);
    }

private:
    static constexpr bool kPooled = !kAddressSanitizer;
    static inline std::uint64_t sequenceCounter_ = 1;  // process-wide, never reset

    double time_;                    // when the event is due
    std::int32_t priority_;          // smaller runs first at equal time
    std::int32_t instance_ = 0;      // per-run number; 0 until assigned
    std::uint64_t sequence_;         // creation order; 64 bits never wrap in practice
    EventCallback* callback_;        // not owned: a member of the scheduling block
    DesEntity* entity_;              // owned; null when the event carries none
    double value_ = 0.0;             // signal value attached by signal-driven executions
};
