/*
 * Runs a set of execution blocks through simulated time, with one step at the start, one at the
 * stop and others at the hits in between. addBlock collects the blocks and rebuilds the shared
 * sample time index. run calls the blocks' start-up methods and enters runSteps, which alternates
 * runStep (mark hits, Output, Update, advance the discrete hits) with nextStepTime. state_ goes
 * from Building to Running, may switch between Paused and Running, and ends at Terminated; the
 * calls that drive the run check it first. An error from a block ends the run, but the other
 * blocks still get their Terminate call.
 */
#include <korrin/sim/kr_simulation.h>

#include <korrin/model/kn_sample_time_table.h>

#include "diagnostics/kn_raise.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <exception>
#include <limits>

namespace {
constexpr double infinity = std::numeric_limits<double>::infinity();

// Hits this close to a step's time belong to the step.
double hitTolerance(double t) { return 128.0 * DBL_EPSILON * std::max(1.0, std::fabs(t)); }

// Errors after the first one must not be lost; the host shows them as warnings.
void reportAsWarning(std::exception_ptr error)
{
    try {
        // Rethrowing gives the stored error its type back, so a diagnostic keeps its own content
        // while other errors are wrapped under one id.
        std::rethrow_exception(error);
    } catch (const knsvDiagnosticException& e) {
        knsvReportAsWarning(std::make_shared<knsvDiagnostic>(e.diagnostic()));
    } catch (const std::exception& e) {
        knsvReportAsWarning(knsvCreateDiagnosticFromIdAndMsg("Korrin:TerminateError", e.what()));
    } catch (...) {
        knsvReportAsWarning(knsvCreateDiagnosticFromIdAndMsg("Korrin:TerminateError", "Unknown error."));
    }
}
}  // namespace

KRSimulation::KRSimulation(double startTime, double stopTime)
    : startTime_(startTime), stopTime_(stopTime), time_(startTime), nextTime_(startTime)
{
    // The finite test also catches NaN, which would slip through the comparison of the two times.
    if (!std::isfinite(startTime) || !std::isfinite(stopTime) || startTime > stopTime)
        knRaise("Korrin:InvalidSimulationTime",
                "The start time " + knNumberText(startTime) + " and the stop time " +
                    knNumberText(stopTime) + " must be finite, the start not after the stop.");
}

KRSimulation::~KRSimulation()
{
    // A paused run has started its blocks but not terminated them. Nothing may escape a
    // destructor, so the error that terminate rethrows becomes a warning. The blocks must still
    // exist at this point.
    if (state_ == State::Paused) {
        try {
            terminate(false);
        } catch (...) {
            reportAsWarning(std::current_exception());
        }
    }
}

void KRSimulation::addBlock(KRExecBlock& added, const std::vector<knSampleTimePtr>& sampleTimes)
{
    KRExecBlock* block = &added;
    if (state_ != State::Building)
        knRaise("Korrin:SimulationStarted", "Blocks cannot join a simulation that has started.");
    // All sample times are checked before the block is touched, so a refused block stays
    // unchanged. A null pointer counts as invalid.
    for (const knSampleTimePtr& ts : sampleTimes) {
        const knSampleTimeKind kind = ts ? knGetTsKind(*ts) : knSampleTimeKind::Invalid;
        if (kind == knSampleTimeKind::Invalid)
            knRaise("Korrin:InvalidSampleTime", "A block was given an invalid sample time.");
        if (kind == knSampleTimeKind::Inherited)
            knRaise("Korrin:InvalidSampleTime", "A block's sample time is still inherited at the run.");
    }
    block->simulation_ = this;
    block->sampleTimes_ = sampleTimes;
    // Makes the first step a hit for a variable sample time; after that the object has to ask for
    // each hit.
    block->varTsNextHitTime_ = startTime_;
    blocks_.push_back(block);
    indexSampleTimes();
}

