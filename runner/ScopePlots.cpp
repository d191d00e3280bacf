/*
 * Answers the host functions that scopes call and draws their figures afterwards. The constructor
 * installs three functions that forward to members of this object. checkScope reads a block's
 * figure parameters and throws if there are problems; receive gathers points in scopes_ by block
 * path and marks a scope due when its last batch comes. WritePlots then walks that map, reads each
 * due figure from its block again and passes it with the points to DrawWithGnuplot. A bad call
 * raises an exception, whereas a failed drawing only adds a warning.
 */
#include "ScopePlots.h"

#include "RunReport.h"

#include <korrin/block/kr_block.h>
#include <korrin/diagnostics/kn_diagnostics.h>
#include <korrin/env/kn_host_env_defaults.h>
#include <korrin/env/kn_host_functions.h>
#include <korrin/env/zx.h>
#include <korrin/model/kr_model.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace hxrun {

namespace {

namespace fs = std::filesystem;

// Callers rely on this not returning: feature, for one, dereferences its optional name right after
// the check.
[[noreturn]] void Raise(const char* identifier, const std::string& message)
{
    knsvThrowIExceptionFromDiagnostic(knsvCreateDiagnosticFromIdAndMsg(identifier, message.c_str()),
                                      nullptr);
}

// The text of a char array; nothing for any other.
std::optional<std::string> TextOf(const zxArray* array)
{
    if (array == nullptr || !zxIsChar(array))
        return std::nullopt;
    // The string takes its own copy before the pointer hands the buffer to zxFree.
    const std::unique_ptr<char, decltype(&zxFree)> text(zxArrayToString(array), &zxFree);
    return text ? std::optional<std::string>(text.get()) : std::nullopt;
}

bool IsDoubleScalar(const zxArray* array)
{
    return array != nullptr && zxIsDouble(array) && !zxIsComplex(array) &&
           zxGetNumberOfElements(array) == 1;
}

void Append(std::vector<double>& to, const zxArray* column)
{
    // A column may have no data pointer, in which case nothing is added.
    const double* values = zxGetPr(column);
    if (values != nullptr)
        to.insert(to.end(), values, values + zxGetNumberOfElements(column));
}

}  // namespace

ScopePlots::ScopePlots(const KRModel& model, std::string folder)
    : model_(model), folder_(std::move(folder))
{
    using Function = void (ScopePlots::*)(int, zxArray*[], int, zxArray*[]);
    const std::pair<const char*, Function> functions[] = {
        {"feature", &ScopePlots::feature},
        {"hx_scope_support", &ScopePlots::checkScope},
        {"hx_scope", &ScopePlots::receive}};
    for (const auto& [name, function] : functions)
        knsvInstallFunction(name, [this, function](int numOutputs, zxArray* outputs[],
                                                   int numInputs, zxArray* inputs[]) {
            (this->*function)(numOutputs, outputs, numInputs, inputs);
        });
}

ScopePlots::~ScopePlots()
{
    // Removal comes before the defaults are put back; the other order would take away any default
    // just installed under one of these names.
    for (const char* name : {"feature", "hx_scope_support", "hx_scope"})
        knsvRemoveFunction(name);
    knInstallDefaultHostFunctions();
}

void ScopePlots::feature(int numOutputs, zxArray* outputs[], int numInputs, zxArray* inputs[])
{
    // The count is tested before inputs[0] is read. A wrong count leaves the name empty, so the
    // check below covers both cases.
    const std::optional<std::string> name = numInputs == 1 ? TextOf(inputs[0]) : std::nullopt;
    if (!name || numOutputs > 1)
        Raise("HxRunScope:InvalidCall", "feature takes one feature name and gives one result.");
    if (*name != "ShowFigureWindows")
        Raise("HxRunScope:UnknownFeature", "The runner has no feature '" + *name + "'.");
    // The result is written only when the caller asked for one, as outputs need not have a slot
    // otherwise.
    if (numOutputs == 1)
        outputs[0] = zxCreateDoubleScalar(1.0);
}

void ScopePlots::checkScope(int, zxArray*[], int numInputs, zxArray* inputs[])
{
    const std::optional<std::string> request = numInputs == 2 ? TextOf(inputs[0]) : std::nullopt;
    const std::optional<std::string> path = numInputs == 2 ? TextOf(inputs[1]) : std::nullopt;
    if (!request || *request != "ParamChkAndFigureUpdate" || !path)
        Raise("HxRunScope:InvalidCall",
              "hx_scope_support takes \"ParamChkAndFigureUpdate\" and a block path.");
    const KRRootBlock* block = findBlock(*path);
    if (block == nullptr)
        Raise("HxRunScope:UnknownBlock", "The model has no block '" + *path + "'.");
    std::vector<FigureProblem> problems;
    // The figure itself is dropped here; only the problems found on the way matter.
    ReadScopeFigure(*block, problems);
    if (problems.empty())
        return;
    // One diagnostic carries an item for each problem, so a single throw reports them together,
    // each tied to the block by its handle.
    auto diagnostic = std::make_shared<knsvDiagnostic>();
    for (const FigureProblem& problem : problems)
        diagnostic->items.push_back({"HxRunScope:InvalidParameter",
                                     "Parameter '" + problem.param + "' of scope '" + *path +
                                         "': " + problem.message + ".",
                                     {block->getHandle()}});
    throw knsvDiagnosticException(diagnostic);
}

