// Compiling, linking and simulating a built model, and what came of it: the logged signals,
// the warnings, and the error that ended the run.
#pragma once

#include "CsvWriter.h"
#include "ModelBuild.h"
#include "ModelDescription.h"

#include <korrin/model/kr_model.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hxrun {

// A host diagnostic item as the report shows it.
struct RunMessage {
    std::string identifier;
    std::string message;
    std::vector<std::string> blockPaths;   // "<model>/<block>"
    std::vector<std::string> places;       // where the file has those blocks: "blocks[2]"
};

struct RunFailure {
    std::string phase;                  // "compile", "link" or "simulation"
    std::vector<RunMessage> errors;     // every item of the diagnostic, at least one
    std::optional<double> time;         // the step's time, for an error while simulating
};

// What the summary shows of a logged signal; the rows themselves are not kept.
struct SignalSummary {
    LoggedSignal signal;
    std::vector<double> lastValues;     // of the last row
    double lastTime = 0.0;
    std::uint64_t rows = 0;
};

struct RunOutcome {
    std::optional<RunFailure> failure;   // none when the run reached the stop time
    bool interrupted = false;            // stopped by the interrupt flag before the stop time
    std::vector<RunMessage> warnings;
    std::vector<SignalSummary> signals;  // what was logged, also up to an error
    double endTime = 0.0;                // the last step's time
    double wallSeconds = 0.0;
};

// Told the simulation time now and then while the model runs.
using ProgressFcn = std::function<void(double time)>;

struct RunControls {
    ProgressFcn progress;                                 // may be empty
    CsvWriter* csv = nullptr;                             // gets every row; null: none written
    const volatile std::sig_atomic_t* interrupt = nullptr;   // the run stops once it is not 0
    // Gets every row of a signal as well, when it answers a sink for it (not owned); may be empty.
    std::function<KRLogSink*(const LoggedSignal&)> observe;
};

// Compiles, links and simulates the model from its start to its stop time, then terminates
// it (also after an error or an interrupt). Never throws a host error: it ends up in the
// outcome.
RunOutcome RunModel(KRModel& model, const ModelDescription& description,
                    const std::vector<LoggedSignal>& signals, const RunControls& controls);

}  // namespace hxrun
