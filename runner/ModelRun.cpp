#include "ModelRun.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <chrono>
#include <exception>
#include <new>

namespace hxrun {

namespace {

// The run goes in this many parts so that progress can be shown between them; the same
// parts on a terminal or not, so that what is shown never changes what is simulated.
constexpr int kRunParts = 100;

// The block's place, or its parameter's when the message quotes the name of one the file sets.
std::string PlaceInBlock(const BlockSpec& block, const std::string& message)
{
    for (const ParamSpec& param : block.params)
        if (message.find("'" + param.name + "'") != std::string::npos)
            return param.place;
    return block.place;
}

RunMessage ToRunMessage(const knsvDiagnosticItem& item, const KRModel& model,
                        const ModelDescription& description)
{
    RunMessage m{item.identifier, item.message, {}, {}};
    for (knBlockHandle handle : item.blocks) {
        const std::string path = model.blockPath(handle);
        if (path.empty())
            continue;
        m.blockPaths.push_back(path);
        for (const BlockSpec& block : description.blocks)
            if (BlockPathOf(model, block.name) == path)
                m.places.push_back(PlaceInBlock(block, item.message));
    }
    return m;
}

class Runner {
public:
    Runner(KRModel& model, const ModelDescription& description, RunOutcome& outcome)
        : model_(model), description_(description), outcome_(outcome)
    {
    }

    // Runs one phase; false when it raised. Only the first failure is kept: later ones
    // (terminating after an error, say) follow from it.
    template <class Step>
    bool phase(const char* name, Step&& step)
    {
        try {
            step();
            return true;
        } catch (const knsvDiagnosticException& e) {
            std::vector<RunMessage> errors;
            for (const knsvDiagnosticItem& item : e.diagnostic().items)
                errors.push_back(ToRunMessage(item, model_, description_));
            if (errors.empty())
                errors.push_back({e.identifier(), e.message(), {}, {}});
            fail(name, std::move(errors));
        } catch (const std::bad_alloc&) {
            fail(name, {{"", "out of memory", {}, {}}});
        } catch (const std::exception& e) {
            fail(name, {{"", e.what(), {}, {}}});
        }
        return false;
    }

private:
    void fail(const char* phaseName, std::vector<RunMessage> errors)
    {
        if (outcome_.failure)
            return;
        RunFailure failure{phaseName, std::move(errors), std::nullopt};
        if (std::string(phaseName) == "simulation")
            failure.time = model_.currentTime();
        outcome_.failure = std::move(failure);
    }

    KRModel& model_;
    const ModelDescription& description_;
    RunOutcome& outcome_;
};

}  // namespace

RunOutcome RunModel(KRModel& model, const ModelDescription& description,
                    const std::vector<LoggedSignal>& signals, const ProgressFcn& progress)
{
    RunOutcome outcome;
    const auto wallStart = std::chrono::steady_clock::now();
    knsvClearReportedWarnings();
    Runner runner(model, description, outcome);

    runner.phase("compile", [&] { model.compile(); }) &&
                     runner.phase("link", [&] { model.link(); }) &&
                     runner.phase("simulation", [&] {
                         const double start = model.startTime(), stop = model.stopTime();
                         // A part runs at least one step, so the run may end before the last.
                         for (int part = 1; part < kRunParts && stop > start && !model.isTerminated(); ++part) {
                             model.runUntil(start + (stop - start) * part / kRunParts);
                             if (progress)
                                 progress(model.currentTime());
                         }
                         if (!model.isTerminated())
                             model.simulate();
                     });
    if (model.isLinked()) {
        outcome.endTime = model.currentTime();
        for (const LoggedSignal& signal : signals)
            runner.phase("simulation", [&] {
                outcome.signals.push_back({signal, model.loggedRows(signal.loggerName)});
            });
    }
    runner.phase("simulation", [&] { model.terminate(); });

    for (const knsvDiagnosticItem& item : knsvReportedWarnings())
        outcome.warnings.push_back(ToRunMessage(item, model, description));
    knsvClearReportedWarnings();
    outcome.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return outcome;
}

}  // namespace hxrun
