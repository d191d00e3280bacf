// Host execution objects: what the host runs for each block during a simulation.
#pragma once

#include <korrin/diagnostics/kn_diagnostics.h>
#include <korrin/model/kn_sample_time.h>

#include <vector>

class KRBlock;
class KRSimulation;

// The host's run-time record of a block: its sample times with their places in the model's
// table, its variable-hit request, and the run it belongs to. Queries about the run raise
// "Korrin:NotInSimulation" until the block has joined a simulation.
struct knSimBlock_tag {
    // The current run
    double getCurrentTime() const;
    int getNumSampleTimes() const;                      // of the whole model
    int getSampleTimeTaskIdx(int sampleTimeIdx) const;  // the task that runs model sample time k
    int getHitFlagMode() const;                         // 1: per-task hit flags are kept
    bool isTaskHit(int task) const;                     // the task's hit flag in this major step

    // The block's own sample times
    int getNumBlockSampleTimes() const;
    const knSampleTimePtr& getBlockSampleTime(int j) const;
    int getBlockSampleTimeIdx(int j) const;  // its index in the model's table; -1 when triggered

    // Variable sample time: the block runs next at the time it last asked for (at first the start
    // time; a time not after the current step means the next step). A hit taken is used up.
    // NaN raises "Korrin:InvalidNextHitTime"; infinity means no further hit.
    void setVarTsNextHitTime(double t);
    double getVarTsNextHitTime() const { return varTsNextHitTime_; }

private:
    friend class KRSimulation;
    const KRSimulation& simulation() const;

    const KRSimulation* simulation_ = nullptr;  // the run it belongs to; not owned
    std::vector<knSampleTimePtr> sampleTimes_;  // as the block was given them
    std::vector<int> sampleTimeIdx_;            // per sample time: index in the model's table
    double varTsNextHitTime_ = 0.0;             // variable hit asked for
};

// The host's execution object of a block. The host owns it; the virtual operations keep the
// host's slot order (numbers on the right). Every operation does nothing unless overridden.
class KRExecBlock : public knSimBlock_tag {
public:
    KRExecBlock() = default;
    KRExecBlock(const KRExecBlock&) = delete;
    KRExecBlock& operator=(const KRExecBlock&) = delete;
    virtual ~KRExecBlock();                    // 0

    virtual void Output();                     // 1  every major step with a hit, in sorted order
    virtual void Start();                      // 2  once, before Initialize
    virtual void Initialize();                 // 3  once, before Enable
    virtual void Update();                     // 4  after the Outputs of the step's hit blocks

private:
    // The host's continuous-time solver owns these slots; this host has none, and the slots
    // stay so that the ones after them keep their numbers.
    virtual void reservedSlot5() {}
    virtual void reservedSlot6() {}
    virtual void reservedSlot7() {}
    virtual void reservedSlot8() {}
    virtual void reservedSlot9() {}
    virtual void reservedSlot10() {}
    virtual void reservedSlot11() {}
    virtual void reservedSlot12() {}
    virtual void reservedSlot13() {}
    virtual void reservedSlot14() {}

public:
    virtual void Enable();                     // 15 once, before the first major step
    virtual void Disable();                    // 16
    virtual void Terminate();                  // 17 once at the end, also after an error
    virtual void SimStatusChange(int status);  // 18 0 paused, 1 continued
    // Once after Enable, in sorted order, at the start time: the outputs a block has before its
    // first sample hit, so that no block reads a zeroed buffer. Blocks whose outputs depend on
    // their time or inputs alone compute them as Output does.
    virtual void InitialOutput();              // 19

    // Signal buffers of the block's ports, laid out by whoever links the model, which owns the
    // storage. A block keeps one pointer per input (output) port when its flags hold
    // KR_MULTI_INPUT_PTRS (KR_MULTI_OUTPUT_PTRS), else one pointer for all of them.
    static constexpr int KR_MULTI_INPUT_PTRS = 1;
    static constexpr int KR_MULTI_OUTPUT_PTRS = 2;
    int getSignalPtrFlags() const { return signalPtrFlags_; }
    void* getInputSignalPtr(int i) const;   // null when there is no pointer i
    void* getOutputSignalPtr(int i) const;
    void setInputSignalPtrs(std::vector<void*> ptrs, bool onePerPort);
    void setOutputSignalPtrs(std::vector<void*> ptrs, bool onePerPort);

    // The block this object runs for, set by whoever links the model; null until then.
    KRBlock* getBlock() const { return block_; }
    void setBlock(KRBlock* block) { block_ = block; }

private:
    KRBlock* block_ = nullptr;             // not owned
    std::vector<void*> inputSignalPtrs_;   // not owned
    std::vector<void*> outputSignalPtrs_;  // not owned
    int signalPtrFlags_ = 0;               // KR_MULTI_INPUT_PTRS | KR_MULTI_OUTPUT_PTRS
};
