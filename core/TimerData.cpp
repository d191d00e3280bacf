/*
 * Measures simulation time from a remembered start and the block whose subgraph clock is read anew
 * at each query. The lapsed time depends on start and owner but not on the running flag, so a
 * reset does not change it. Assignment and copy take just the name, whereas the copy constructor,
 * clone and TakeStateOf carry the whole state.
 */
#include "core/TimerData.h"

#include "core/DataModelError.h"
#include "core/HXExecBlock.h"
#include "core/HXExecSubgraph.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <cmath>

namespace {
double ClockOf(const HXExecBlock* block)
{
    const HXExecSubgraph* subgraph = block->GetSubgraph();
    if (subgraph == nullptr)
        ThrowDataModelError();
    return subgraph->GetCurrentTime();
}
}  // namespace

TimerData::TimerData(const std::string& name) : name_(name) {}

TimerData::TimerData(const TimerData& other)
    : Pointee(other), name_(other.name_), isSet_(other.isSet_), isWarned_(other.isWarned_),
      start_(other.start_), owner_(other.owner_)
{
}

TimerData& TimerData::operator=(const TimerData& other)
{
    if (this != &other)
        name_ = other.name_;
    return *this;
}

TimerData::~TimerData() = default;

void TimerData::TakeStateOf(const TimerData& other)
{
    // Local timers all share one name, which comparing confirms sooner than copying does.
    if (name_ != other.name_)
        name_ = other.name_;
    isSet_ = other.isSet_;
    isWarned_ = other.isWarned_;
    start_ = other.start_;
    owner_ = other.owner_;
}

void TimerData::copy(const TimerData* other) { *this = *other; }

TimerData* TimerData::clone() const { return new TimerData(*this); }

void TimerData::StartTimer(HXExecBlock* block, double t)
{
    if (block == nullptr)
        ThrowDataModelError();
    // A given t need not be the current time: started with 2.5 and read at clock 4.0, the timer
    // shows 1.5.
    start_ = std::isnan(t) ? ClockOf(block) : t;
    owner_ = block;
    isSet_ = true;
}

double TimerData::GetLapsedTime() const
{
    return owner_ == nullptr ? 0.0 : ClockOf(owner_) - start_;
}

double TimerData::GetLapsedTimeAndReset()
{
    // Cleared before the read, so the timer is stopped even if GetLapsedTime raises.
    isSet_ = false;
    return GetLapsedTime();
}

void TimerData::ProcessError(HXExecBlock*, const char*)
{
    knsvReportAsWarning(knsvCreateMemoryAllocationDiagnostic());
}
