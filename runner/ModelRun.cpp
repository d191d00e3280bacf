#include "ModelRun.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <algorithm>
#include <chrono>
#include <memory>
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

// Where the file has the blocks an item names: their own places, or the logged signal's for
// the blocks the runner placed for it.
RunMessage ToRunMessage(const knsvDiagnosticItem& item, const KRModel& model,
                        const ModelDescription& description, const std::vector<LoggedSignal>& signals)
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
        for (const LoggedSignal& signal : signals)
            if ((!description.findBlock(signal.loggerName) && BlockPathOf(model, signal.loggerName) == path) ||
                (!signal.gatewayName.empty() && BlockPathOf(model, signal.gatewayName) == path))
                m.places.push_back(signal.place);
    }
    return m;
}

// Keeps what the summary shows of one signal and hands each row on to the CSV file.
class SignalRecorder : public KRLogSink {
public:
    SignalRecorder(SignalSummary& summary, CsvWriter* csv, KRLogSink* observer)
        : summary_(summary), csv_(csv), observer_(observer), csvSignal_(csv ? csv->signal(summary.signal.label) : -1)
    {
    }

    // Once per logged row (bench/runner_rates.sh): no allocation once the last row's vector
    // has its size.
    void row(double time, const double* values, int count) override
    {
        if (summary_.lastValues.size() != static_cast<std::size_t>(count))
            summary_.lastValues.resize(static_cast<std::size_t>(count));
        std::copy_n(values, count, summary_.lastValues.data());
        summary_.lastTime = time;
        ++summary_.rows;
        if (csv_)
            csv_->row(csvSignal_, time, values, count);
        if (observer_)
            observer_->row(time, values, count);
    }

private:
    SignalSummary& summary_;
    CsvWriter* csv_;      // null: no CSV
    KRLogSink* observer_; // null: none; not owned
    int csvSignal_;       // the signal's number in the CSV writer
};

class Runner {
public:
    Runner(KRModel& model, const ModelDescription& description, const std::vector<LoggedSignal>& signals,
           RunOutcome& outcome)
        : model_(model), description_(description), signals_(signals), outcome_(outcome)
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
                errors.push_back(ToRunMessage(item, model_, description_, signals_));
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
    const std::vector<LoggedSignal>& signals_;
    RunOutcome& outcome_;
};

}  // namespace

RunOutcome RunModel(KRModel& model, const ModelDescription& description,
                    const std::vector<LoggedSignal>& signals, const RunControls& controls)
{
    RunOutcome outcome;
    const auto wallStart = std::chrono::steady_clock::now();
    knsvClearReportedWarnings();
    Runner runner(model, description, signals, outcome);

    // The summaries stay where they are: the recorders point into them.
    for (const LoggedSignal& signal : signals)
        outcome.signals.push_back({signal, {}, 0.0, 0});
    std::vector<std::unique_ptr<SignalRecorder>> recorders;
    const auto logToRecorders = [&] {
        int width = 1;
        for (SignalSummary& summary : outcome.signals) {
            recorders.push_back(std::make_unique<SignalRecorder>(
                summary, controls.csv, controls.observe ? controls.observe(summary.signal) : nullptr));
            model.setLogSink(summary.signal.loggerName, recorders.back().get());
            width = std::max(width, model.loggedWidth(summary.signal.loggerName));
        }
        if (controls.csv)
            controls.csv->header(width);
    };
    const auto interrupted = [&] { return controls.interrupt && *controls.interrupt; };
    model.setInterruptFlag(controls.interrupt);

    runner.phase("compile", [&] { model.compile(); }) && runner.phase("link", [&] {
        logToRecorders();
        model.link();
    }) && runner.phase("simulation", [&] {
        const double start = model.startTime(), stop = model.stopTime();
        // A part runs at least one step, so the run may end before the last.
        for (int part = 1; part < kRunParts && stop > start && !model.isTerminated(); ++part) {
            model.runUntil(start + (stop - start) * part / kRunParts);
            if (controls.progress)
                controls.progress(model.currentTime());
            if (interrupted())
                break;
        }
        if (!model.isTerminated() && !interrupted())
            model.simulate();
        outcome.interrupted = !model.isTerminated();
    });
    if (model.isLinked())
        outcome.endTime = model.currentTime();
    runner.phase("simulation", [&] { model.terminate(); });
    model.setInterruptFlag(nullptr);
    for (const SignalSummary& summary : outcome.signals)
        model.setLogSink(summary.signal.loggerName, nullptr);

    for (const knsvDiagnosticItem& item : knsvReportedWarnings())
        outcome.warnings.push_back(ToRunMessage(item, model, description, signals));
    knsvClearReportedWarnings();
    outcome.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return outcome;
}

}  // namespace hxrun