void ScopePlots::receive(int numOutputs, zxArray* outputs[], int numInputs, zxArray* inputs[])
{
    // The count must be tested first, as it guards the subscripts after it. X and Y must match in
    // length because their points are paired by position.
    const bool columns = numInputs == 5 && inputs[0] != nullptr && zxIsDouble(inputs[0]) &&
                         inputs[2] != nullptr && zxIsDouble(inputs[2]) &&
                         zxGetNumberOfElements(inputs[0]) == zxGetNumberOfElements(inputs[2]);
    const std::optional<std::string> path = columns ? TextOf(inputs[4]) : std::nullopt;
    if (!path)
        Raise("HxRunScope:InvalidCall",
              "hx_scope takes X and Y columns of equal length, 0, a command and a block path.");
    // The first call for a path creates its entry. An entry that never becomes due is passed over
    // by WritePlots.
    Scope& scope = scopes_[*path];
    if (IsDoubleScalar(inputs[3])) {
        const double code = zxGetPr(inputs[3])[0];
        // Command 0 drops the earlier points and the due mark, then adds its own batch like the
        // others. Batches sent with 0, 1 and 3 therefore leave the points of all three and a due
        // figure.
        if (code == 0.0)
            scope = Scope{};
        else if (code != 1.0 && code != 2.0 && code != 3.0)
            Raise("HxRunScope:InvalidCall", "hx_scope has no command " + NumberText(code) + ".");
        Append(scope.points.x, inputs[0]);
        Append(scope.points.y, inputs[2]);
        // Once set, the mark survives later batches with 1 or 2; only command 0 clears it.
        scope.due = scope.due || code == 3.0;
    } else {
        const std::optional<std::string> text = TextOf(inputs[3]);
        // Both text commands are accepted without changing the points or the due mark.
        if (!text || (*text != "DesStart" && *text != "CloseFigure"))
            Raise("HxRunScope:InvalidCall", "hx_scope has no command '" + text.value_or("") + "'.");
    }
    // Each output asked for gets an empty matrix, so none is left unset.
    for (int i = 0; i < numOutputs; ++i)
        outputs[i] = zxCreateDoubleMatrix_730(0, 0, zxREAL);
}

const KRRootBlock* ScopePlots::findBlock(const std::string& path) const
{
    // A linear search that compares full paths. The pointer found belongs to the model and must
    // not be deleted.
    for (const KRBlock* block : model_.blocks())
        if (block->getFullPath() == path)
            return block;
    return nullptr;
}

std::vector<std::string> ScopePlots::WritePlots(std::vector<RunMessage>& warnings)
{
    std::vector<std::string> written;
    std::set<std::string> stems;
    // The map yields paths in sorted order, so the numbering of clashing file names below does not
    // depend on which scope sent points first.
    for (const auto& [path, scope] : scopes_) {
        if (!scope.due)
            continue;
        std::error_code ec;
        fs::create_directories(folder_, ec);  // a failure shows as files not written
        std::string stem = SafeFileStem(path);
        // Different paths can shorten to the same stem. The insertion fails while a stem is taken,
        // so a second "a" becomes "a-2" and a third "a-3" instead of overwriting the first files.
        for (int n = 2; !stems.insert(stem).second; ++n)
            stem = SafeFileStem(path) + "-" + std::to_string(n);
        const std::string png = (fs::path(folder_) / (stem + ".png")).string();
        const std::string svg = (fs::path(folder_) / (stem + ".svg")).string();
        std::vector<FigureProblem> ignored;  // checked when the model compiled
        const KRRootBlock* block = findBlock(path);
        // Without a block the points are still drawn, with the default figure.
        const ScopeFigure figure =
            block != nullptr ? ReadScopeFigure(*block, ignored) : ScopeFigure{};
        const std::optional<std::string> failure = DrawWithGnuplot(figure, scope.points, png, svg);
        if (failure) {
            warnings.push_back({"HxRunScope:PlotNotWritten",
                                "The plot files '" + png + "' and '" + svg +
                                    "' could not be written: " + *failure + ".",
                                {path},
                                {}});
            // After a failure neither file is listed as written, and the remaining scopes still
            // get their turn.
            continue;
        }
        written.push_back(png);
        written.push_back(svg);
    }
    return written;
}

}  // namespace hxrun
