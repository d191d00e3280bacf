/*
 * Turns a checked model description into a host model and chooses and loads the block types it
 * needs. BuildModel works in a fixed order: times, blocks with their dialog texts, signal lines,
 * entity lines, then loggers, since lines name blocks that must already exist. Building steps run
 * through AtPlace, which ties a host error to the part of the file being handled. LayOutPorts runs
 * as soon as a block has its texts, and its result decides whether RefuseHiddenPort judges the
 * lines at that block.
 */
#include "ModelBuild.h"

#include <korrin/block/kr_block.h>
#include <korrin/diagnostics/kn_diagnostics.h>
#include <korrin/env/kn_host_env_defaults.h>
#include <korrin/model/kr_model.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace hxrun {

namespace {

std::string DescribeHostError(const knsvDiagnosticException& e)
{
    return e.identifier().empty() ? e.message() : e.message() + " (" + e.identifier() + ")";
}

// Runs one building step; a host error in it is reported at place, after what (may be empty)
// says which part of it the step was.
void AtPlace(const std::string& place, const std::string& what, const std::function<void()>& step)
{
    // With what as `from "A:1" to "B:2"` and a host message "bad", the reported text is `from
    // "A:1" to "B:2": bad`.
    const std::string prefix = what.empty() ? "" : what + ": ";
    try {
        step();
    } catch (const knsvDiagnosticException& e) {
        throw ModelFileError(place, prefix + DescribeHostError(e));
    } catch (const std::bad_alloc&) {
        throw ModelFileError(place, prefix + "out of memory");
    } catch (const ModelFileError&) {
        // ModelFileError is itself a std::exception, so without this clause the next one would
        // catch it and replace its own place with the outer one.
        throw;
    } catch (const std::exception& e) {
        throw ModelFileError(place, prefix + e.what());
    }
}

// The host numbers ports from 0 in its messages; the file's own text of the ports goes first.
std::string LineText(const PortRef& from, const PortRef& to)
{
    return "from \"" + from.text + "\" to \"" + to.text + "\"";
}

// A name no block of the file has, for a block the runner adds for a logged signal.
std::string AddedBlockName(const ModelDescription& description, const std::string& base)
{
    // If the file already has a block "log[0]", the result is "log[0]'", then "log[0]''" and so
    // on. Only the file's names are looked at; the runner's own additions stay apart because each
    // has a different base.
    std::string name = base;
    while (description.findBlock(name))
        name += "'";
    return name;
}

// Without a line the port would read or send nothing; with a hidden port the block would not
// know of the line. A block that refused its texts shows only its default ports: compiling
// reports the texts, which is what is wrong.
void RefuseHiddenPort(const KRBlock& block, const PortRef& port, bool input,
                      const std::set<std::string>& refusedTexts)
{
    if (refusedTexts.count(port.block))
        return;
    const bool shown = input ? block.isLogicalInpPortShown(port.port) : block.isLogicalOutPortShown(port.port);
    if (!shown)
        throw ModelFileError(port.place, "\"" + port.text + "\" is a hidden " + (input ? "input" : "output") +
                                             " port: the block's settings do not show it (hx_run --describe " +
                                             block.getTypeName() + " says when it is shown)");
}

bool IsDiscreteEventBlock(const KRBlock& block)
{
    // The domain name may be null, and is tested before a std::string is made of it.
    const char* domain = block.GetDomainName();
    return dynamic_cast<const DomainBlock*>(&block) && domain && std::string(domain) == kDiscreteEventDomain;
}

}  // namespace

LibraryChoice ChooseLibrary(const std::optional<std::string>& commandLine,
                            const ModelDescription& model, const std::string& modelFolder)
{
    // The place stays empty for choices made outside the model file, as there is no part of it to
    // point to.
    if (commandLine)
        return {*commandLine, ""};
    if (model.library) {
        const std::filesystem::path path(*model.library);
        // With model folder "models", the library "lib/blocks" is looked for in "models"; with an
        // empty folder it stays relative to the working directory.
        return {path.is_absolute() || modelFolder.empty() ? path.string()
                                                          : (std::filesystem::path(modelFolder) / path).string(),
                "library"};
    }
    // A variable that is set but empty counts as not set.
    if (const char* fromEnvironment = std::getenv("HX_BLOCK_LIBRARY"); fromEnvironment && *fromEnvironment)
        return {fromEnvironment, ""};
    return {HX_RUNNER_DEFAULT_LIBRARY, ""};
}

BlockTypes::BlockTypes()
{
    knInstallDefaultHostFunctions();
    knAddHostBlockPrototypes(table_);
}

