/*
 * Gives a block its view of the running simulation and holds its signal pointers. Questions about
 * time, sample times and task hits go through simulation(), which raises while the block is
 * attached to none. The run methods do nothing by default, so a block supplies just those it
 * needs.
 */
#include <korrin/sim/kr_exec_block.h>

#include <korrin/sim/kr_simulation.h>

#include "diagnostics/kn_raise.h"

#include <cmath>

const KRSimulation& knSimBlock_tag::simulation() const
{
    if (!simulation_)
        knRaise("Korrin:NotInSimulation", "The block is not part of a simulation.");
    return *simulation_;
}

double knSimBlock_tag::getCurrentTime() const { return simulation().getCurrentTime(); }
int knSimBlock_tag::getNumSampleTimes() const { return simulation().getNumSampleTimes(); }
int knSimBlock_tag::getSampleTimeTaskIdx(int sampleTimeIdx) const
{
    return simulation().getSampleTimeTaskIdx(sampleTimeIdx);
}
int knSimBlock_tag::getHitFlagMode() const { return simulation().getHitFlagMode(); }
bool knSimBlock_tag::isTaskHit(int task) const { return simulation().isTaskHit(task); }

int knSimBlock_tag::getNumBlockSampleTimes() const { return static_cast<int>(sampleTimes_.size()); }

const knSampleTimePtr& knSimBlock_tag::getBlockSampleTime(int j) const
{
    if (j < 0 || j >= getNumBlockSampleTimes())
        knRaise("Korrin:IndexOutOfRange", "The block has no sample time " + std::to_string(j) + ".");
    return sampleTimes_[j];
}

int knSimBlock_tag::getBlockSampleTimeIdx(int j) const
{
    // Called only for its range check, which raises on a bad index. The read below relies on
    // sampleTimeIdx_ being as long as sampleTimes_.
    getBlockSampleTime(j);
    return sampleTimeIdx_[j];
}

void knSimBlock_tag::setVarTsNextHitTime(double t)
{
    // NaN compares false with every time, so it could never be matched or passed as a hit time.
    // Infinite values are accepted.
    if (std::isnan(t))
        knRaise("Korrin:InvalidNextHitTime", "The next variable hit time is not a number.");
    varTsNextHitTime_ = t;
}

KRExecBlock::~KRExecBlock() = default;
void KRExecBlock::Output() {}
void KRExecBlock::Start() {}
void KRExecBlock::Initialize() {}
void KRExecBlock::Update() {}
void KRExecBlock::Enable() {}
void KRExecBlock::Disable() {}
void KRExecBlock::InitialOutput() {}
void KRExecBlock::Terminate() {}
void KRExecBlock::SimStatusChange(int) {}

namespace {
// An index out of range gives null instead of raising: with two pointers, 0 and 1 return them,
// while -1 and 2 return null.
void* PtrAt(const std::vector<void*>& ptrs, int i)
{
    return i >= 0 && static_cast<std::size_t>(i) < ptrs.size() ? ptrs[i] : nullptr;
}
}  // namespace

void* KRExecBlock::getInputSignalPtr(int i) const { return PtrAt(inputSignalPtrs_, i); }
void* KRExecBlock::getOutputSignalPtr(int i) const { return PtrAt(outputSignalPtrs_, i); }

// Replaces the whole list and sets or clears just the input bit. The other flags keep their
// values, so the input and output setters can be called in either order.
void KRExecBlock::setInputSignalPtrs(std::vector<void*> ptrs, bool onePerPort)
{
    inputSignalPtrs_ = std::move(ptrs);
    signalPtrFlags_ = onePerPort ? signalPtrFlags_ | KR_MULTI_INPUT_PTRS
                                 : signalPtrFlags_ & ~KR_MULTI_INPUT_PTRS;
}

void KRExecBlock::setOutputSignalPtrs(std::vector<void*> ptrs, bool onePerPort)
{
    outputSignalPtrs_ = std::move(ptrs);
    signalPtrFlags_ = onePerPort ? signalPtrFlags_ | KR_MULTI_OUTPUT_PTRS
                                 : signalPtrFlags_ & ~KR_MULTI_OUTPUT_PTRS;
}
