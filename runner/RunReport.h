// What the runner shows of a run: a readable summary, the logged signals as CSV, and progress
// on a terminal.
#pragma once

#include "ModelDescription.h"
#include "ModelRun.h"

#include <chrono>
#include <ostream>

namespace hxrun {

// The model, the last value of each logged signal, the warnings, and the error with its
// identifier, block paths, places in the file and time.
void PrintSummary(std::ostream& out, const ModelDescription& description, const RunOutcome& outcome);

// One row per logged row: signal,time,value (value1..valueN when a signal is wider than one).
void WriteCsv(std::ostream& out, const std::vector<SignalRecord>& signals);

// The shortest text that reads back as the same double; "Inf", "-Inf", "NaN" for the others.
std::string NumberText(double value);

// A one-line progress display that shows only once a run has taken over a second, and only
// on a terminal; at most ten updates a second.
class ProgressLine {
public:
    ProgressLine(std::ostream& out, bool onTerminal, double startTime, double stopTime);
    ~ProgressLine();   // clears the line

    void update(double time);

private:
    using Clock = std::chrono::steady_clock;

    std::ostream& out_;
    bool onTerminal_;
    double startTime_;
    double stopTime_;
    Clock::time_point started_;
    Clock::time_point lastShown_;
    bool shown_ = false;
};

}  // namespace hxrun