// Rebuilds the whole index from all blocks each time one is added, since a new block can change
// the table that every block's indexes refer to.
void KRSimulation::indexSampleTimes()
{
    std::vector<std::vector<knSampleTimePtr>> blockSampleTimes;
    for (const KRExecBlock* block : blocks_)
        blockSampleTimes.push_back(block->sampleTimes_);
    const knSampleTimeTable table(blockSampleTimes);

    sampleTimes_.clear();
    for (int k = 0; k < table.size(); ++k) {
        const knSampleTime& ts = table.entry(k);
        const knSampleTimeKind kind = knGetTsKind(ts);
        double n = 0.0;
        if (kind == knSampleTimeKind::Discrete) {
            // Finds the number of the first hit at or after the start. With start 1, period 0.4
            // and offset 0, ceil(2.5) gives 3 and a first hit at 1.2. If the quotient was rounded
            // up past a whole number, the hit before it lies within the tolerance of the start,
            // and the next test steps back to it.
            n = std::ceil((startTime_ - ts.offset) / ts.period);
            if (ts.offset + (n - 1.0) * ts.period >= startTime_ - hitTolerance(startTime_))
                n -= 1.0;
        }
        const int owner = table.variableOwner(k);
        // For a variable sample time the pending hit lives in the owning block, not in nextHit, so
        // that the block can change it while it runs.
        if (owner >= 0)
            sampleTimes_.push_back({ts, kind, blocks_[owner], 0.0, infinity});
        else
            sampleTimes_.push_back({ts, kind, nullptr, n, ts.offset + n * ts.period});
    }
    for (std::size_t b = 0; b < blocks_.size(); ++b)
        blocks_[b]->sampleTimeIdx_ = table.indexes(static_cast<int>(b));
    // Each sample time starts as its own task. This also drops earlier setSampleTimeTask choices,
    // so those belong after the last addBlock.
    taskOf_.resize(sampleTimes_.size());
    for (size_t k = 0; k < taskOf_.size(); ++k)
        taskOf_[k] = static_cast<int>(k);
    taskHit_.assign(sampleTimes_.size(), 0);
    continuousTasks_.clear();
    variableTasks_.clear();
    clockedTasks_.clear();
    discreteTasks_.clear();
    for (std::size_t k = 0; k < sampleTimes_.size(); ++k) {
        switch (sampleTimes_[k].kind) {
        case knSampleTimeKind::ZOHContinuous: continuousTasks_.push_back(k); break;
        case knSampleTimeKind::Variable: variableTasks_.push_back(k); break;
        default:
            // Kinds that are neither continuous nor variable are compared with nextHit at each
            // step, but only the discrete ones ever have it advanced.
            clockedTasks_.push_back(k);
            if (sampleTimes_[k].kind == knSampleTimeKind::Discrete)
                discreteTasks_.push_back(k);
            break;
        }
    }
}

void KRSimulation::setHitFlagMode(int mode) { hitFlagMode_ = mode; }

void KRSimulation::setSampleTimeTask(int sampleTimeIdx, int task)
{
    if (state_ != State::Building)
        knRaise("Korrin:SimulationStarted", "The tasks of a simulation that has started are fixed.");
    checkSampleTimeIdx(sampleTimeIdx);
    if (task < 0)
        knRaise("Korrin:IndexOutOfRange", "The task number " + std::to_string(task) + " is negative.");
    taskOf_[sampleTimeIdx] = task;
}

void KRSimulation::checkSampleTimeIdx(int sampleTimeIdx) const
{
    if (sampleTimeIdx < 0 || sampleTimeIdx >= getNumSampleTimes())
        knRaise("Korrin:IndexOutOfRange", "The model has no sample time " + std::to_string(sampleTimeIdx) + ".");
}

int KRSimulation::getSampleTimeTaskIdx(int sampleTimeIdx) const
{
    checkSampleTimeIdx(sampleTimeIdx);
    return taskOf_[sampleTimeIdx];
}

bool KRSimulation::isTaskHit(int task) const
{
    if (task < 0 || task >= static_cast<int>(taskHit_.size()))
        knRaise("Korrin:IndexOutOfRange", "The model has no task " + std::to_string(task) + ".");
    return taskHit_[task] != 0;
}

template <class Operation>
void KRSimulation::forEachBlock(Operation operation)
{
    for (const auto& block : blocks_)
        operation(*block);
}

void KRSimulation::run()
{
    if (state_ != State::Building)
        knRaise("Korrin:SimulationStarted", "The simulation has already run.");
    // Set before the first callback, so a block cannot add others from its Start.
    state_ = State::Running;
    // Lets runStep fill the list without allocating.
    hitBlocks_.reserve(blocks_.size());
    try {
        // Each phase finishes for all blocks before the next begins, in the order in which the
        // blocks were added.
        forEachBlock([](KRExecBlock& b) { b.Start(); });
        forEachBlock([](KRExecBlock& b) { b.Initialize(); });
        forEachBlock([](KRExecBlock& b) { b.Enable(); });
        forEachBlock([](KRExecBlock& b) { b.InitialOutput(); });
        nextTime_ = startTime_;
        runSteps();
    } catch (...) {
        terminateAfterError();
        throw;
    }
}

void KRSimulation::pause()
{
    if (state_ == State::Terminated)
        knRaise("Korrin:SimulationTerminated", "A terminated simulation cannot pause.");
    // A request made before the run is kept and takes effect after the first step, unless that
    // step ends the run. One made while paused is dropped, or else continueRun would pause again
    // after a single step.
    pauseRequested_ = state_ != State::Paused;
}

void KRSimulation::continueRun()
{
    if (state_ != State::Paused)
        knRaise("Korrin:SimulationNotPaused", "Only a paused simulation can continue.");
    state_ = State::Running;
    try {
        // The blocks hear of the change before the next step, whose time was already chosen when
        // the run paused.
        forEachBlock([](KRExecBlock& b) { b.SimStatusChange(1); });
        runSteps();
    } catch (...) {
        terminateAfterError();
        throw;
    }
}

void KRSimulation::stop()
{
    if (state_ != State::Paused)
        knRaise("Korrin:SimulationNotPaused", "Only a paused simulation can be stopped.");
    terminate(false);
}