void BlockTypes::require(const ModelDescription& model, const std::string& libraryPath,
                         const std::string& libraryPlace)
{
    // Gives the first block whose type the table lacks. It is asked again after loading, because
    // the library may have supplied the type.
    auto unknownType = [&]() -> const BlockSpec* {
        for (const BlockSpec& block : model.blocks)
            if (!table_.find(block.type))
                return &block;
        return nullptr;
    };
    if (unknownType())
        load(libraryPath, libraryPlace);
    if (const BlockSpec* block = unknownType()) {
        std::string known;
        for (const std::string& name : table_.typeNames())
            known += (known.empty() ? "" : ", ") + name;
        throw ModelFileError(block->place + ".type",
                             "unknown block type \"" + block->type + "\" (known: " + known + ")");
    }
}

void BlockTypes::load(const std::string& libraryPath, const std::string& libraryPlace)
{
    // The flag does not remember the path: after one successful load, a call with another path
    // changes nothing.
    if (libraryLoaded_)
        return;
    AtPlace(libraryPlace, "", [&] {
        const KRBlockLibrary library(libraryPath);
        library.addPrototypesTo(table_);
    });
    // Reached only when the load succeeded; after a failure the flag stays false and a later call
    // tries again.
    libraryLoaded_ = true;
}

bool LayOutPorts(KRBlock& block)
{
    // The dialog texts are evaluated before they are checked and stored, and the ports are laid
    // out last from the result. A std::exception in one step skips the rest and becomes false, so
    // BuildModel can go on to the other blocks.
    try {
        block.EvalDlgPrms(0);
        block.CheckPrmsAndCreateDlgPrmCache(0);
        block.UpdateStoredPrmValues();
        block.InitOrCheckPreCompileData();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string BlockPathOf(const KRModel& model, const std::string& blockName)
{
    return model.name() + "/" + blockName;
}

std::vector<LoggedSignal> BuildModel(const ModelDescription& description, KRModel& model)
{
    // Both times go to the host in one call, so an error about either is reported at "stop".
    AtPlace("stop", "", [&] { model.setTimes(description.startTime, description.stopTime); });
    std::set<std::string> refusedTexts;   // blocks whose dialog texts fail their checks
    for (const BlockSpec& block : description.blocks) {
        AtPlace(block.place, "", [&] { model.addBlock(block.type, block.name); });
        for (const ParamSpec& param : block.params)
            AtPlace(param.place, "", [&] { model.setParam(block.name, param.name, param.text); });
        // Has to come after the block's last parameter and before the lines, whose checks ask
        // which ports the settings show.
        if (!LayOutPorts(model.block(block.name)))
            refusedTexts.insert(block.name);
    }
    for (const LineSpec& line : description.signalLines)
        for (const PortRef& to : line.to) {
            // A line with one destination is reported as a whole, such as "signalLines[0]"; with
            // several, the destination at fault is named, such as "signalLines[0].to[1]".
            AtPlace(line.to.size() > 1 ? to.place : line.place, LineText(line.from, to), [&] {
                model.addSignalLine(line.from.block, line.from.port, to.block, to.port);
            });
            RefuseHiddenPort(model.block(line.from.block), line.from, false, refusedTexts);
            RefuseHiddenPort(model.block(to.block), to, true, refusedTexts);
        }
    for (const LineSpec& line : description.entityLines)
        AtPlace(line.place, LineText(line.from, line.to.front()), [&] {
            // The reader puts exactly one destination into an entity line, so front() exists.
            model.addEntityLine(line.from.block, line.from.port, line.to.front().block, line.to.front().port);
        });

    std::vector<LoggedSignal> signals;
    for (std::size_t i = 0; i < description.logs.size(); ++i) {
        const LogSpec& log = description.logs[i];
        const std::string base = "log[" + std::to_string(i) + "]";
        LoggedSignal signal{log.label, AddedBlockName(description, base), log.place};
        AtPlace(log.place, "\"" + log.signal.text + "\"", [&] {
            model.addBlock(kLoggerType, signal.loggerName);
            // A discrete-event output is wired block, gateway, logger; another output goes
            // straight to the logger. The signal is captured by reference, so the gateway name set
            // here is still there when it is pushed below.
            if (IsDiscreteEventBlock(model.block(log.signal.block))) {
                signal.gatewayName = AddedBlockName(description, base + " gateway");
                model.addBlock(kDiscreteEventOutputGateway, signal.gatewayName);
                model.addSignalLine(log.signal.block, log.signal.port, signal.gatewayName, 0);
                model.addSignalLine(signal.gatewayName, 0, signal.loggerName, 0);
            } else {
                model.addSignalLine(log.signal.block, log.signal.port, signal.loggerName, 0);
            }
        });
        RefuseHiddenPort(model.block(log.signal.block), log.signal, false, refusedTexts);
        signals.push_back(std::move(signal));
    }
    // Loggers placed by the file need no new blocks or lines. Their name serves as label too,
    // which is why the reader refuses a logged signal with the same label.
    for (const BlockSpec& block : description.blocks)
        if (block.type == kLoggerType)
            signals.push_back({block.name, block.name, block.place});
    return signals;
}

}  // namespace hxrun
