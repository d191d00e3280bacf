// hx_run: simulates a model file in the stand-in host and prints a summary.
#include "RunnerApp.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    CLI::App app("Simulates a model file (see runner/MODEL_FORMAT.md) in the stand-in host. "
                 "Without a file it runs an embedded example model.",
                 "hx_run");
    hxrun::RunnerOptions options;
    std::string modelPath, library, csvPath, plotFolder, generateDir;
    app.add_option("model", modelPath, "the model file (JSON)");
    app.add_option("--library", library, "the block library to load (a shared object)");
    app.add_option("--csv", csvPath, "write the logged signals to this CSV file");
    app.add_option("--plots", plotFolder,
                   "draw every signal scope's figure into this folder as <model>-<block>.png and .svg");
    CLI::Option* generate =
        app.add_option("--generate", generateDir, "write the model's C program into this folder instead of simulating");
    CLI::Option* run = app.add_flag("--run", options.runProgram,
                                    "compile the generated program with the system C compiler and run it")
                           ->needs(generate);
    app.add_flag("--compare", options.compareRuns,
                 "compare the program's logged rows with a host simulation's: \"identical\" or the first "
                 "row that differs (exit status 1)")
        ->needs(run);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e);
        return status == 0 ? hxrun::kExitOk : hxrun::kExitBadModel;
    }

    if (!modelPath.empty())
        options.modelPath = modelPath;
    if (!library.empty())
        options.library = library;
    if (!csvPath.empty())
        options.csvPath = csvPath;
    if (!plotFolder.empty())
        options.plotFolder = plotFolder;
    if (!generateDir.empty())
        options.generateDir = generateDir;
    options.progressOnTerminal = isatty(fileno(stderr)) != 0;
    try {
        return hxrun::RunRunner(options, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "hx_run: " << e.what() << "\n";
        return hxrun::kExitRunFailed;
    }
}
