#include "RunnerApp.h"

#include "ModelBuild.h"
#include "GeneratedRun.h"
#include "ModelFile.h"
#include "ModelGenerate.h"
#include "ModelRun.h"
#include "RunReport.h"
#include "ScopePlots.h"

#include <korrin/model/kr_model.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace hxrun {

namespace {

// The whole file, or a ModelFileError for one that cannot be read.
std::string ReadFile(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw ModelFileError("", "is a folder, not a model file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ModelFileError("", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw ModelFileError("", "cannot be read");
    return text.str();
}

}  // namespace

int RunRunner(const RunnerOptions& options, std::ostream& out, std::ostream& err)
{
    const std::string fileLabel = options.modelPath ? *options.modelPath : "(default model)";
    ModelDescription description;
    BlockTypes types;
    std::unique_ptr<KRModel> model;
    std::vector<LoggedSignal> signals;
    std::string libraryPath;
    try {
        const std::string folder =
            options.modelPath ? std::filesystem::path(*options.modelPath).parent_path().string() : "";
        const std::string defaultName =
            options.modelPath ? std::filesystem::path(*options.modelPath).stem().string() : "default";
        description = ParseModelFile(options.modelPath ? ReadFile(*options.modelPath) : DefaultModelText(),
                                     defaultName.empty() ? "model" : defaultName);
        const LibraryChoice library = ChooseLibrary(options.library, description, folder);
        types.require(description, library.path, library.place);
        libraryPath = library.path;
        model = std::make_unique<KRModel>(types.table(), description.name);
        signals = BuildModel(description, *model);
    } catch (const ModelFileError& e) {
        err << fileLabel << ": " << e.what() << "\n";
        return kExitBadModel;
    }

    if (options.generateDir) {
        const int generated = GenerateProgram(*model, *options.generateDir, out, err);
        if (generated != kExitOk || !options.runProgram)
            return generated;
        if (!CompileProgram(*options.generateDir, libraryPath, err))
            return kExitRunFailed;
        const std::optional<knProgramOutput> program = RunProgram(*options.generateDir, err);
        if (!program)
            return kExitRunFailed;
        if (!options.compareRuns)
            return kExitOk;
        const RunOutcome simulated = RunModel(*model, description, signals, [](double) {});
        if (simulated.failure) {
            PrintSummary(out, description, simulated);
            return kExitRunFailed;
        }
        return CompareRuns(simulated.signals, *program, out) ? kExitOk : kExitRunFailed;
    }

    std::optional<ScopePlots> plots;
    if (options.plotFolder)
        plots.emplace(*model, *options.plotFolder);
    RunOutcome outcome;
    {
        ProgressLine progress(err, options.progressOnTerminal, description.startTime, description.stopTime);
        outcome = RunModel(*model, description, signals, [&](double t) { progress.update(t); });
    }
    const std::vector<std::string> plotFiles =
        plots ? plots->WritePlots(outcome.warnings) : std::vector<std::string>{};
    PrintSummary(out, description, outcome);
    if (!plotFiles.empty()) {
        out << "\nPlots written:\n";
        for (const std::string& file : plotFiles)
            out << "  " << file << "\n";
    }

    if (options.csvPath) {
        std::ofstream csv(*options.csvPath, std::ios::binary);
        if (csv)
            WriteCsv(csv, outcome.signals);
        csv.close();
        if (!csv) {
            err << *options.csvPath << ": cannot write the CSV file\n";
            return kExitRunFailed;
        }
        out << "\nLogged signals written to " << *options.csvPath << "\n";
    }
    return outcome.failure ? kExitRunFailed : kExitOk;
}

}  // namespace hxrun
