// Compiling, linking and simulating a built model, and what came of it: the logged signals,
// the warnings, and the error that ended the run.
#pragma once

#include "ModelBuild.h"
#include "ModelDescription.h"

#include <korrin/model/kr_model.h>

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

struct SignalRecord {
    LoggedSignal signal;
    std::vector<KRLoggedRow> rows;
};

struct RunOutcome {
    std::optional<RunFailure> failure;   // none when the run reached the stop time
    std::vector<RunMessage> warnings;
    std::vector<SignalRecord> signals;   // what was logged, also up to an error
    double endTime = 0.0;                // the last step's time
    double wallSeconds = 0.0;
};

// Told the simulation time now and then while the model runs.
using ProgressFcn = std::function<void(double time)>;

// Compiles, links and simulates the model from its start to its stop time, then terminates
// it (also after an error). Never throws a host error: it ends up in the outcome.
RunOutcome RunModel(KRModel& model, const ModelDescription& description,
                    const std::vector<LoggedSignal>& signals, const ProgressFcn& progress);

}  // namespace hxrun
