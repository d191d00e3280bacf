/*
 * Takes parsed options through to an exit status. The description is parsed, changed by the
 * command line, and only then used to choose the library and build the model; problems up to there
 * arrive as ModelFileError and end in kExitBadModel. After that the path splits: either the C
 * program is generated, and optionally run and compared with a simulation, or the model is
 * simulated with progress, plots and CSV. Listing or describing block types leaves before any of
 * this.
 */
#include "RunnerApp.h"

#include "BlockReference.h"
#include "CsvWriter.h"
#include "ModelBuild.h"
#include "GeneratedRun.h"
#include "ModelFile.h"
#include "ModelGenerate.h"
#include "ModelRun.h"
#include "RunReport.h"
#include "ScopePlots.h"
#include "TextForms.h"

#include <korrin/model/kr_model.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace hxrun {

namespace {

// The whole file, or a ModelFileError for one that cannot be read.
std::string ReadFile(const std::string& path)
{
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined falls through to the
    // open below, which reports it.
    if (std::filesystem::is_directory(path, ec))
        throw ModelFileError("", "is a folder, not a model file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ModelFileError("", "cannot be read");
    std::ostringstream text;
    // For an empty file this sets the fail bit of text, not of in, so the parser gets an empty
    // string to judge.
    text << in.rdbuf();
    if (in.bad())
        throw ModelFileError("", "cannot be read");
    return text.str();
}

// "--set Block.Parameter=text": the block name is everything before the last '.' ahead of
// the first '=', so that block names may hold dots.
void ApplySetting(const std::string& setting, ModelDescription& description)
{
    const std::string place = "--set " + setting;
    const std::size_t equals = setting.find('=');
    // Searching backwards from the '=' ignores dots in the value: "Motor.Left.Gain=0.5" gives
    // block "Motor.Left", parameter "Gain" and text "0.5".
    const std::size_t dot = equals == std::string::npos ? std::string::npos : setting.rfind('.', equals);
    // Also refuses an empty block or parameter name; an empty text after the '=' is let through.
    if (dot == std::string::npos || dot == 0 || dot + 1 == equals)
        throw ModelFileError(place, "expected Block.Parameter=text");
    const std::string blockName = setting.substr(0, dot);
    const std::string paramName = setting.substr(dot + 1, equals - dot - 1);
    BlockSpec* block = description.findBlock(blockName);
    if (!block)
        throw ModelFileError(place, "the model has no block named \"" + blockName + "\"");
    // The setting itself serves as the parameter's place, so a later error about it points to the
    // command line and not to the file.
    ParamSpec param{paramName, setting.substr(equals + 1), place};
    for (ParamSpec& given : block->params)
        if (given.name == paramName) {
            // Replaced where it stands, so the parameter is not given twice; of two settings for
            // one parameter the later wins.
            given = std::move(param);
            return;
        }
    block->params.push_back(std::move(param));
}

void ApplyCommandLine(const RunnerOptions& options, ModelDescription& description)
{
    if (options.stopTime) {
        // Written as a negated >= so that NaN is refused too; a stop time equal to the start is
        // allowed.
        if (!(*options.stopTime >= description.startTime) || !std::isfinite(*options.stopTime))
            throw ModelFileError("--stop", "must be a finite time, not before the start time " +
                                               NumberText(description.startTime));
        description.stopTime = *options.stopTime;
    }
    for (const std::string& setting : options.settings)
        ApplySetting(setting, description);
}

// Either lists or describes the block types; the exit status.
int ShowBlockTypes(const RunnerOptions& options, std::ostream& out, std::ostream& err)
{
    BlockTypes types;
    try {
        const LibraryChoice library = ChooseLibrary(options.library, ModelDescription{}, "");
        // Describing a type the table already holds loads no library; a listing always does, to
        // include the library's types.
        if (options.listTypes || !types.table().find(*options.describeType))
            types.load(library.path);
        if (options.listTypes)
            ListBlockTypes(out, types.table());
        else
            DescribeBlockType(out, types.table(), *options.describeType);
    } catch (const ModelFileError& e) {
        err << "hx_run: " << VisibleText(e.text()) << "\n";
        return kExitBadModel;
    }
    return kExitOk;
}

// A stream that shows nothing, for what --quiet leaves out.
class NullStream : public std::ostream {
public:
    // Without a buffer the stream is in the bad state from the start, so insertions are dropped.
    NullStream() : std::ostream(nullptr) {}
};

}  // namespace

int RunRunner(const RunnerOptions& options, std::ostream& out, std::ostream& err)
{
    if (options.listTypes || options.describeType)
        return ShowBlockTypes(options, out, err);

    NullStream quietStream;
    std::ostream& shown = options.quiet ? quietStream : out;
    const std::string fileLabel = options.modelPath ? *options.modelPath : "(default model)";
    ModelDescription description;
    // Declared ahead of the model, which is built from its table, so that the model is destroyed
    // first.
    BlockTypes types;
    std::unique_ptr<KRModel> model;
    std::vector<LoggedSignal> signals;
    std::ofstream csvFile;
    std::string libraryPath;
    try {
        const std::string folder =
            options.modelPath ? std::filesystem::path(*options.modelPath).parent_path().string() : "";
        const std::string defaultName =
            options.modelPath ? std::filesystem::path(*options.modelPath).stem().string() : "default";
        description = ParseModelFile(options.modelPath ? ReadFile(*options.modelPath) : DefaultModelText(),
                                     defaultName.empty() ? "model" : defaultName);
        // Has to come before the library choice and BuildModel, which both read the changed
        // description.
        ApplyCommandLine(options, description);
        const LibraryChoice library = ChooseLibrary(options.library, description, folder);
        types.require(description, library.path, library.place);
        libraryPath = library.path;
        model = std::make_unique<KRModel>(types.table(), description.name);
        signals = BuildModel(description, *model);
    } catch (const ModelFileError& e) {
        err << VisibleText(fileLabel) << ": " << VisibleText(e.text()) << "\n";
        return kExitBadModel;
    }
    // Refused before the run, so that a long run is never lost to a path that cannot be written.
    std::unique_ptr<CsvWriter> csv;
    if (options.csvPath) {
        csvFile.open(*options.csvPath, std::ios::binary | std::ios::trunc);
        if (!csvFile) {
            err << VisibleText(*options.csvPath) << ": cannot write the CSV file\n";
            return kExitBadModel;
        }
        csv = std::make_unique<CsvWriter>(csvFile);
    }

    if (options.generateDir) {
        const int generated = GenerateProgram(*model, *options.generateDir, out, err);
        // A failed generation ends here even when a run was asked for, so no stale program in the
        // folder is compiled.
        if (generated != kExitOk || !options.runProgram)
            return generated;
        if (!CompileProgram(*options.generateDir, libraryPath, err))
            return kExitRunFailed;
        const std::optional<knProgramOutput> program = RunProgram(*options.generateDir, err);
        if (!program)
            return kExitRunFailed;
        if (!options.compareRuns)
            return kExitOk;
        RunComparison comparison(*program);
        RunControls controls;
        // RunModel asks this once per logged signal and does not own the sinks, so comparison has
        // to outlive the run.
        controls.observe = [&](const LoggedSignal& signal) { return comparison.observe(signal); };
        const RunOutcome simulated = RunModel(*model, description, signals, controls);
        // Rows that stop at an error are not compared; the summary explains the failure instead.
        if (simulated.failure) {
            PrintSummary(out, err, simulated);
            return kExitRunFailed;
        }
        return comparison.report(out) ? kExitOk : kExitRunFailed;
    }

    PrintHeader(shown, description);
    std::optional<ScopePlots> plots;
    // Set up before RunModel, which compiles and links the model.
    if (options.plotFolder)
        plots.emplace(*model, *options.plotFolder);
    RunOutcome outcome;
    {
        // The enclosing block ends the progress line's life right after the run, so its destructor
        // clears the line before the summary is printed.
        ProgressLine progress(err, options.progressOnTerminal && !options.quiet, description.startTime,
                              description.stopTime);
        outcome = RunModel(*model, description, signals,
                           {[&](double t) { progress.update(t); }, csv.get(), options.interrupt, {}});
    }
    // Goes before PrintSummary because it is handed the warnings that the summary prints.
    const std::vector<std::string> plotFiles =
        plots ? plots->WritePlots(outcome.warnings) : std::vector<std::string>{};
    PrintSummary(shown, err, outcome);
    if (!plotFiles.empty()) {
        shown << "\nPlots written:\n";
        for (const std::string& file : plotFiles)
            shown << "  " << VisibleText(file) << "\n";
    }

    if (options.csvPath) {
        // The order matters: buffered rows may fail to reach the disk only at the flush or close,
        // so the stream is tested after both. A failure here decides the exit status even if the
        // run was interrupted.
        csv->flush();
        csvFile.close();
        if (!csvFile) {
            err << VisibleText(*options.csvPath) << ": cannot write the CSV file\n";
            return kExitRunFailed;
        }
        shown << "\nLogged signals written to " << VisibleText(*options.csvPath) << "\n";
    }
    // An interrupted run whose termination then raises has both marks set; the error takes
    // precedence.
    if (outcome.failure)
        return kExitRunFailed;
    return outcome.interrupted ? kExitInterrupted : kExitOk;
}

}  // namespace hxrun
