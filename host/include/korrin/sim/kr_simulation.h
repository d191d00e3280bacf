// One simulation run of host execution objects, from the start time to the stop time.
#pragma once

#include <korrin/sim/kr_exec_block.h>

#include <csignal>
#include <limits>
#include <memory>
#include <vector>

// Runs execution objects in major steps. Each step runs, in the order the objects were added,
// the Output of every object with a sample hit, then their Updates. A ZOH-continuous sample
// time hits at every step, a discrete one at offset + n * period, a variable one at the time
// its object last asked for; triggered objects run only when called. The next step is the
// earliest next hit, and the last one is at the stop time. Hits within a relative 128 * 2^-52
// of a step's time belong to that step, so rates that meet by rounding run together; but a
// variable hit asked for later than the step's time always gets a step of its own.
//
// The model's sample-time table: ZOH-continuous first, then the discrete rates by period and
// offset, then one variable entry per object that has one; sample time k runs in task k unless
// it is given another. Task j's hit flag is set in the steps where sample time j hits.
//
// Start, Initialize, Enable and InitialOutput run once each on every object before the first
// step, Terminate once on every object at the end, also when anything raised before; the first
// error reaches the caller, errors raised by Terminate after it are reported as warnings.
class KRSimulation {
public:
    // Raises "Korrin:InvalidSimulationTime" unless both times are finite and start <= stop.
    KRSimulation(double startTime, double stopTime);
    KRSimulation(const KRSimulation&) = delete;
    KRSimulation& operator=(const KRSimulation&) = delete;
    ~KRSimulation();  // terminates a run left paused; destroys the objects it owns

    // Building, before the run. Raises "Korrin:InvalidSampleTime" for a null, invalid or still
    // inherited sample time and "Korrin:SimulationStarted" once the run has begun.
    template <class Block>
    Block& addExecBlock(std::unique_ptr<Block> block, const std::vector<knSampleTimePtr>& sampleTimes)
    {
        Block& added = *block;
        owned_.push_back(std::move(block));
        addBlock(added, sampleTimes);
        return added;
    }
    // An object someone else owns (a model's); it must outlive the simulation's run.
    void addExecBlock(KRExecBlock& block, const std::vector<knSampleTimePtr>& sampleTimes)
    {
        addBlock(block, sampleTimes);
    }
    void setHitFlagMode(int mode);  // 1 (the default): per-task hit flags are kept
    // The task that reports sample time k, for models whose tasks are not their rates; any
    // task at or beyond the table's size has no hit flag. It changes what objects are told, not
    // when they run. Raises "Korrin:IndexOutOfRange" for a sample time not in the table or a
    // negative task, "Korrin:SimulationStarted" once the run has begun. Adding a block
    // renumbers the table and gives each entry its own task again.
    void setSampleTimeTask(int sampleTimeIdx, int task);

    // Running. run raises "Korrin:SimulationStarted" when called twice and continueRun
    // "Korrin:SimulationNotPaused" unless the run is paused.
    void run();          // from the start until the stop time or a pause
    void pause();        // the run pauses after the current step; every object sees status 0.
                         // Nothing when paused; "Korrin:SimulationTerminated" after the end
    void continueRun();  // every object sees status 1, then the run goes on
    // The run pauses after the last step not after this time (+infinity: never).
    void setPauseTime(double time) { pauseTime_ = time; }
    // The run pauses after the step in which *flag is found not 0 (null: never); the flag may
    // be set from a signal handler.
    void setInterruptFlag(const volatile std::sig_atomic_t* flag) { interrupt_ = flag; }
    // Ends a paused run: every object terminates, the first error reaches the caller.
    // "Korrin:SimulationNotPaused" unless paused.
    void stop();

    // Queries
    double getStartTime() const { return startTime_; }
    double getStopTime() const { return stopTime_; }
    double getCurrentTime() const { return time_; }  // the current step, or the last one run
    bool isPaused() const { return state_ == State::Paused; }
    bool isTerminated() const { return state_ == State::Terminated; }
    int getNumSampleTimes() const { return static_cast<int>(sampleTimes_.size()); }
    int getSampleTimeTaskIdx(int sampleTimeIdx) const;  // raises "Korrin:IndexOutOfRange"
    int getHitFlagMode() const { return hitFlagMode_; }
    bool isTaskHit(int task) const;                     // raises "Korrin:IndexOutOfRange"

private:
    enum class State { Building, Running, Paused, Terminated };
    struct ModelSampleTime {
        knSampleTime ts;
        knSampleTimeKind kind;       // of ts
        KRExecBlock* variableOwner;  // the object whose variable hits these are; else null
        double hitCount;             // discrete: index n of the next hit
        double nextHit;              // discrete: offset + hitCount * period
    };

    void addBlock(KRExecBlock& block, const std::vector<knSampleTimePtr>& sampleTimes);
    void indexSampleTimes();
    void checkSampleTimeIdx(int sampleTimeIdx) const;  // raises "Korrin:IndexOutOfRange"
    void runSteps();
    void runStep();
    bool hasHit(const KRExecBlock& block) const
    {
        for (int idx : block.sampleTimeIdx_)
            if (idx >= 0 && taskHit_[idx])
                return true;
        return false;
    }
    double nextStepTime() const;
    template <class Operation>
    void forEachBlock(Operation operation);
    void terminate(bool afterError);
    void terminateAfterError();  // unless the error came from terminating

    double startTime_;
    double stopTime_;
    double time_;                                      // of the current or last step
    double nextTime_;                                  // of the step a paused run goes on with
    State state_ = State::Building;
    bool pauseRequested_ = false;
    double pauseTime_ = std::numeric_limits<double>::infinity();
    const volatile std::sig_atomic_t* interrupt_ = nullptr;  // not owned
    int hitFlagMode_ = 1;
    std::vector<std::unique_ptr<KRExecBlock>> owned_;  // the objects given to keep
    std::vector<KRExecBlock*> blocks_;                 // in sorted order; not owned
    std::vector<ModelSampleTime> sampleTimes_;         // the model's table
    std::vector<int> taskOf_;                          // per sample time: its task
    std::vector<char> taskHit_;                        // per task: hit in the current step
    // Positions in sampleTimes_ by kind, so that a step tests each kind without asking.
    std::vector<std::size_t> continuousTasks_;         // hit at every step
    std::vector<std::size_t> variableTasks_;           // hit when their object asked for it
    std::vector<std::size_t> clockedTasks_;            // hit by their next-hit time
    std::vector<std::size_t> discreteTasks_;           // the clocked ones that advance
    std::vector<KRExecBlock*> hitBlocks_;              // of the current step; reserved before the run
};
