// The runner as a whole, apart from its command line: read the model file (or the embedded
// default model), build, run, report.
#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace hxrun {

inline constexpr int kExitOk = 0;
inline constexpr int kExitRunFailed = 1;   // compile, link or simulation error
inline constexpr int kExitBadModel = 2;    // the model file (or the command line) is unusable

struct RunnerOptions {
    std::optional<std::string> modelPath;   // none: the embedded default model
    std::optional<std::string> library;     // overrides the model file's and the default
    std::optional<std::string> csvPath;     // where to write the logged signals
    std::optional<std::string> plotFolder;  // where to draw the signal scopes' figures
    std::optional<std::string> generateDir; // write the model's C program there instead of simulating
    bool runProgram = false;                // then compile and run it
    bool compareRuns = false;               // and compare its rows with a simulation's
    bool progressOnTerminal = false;        // the error stream is a terminal
};

// The summary goes to out, model-file errors and progress to err. Returns the exit status.
int RunRunner(const RunnerOptions& options, std::ostream& out, std::ostream& err);

// The model run when no file is given.
const char* DefaultModelText();

}  // namespace hxrun
