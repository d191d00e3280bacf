// What the runner shows of a run: the model it runs, a readable summary and progress on a
// terminal.
#pragma once

#include "ModelDescription.h"
#include "ModelRun.h"
#include "TextForms.h"

#include <chrono>
#include <ostream>
#include <string>

namespace hxrun {

// The model, its block count and time span, and its description: shown before the run, so
// that a long one shows what is running.
void PrintHeader(std::ostream& out, const ModelDescription& description);

// How far the run got, the last value of each logged signal and the warnings go to out; the
// error with its identifier, block paths, places in the file and time goes to err.
void PrintSummary(std::ostream& out, std::ostream& err, const RunOutcome& outcome);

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
