// The library's blocks placed in stand-in host models: the prototypes as the host's loader
// registers them, and the host's edit-time sequence on one placed block.
#pragma once

#include "framework/HXBlock.h"
#include "framework/RegisterBlocks.h"

#include <korrin/diagnostics/kn_diagnostics.h>
#include <korrin/env/kn_host_env_defaults.h>
#include <korrin/model/kr_block_library.h>
#include <korrin/model/kr_model.h>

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

}  // namespace blocktest
