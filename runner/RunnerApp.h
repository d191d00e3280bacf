// The runner as a whole, apart from its command line: read the model file (or the embedded
// default model), apply the command line's settings, build, run, report; or describe the
// block types instead.
#pragma once

#include <csignal>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace hxrun {

inline constexpr int kExitOk = 0;
inline constexpr int kExitRunFailed = 1;     // compile, link or simulation error
inline constexpr int kExitBadModel = 2;      // the model file (or the command line) is unusable
inline constexpr int kExitInterrupted = 130;  // stopped by an interrupt, as a shell reports SIGINT

struct RunnerOptions {
    std::optional<std::string> modelPath;   // none: the embedded default model
    std::optional<std::string> library;     // overrides the model file's and the default
    std::optional<std::string> csvPath;     // where to write the logged signals
    std::optional<double> stopTime;         // overrides the model file's
    std::vector<std::string> settings;      // "Block.Parameter=text", applied in order
    bool quiet = false;                     // only errors are printed
    bool listTypes = false;                 // list the block types instead of running
    std::optional<std::string> describeType;   // describe this block type instead of running
    std::optional<std::string> plotFolder;  // where to draw the signal scopes' figures
    std::optional<std::string> generateDir; // write the model's C program there instead of simulating
    bool runProgram = false;                // then compile and run it
    bool compareRuns = false;               // and compare its rows with a simulation's
    bool progressOnTerminal = false;        // the error stream is a terminal
    // The run stops at the current step once it is not 0 (a SIGINT handler sets it).
    const volatile std::sig_atomic_t* interrupt = nullptr;
};

// The summary goes to out; errors, model-file errors and progress to err. Returns the exit
// status.
int RunRunner(const RunnerOptions& options, std::ostream& out, std::ostream& err);

// The model run when no file is given.
const char* DefaultModelText();

}  // namespace hxrun