// The inner loop of every run (BM_HostLoop): no allocation per step.
void KRSimulation::runSteps()
{
    for (;;) {
        time_ = nextTime_;
        runStep();
        // The step at the stop time has run by now, so the stop time is included; equal start and
        // stop times give exactly one step.
        if (time_ >= stopTime_) {
            terminate(false);
            return;
        }
        // With a discrete period of 0.4 and a stop at 1, the steps fall at 0, 0.4, 0.8 and 1. With
        // no hit pending, the infinite time becomes the stop time.
        nextTime_ = std::min(nextStepTime(), stopTime_);
        // A step exactly at pauseTime_ still runs. With pauseTime_ at 1 and steps 0.4 apart, the
        // run pauses after 0.8 because 1.2 lies beyond.
        if (pauseRequested_ || nextTime_ > pauseTime_ || (interrupt_ && *interrupt_)) {
            pauseRequested_ = false;
            state_ = State::Paused;
            forEachBlock([](KRExecBlock& b) { b.SimStatusChange(0); });
            return;
        }
    }
}

void KRSimulation::runStep()
{
    const double due = time_ + hitTolerance(time_);
    // Continuous tasks take part in every step but add none: nextStepTime looks only at variable
    // and discrete hits.
    for (std::size_t k : continuousTasks_)
        taskHit_[k] = 1;
    for (std::size_t k : variableTasks_) {
        // A reference, so that taking the hit clears it in the block itself, before Output or
        // Update can ask for the next one.
        double& hit = sampleTimes_[k].variableOwner->varTsNextHitTime_;
        taskHit_[k] = hit <= due;
        // A variable hit is used up when taken; the object asks again for its next one.
        if (taskHit_[k])
            hit = infinity;
    }
    for (std::size_t k : clockedTasks_)
        taskHit_[k] = sampleTimes_[k].nextHit <= due;
    // The list is complete before the first Output, and it keeps the order of addBlock, which is
    // therefore the order of execution.
    hitBlocks_.clear();
    for (const auto& block : blocks_)
        if (hasHit(*block))
            hitBlocks_.push_back(block);
    for (KRExecBlock* block : hitBlocks_)
        block->Output();
    // Runs only after all outputs are written, so a block that stores its input in Update sees
    // this step's values and no Output sees a state already moved on.
    for (KRExecBlock* block : hitBlocks_)
        block->Update();
    for (std::size_t k : discreteTasks_) {
        ModelSampleTime& st = sampleTimes_[k];
        if (st.nextHit > due)
            continue;
        // A rate finer than the tolerance would merge its hits into ever more steps.
        if (st.ts.period <= hitTolerance(time_))
            knRaise("Korrin:InvalidSampleTime", "The sample time " + knNumberText(st.ts.period) +
                                                    " is too small for the simulation time " +
                                                    knNumberText(time_) + ".");
        // Counting hits keeps long runs free of drift; the jump passes hits that rounding merged.
        st.hitCount = std::max(st.hitCount + 1.0, std::floor((due - st.ts.offset) / st.ts.period) + 1.0);
        // With period 0.1, offset 0 and hit 2 taken at 0.2, both terms of the maximum give 3, so
        // the next hit is at 0.3.
        st.nextHit = st.ts.offset + st.hitCount * st.ts.period;
        // The division may round down and leave the new hit inside the step just run; nextStepTime
        // could then pass over it, so one more period is added.
        if (st.nextHit <= due) {
            st.hitCount += 1.0;
            st.nextHit = st.ts.offset + st.hitCount * st.ts.period;
        }
    }
}

// Discrete hits within the tolerance were passed by the step just run. A variable hit asked for
// later than the step is never merged into it: its object's own tolerance may be finer than
// the host's (a relative one is nothing at 0), so it could run nothing before that time.
double KRSimulation::nextStepTime() const
{
    double next = infinity;
    // Only strictly later hits count, which keeps time moving forward. A variable hit asked for at
    // or before the current time causes no step of its own but is taken at the next one.
    const auto consider = [&](double hit) {
        if (hit > time_)
            next = std::min(next, hit);
    };
    for (std::size_t k : variableTasks_)
        consider(sampleTimes_[k].variableOwner->varTsNextHitTime_);
    for (std::size_t k : discreteTasks_)
        consider(sampleTimes_[k].nextHit);
    return next;
}

void KRSimulation::terminateAfterError()
{
    // terminate may itself be the source of the error; the blocks must not be terminated a second
    // time.
    if (state_ != State::Terminated)
        terminate(true);
}

void KRSimulation::terminate(bool afterError)
{
    // Set first, so that an error rethrown below finds the simulation already terminated.
    state_ = State::Terminated;
    std::exception_ptr first;
    for (const auto& block : blocks_) {
        try {
            block->Terminate();
        } catch (...) {
            // An error that ended the run is already on its way to the caller, so errors from
            // Terminate become warnings. In a normal end the first is kept and rethrown once every
            // block has had its turn.
            if (!afterError && !first)
                first = std::current_exception();
            else
                reportAsWarning(std::current_exception());
        }
    }
    if (first)
        std::rethrow_exception(first);
}
