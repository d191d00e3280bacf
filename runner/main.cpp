// hx_run: simulates a model file in the stand-in host and prints a summary.
#include "RunnerApp.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t interrupted = 0;

// The run stops at its next step; a second interrupt ends the program at once, as it would have
// without the runner's handler.
void OnInterrupt(int)
{
    interrupted = 1;
    std::signal(SIGINT, SIG_DFL);
}

// An empty value (an unset variable in a script, say) would otherwise read as no option at all:
// a stop time or a CSV file silently left out.
const CLI::Validator NotEmpty(
    [](const std::string& text) { return text.empty() ? std::string("must not be empty") : std::string(); },
    "", "NotEmpty");

// Every option of the command line, in one place: a new one is a line here and a field of
// RunnerOptions.
void AddOptions(CLI::App& app, hxrun::RunnerOptions& options)
{
    app.add_option("model", options.modelPath, "the model file (JSON; see runner/MODEL_FORMAT.md)")->check(NotEmpty);
    app.add_option("--library", options.library, "the block library to load (a shared object)")->check(NotEmpty);
    app.add_option("--csv", options.csvPath, "write the logged signals to this CSV file")->check(NotEmpty);
    app.add_option("--plots", options.plotFolder,
                   "draw every signal scope's figure into this folder as <model>-<block>.png and .svg")
        ->check(NotEmpty);
    CLI::Option* generate =
        app.add_option("--generate", options.generateDir, "write the model's C program into this folder instead of simulating")
            ->check(NotEmpty);
    CLI::Option* run = app.add_flag("--run", options.runProgram,
                                    "compile the generated program with the system C compiler and run it")
                           ->needs(generate);
    app.add_flag("--compare", options.compareRuns,
                 "compare the program's logged rows with a host simulation's: \"identical\" or the first "
                 "row that differs (exit status 1)")
        ->needs(run);
    app.add_option("--stop", options.stopTime, "simulate up to this time instead of the model's stop time")
        ->check(NotEmpty);
    app.add_option("--set", options.settings,
                   "set a dialog parameter before the run: Block.Parameter=text (repeatable)")
        ->allow_extra_args(false);
    app.add_flag("--quiet,-q", options.quiet, "print only errors");
    app.add_flag("--list", options.listTypes, "list every block type with its display name, then exit");
    app.add_option("--describe", options.describeType,
                   "print a block type's dialog parameters and ports, then exit");
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app("Simulates a model file in the stand-in host and prints a summary. Without a file it "
                 "runs an embedded example model. Ctrl-C stops the run at the current time, with the "
                 "summary and the CSV rows up to there.",
                 "hx_run");
    hxrun::RunnerOptions options;
    AddOptions(app, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e);
        return status == 0 ? hxrun::kExitOk : hxrun::kExitBadModel;
    }

    options.progressOnTerminal = isatty(fileno(stderr)) != 0;
    options.interrupt = &interrupted;
    std::signal(SIGINT, OnInterrupt);
    try {
        return hxrun::RunRunner(options, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "hx_run: " << e.what() << "\n";
        return hxrun::kExitRunFailed;
    }
}
