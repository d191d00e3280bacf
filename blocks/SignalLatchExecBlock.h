// The Signal Latch at run time: a one-value memory. A write event on input 0 ("MemoryWrite")
// pulls data input 2 into the memory; a read event on input 1 ("MemoryRead") copies the
// memory to "out". Each side runs at once inside its input's update, or with its priority
// switch on as an event at its priority: with both on, the smaller priority goes first at one
// instant (by default the read, which then outputs the value held before the write). With
// ReadUpon "Write to memory event" every write reads at once after it.
//
// Outputs: 0 "st" 1 after a write and 0 after a read, 1 "mem" the memory after each write,
// 2 "out" the memory at each read; "mem" and "out" start at the initial memory value.
#pragma once

#include "blocks/BlockStatistic.h"

#include "core/EventCallback.h"
#include "core/HXExecBlock.h"

#include <boost/shared_ptr.hpp>

class ControlPolicy;

class SignalLatchExecBlock : public HXExecBlock {
public:
    SignalLatchExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                         KRExecBlock* hostExecBlock);

    void CreatePolicies(KRBlock* hostBlock) override;

    double GetMemory() const { return memory_; }

private:
    EventResult WriteMemory(DesEvent* event);
    EventResult ReadMemory(DesEvent* event);

    boost::shared_ptr<ControlPolicy> data_;  // input 2, pulled at each write
    BlockStatistic state_;                   // "st"
    BlockStatistic mem_;                     // "mem"
    BlockStatistic out_;                     // "out"
    EventCallback write_;                    // "MemoryWrite"
    EventCallback read_;                     // "MemoryRead"
    double memory_;                          // from InitValue on
    bool readsUponWrite_ = false;            // not tunable, so read once
};
