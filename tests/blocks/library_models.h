// The library's blocks placed in stand-in host models: the prototypes as the host's loader
// registers them, and the host's edit-time sequence on one placed block.
#pragma once

#include "framework/HXBlock.h"
#include "framework/RegisterBlocks.h"

#include <korrin/diagnostics/kn_diagnostics.h>
#include <korrin/env/kn_host_env_defaults.h>
#include <korrin/model/kr_block_library.h>
#include <korrin/model/kr_model.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace blocktest {

inline const KRPrototypeTable& LibraryPrototypes()
{
    static const KRPrototypeTable table = [] {
        knInstallDefaultHostFunctions();
        KRPrototypeTable prototypes;
        knAddHostBlockPrototypes(prototypes);
        prototypes.addTable(RegisterBlocks(knGetBlockContext()));
        return prototypes;
    }();
    return table;
}

// "identifier: message" of the first item the call raises; "" when it raises nothing.
template <class Call>
std::string RaisedItem(Call call)
{
    try {
        call();
    } catch (const knsvDiagnosticException& e) {
        const knsvDiagnosticItem& item = e.diagnostic().items.at(0);
        return item.identifier + ": " + item.message;
    }
    return {};
}

using DialogTexts = std::vector<std::pair<std::string, std::string>>;

// One block of a type in a model of its own, its dialog set as the user would.
class PlacedBlock {
public:
    PlacedBlock(const std::string& type, const DialogTexts& texts)
        : model_(LibraryPrototypes()), block_(dynamic_cast<HXBlock&>(model_.addBlock(type, "b")))
    {
        for (const auto& [name, text] : texts)
            model_.setParam("b", name, text);
    }
    // The host's sequence when it evaluates the dialog: evaluation, check and cache, applying.
    std::string Evaluate()
    {
        return RaisedItem([&] {
            block_.EvalDlgPrms(0);
            block_.CheckPrmsAndCreateDlgPrmCache(0);
            block_.UpdateStoredPrmValues();
        });
    }
    void Set(const std::string& name, const std::string& text) { model_.setParam("b", name, text); }
    HXBlock& Block() { return block_; }

private:
    KRModel model_;
    HXBlock& block_;
};

// A whole model of library and host blocks, built, compiled, linked and run by the stand-in
// host; statistics leave the subgraph through gateways into signal loggers.
class HostModel {
public:
    HostModel() : model(LibraryPrototypes()) {}

    void Add(const std::string& type, const std::string& name, const DialogTexts& texts = {})
    {
        model.addBlock(type, name);
        for (const auto& [param, text] : texts)
            model.setParam(name, param, text);
    }
    void Entity(const std::string& from, const std::string& to)
    {
        model.addEntityLine(from, 0, to, 0);
    }
    void Signal(const std::string& from, int fromPort, const std::string& to, int toPort)
    {
        model.addSignalLine(from, fromPort, to, toPort);
    }
    // Logs logical output port of block as logger name.
    void Log(const std::string& block, int port, const std::string& name)
    {
        Add("HX2KRGateway", name + ".gateway");
        Add("SignalLogger", name);
        model.addSignalLine(block, port, name + ".gateway", 0);
        model.addSignalLine(name + ".gateway", 0, name, 0);
        logs_.push_back(name);
    }
    // Per logged step: the time, then each logged signal in the order logged.
    std::vector<std::vector<double>> Table() const
    {
        std::vector<std::vector<double>> table;
        const auto& first = model.loggedRows(logs_.at(0));
        for (std::size_t row = 0; row < first.size(); ++row) {
            std::vector<double> line{first[row].time};
            for (const std::string& log : logs_)
                line.push_back(model.loggedRows(log).at(row).values.at(0));
            table.push_back(line);
        }
        return table;
    }

    KRModel model;

private:
    std::vector<std::string> logs_;
};

// What a block that produces a value on request gives, pulled by a signal latch that writes
// at every update of a pulse sampled every 0.5: the latch's memory after each of the nine
// writes from 0 to 4, each of which pulls once.
inline std::vector<double> PulledValues(const std::string& sourceType, const DialogTexts& texts)
{
    HostModel m;
    m.Add("PulseGenerator", "Pulse", {{"SampleTime", "0.5"}});
    m.Add("KR2HXGateway", "In");
    m.Add(sourceType, "Source", texts);
    m.Add("SignalLatch", "Latch",
          {{"WriteUpon", "Sample-time hit from port wts"}, {"ReportMemUponWrite", "on"}});
    m.Signal("Pulse", 0, "In", 0);
    m.Signal("In", 0, "Latch", 0);
    m.Signal("In", 0, "Latch", 1);
    m.Signal("Source", 0, "Latch", 2);
    m.Log("Latch", 1, "mem");
    m.model.setTimes(0, 4);
    m.model.simulate();
    std::vector<double> values;
    for (const std::vector<double>& row : m.Table())
        values.push_back(row.at(1));
    return values;
}

// A pulse of amplitude 1 and period 2, high for the first half, sampled every 0.5: 1 on
// [0, 1), 0 on [1, 2), 1 on [2, 3) ... into the subgraph through the gateway "In". The
// initial-value pass records the value at 0, so the first update, at 0, is no change.
inline void AddPulse(HostModel& m)
{
    m.Add("PulseGenerator", "Pulse", {{"Period", "2"}, {"SampleTime", "0.5"}});
    m.Add("KR2HXGateway", "In");
    m.Signal("Pulse", 0, "In", 0);
}

// "#d" at 0, 0.5, ..., 4 of a generator on the pulse, its dialog set so, into a sink.
inline std::vector<double> DepartedOnPulse(const std::string& generatorType,
                                           const std::string& sinkType, DialogTexts texts)
{
    HostModel m;
    AddPulse(m);
    texts.push_back({"StatNumberDeparted", "On"});
    m.Add(generatorType, "Gen", texts);
    m.Add(sinkType, "Sink");
    m.Signal("In", 0, "Gen", 0);
    m.Entity("Gen", "Sink");
    m.Log("Gen", 0, "departed");
    m.model.setTimes(0, 4);
    m.model.simulate();
    // A row at another time than the pulse's updates reads NaN, which equals nothing.
    std::vector<double> departed;
    const auto table = m.Table();
    for (std::size_t k = 0; k < table.size(); ++k)
        departed.push_back(table[k].at(0) == 0.5 * static_cast<double>(k)
                               ? table[k].at(1)
                               : std::numeric_limits<double>::quiet_NaN());
    return departed;
}

}  // namespace blocktest
