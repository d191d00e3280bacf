// A named stopwatch in simulation time. Its time base is the clock of the subgraph of the
// exec block that last started it. Exported with all its members: its layout and signatures
// belong to the library's interface.
#pragma once

#include "core/Pointee.h"

#include <string>

class HXExecBlock;

class __attribute__((visibility("default"))) TimerData : public Pointee {
public:
    explicit TimerData(const std::string& name);
    TimerData(const TimerData& other);
    // Takes the other's name only: a running timer keeps its own start and owner.
    TimerData& operator=(const TimerData& other);
    ~TimerData() override;
    virtual void copy(const TimerData* other);
    virtual TimerData* clone() const;

    bool operator<(const TimerData& other) const { return name_ < other.name_; }
    std::string GetName() const { return name_; }
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    bool GetIsSet() const { return isSet_; }
    void SetIsSet(bool isSet) { isSet_ = isSet; }
    bool GetIsWarned() const { return isWarned_; }
    void SetIsWarned(bool isWarned) { isWarned_ = isWarned; }

    // Stops the timer; start and owner stay.
    void ResetTimer() { isSet_ = false; }
    // t NaN: the block's subgraph clock, which the block must then have.
    void StartTimer(HXExecBlock* block, double t);
    // The owner's clock minus the start; 0 for a timer that was never started. An owner that
    // has left its subgraph has no clock: raises.
    double GetLapsedTime() const;
    double GetLapsedTimeAndReset();
    // Reports the host's memory-allocation diagnostic as a warning.
    void ProcessError(HXExecBlock* block, const char* message);

private:
    friend class DesEntity;
    // Everything of other, into storage that may already hold the name: entities recycle
    // their local timers this way.
    void TakeStateOf(const TimerData& other);

    std::string name_;
    bool isSet_ = false;            // running: started and not reset since
    bool isWarned_ = false;         // kept for the timer's users
    double start_ = 0.0;            // simulation time of the last start
    HXExecBlock* owner_ = nullptr;  // block that last started the timer; not owned
};
