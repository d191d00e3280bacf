// Models of the library's blocks compiled and linked in the stand-in host, for the code
// generator: the discrete-event subgraph they hold, a host-environment "halvexCgSetup" that
// names a file in a test's folder, and the tables' values read back by element name.
#pragma once

#include "c_program.h"

#include "blocks/library_models.h"

#include "codegen/BlockHandle.h"
#include "codegen/Emittable.h"
#include "framework/HXCompSubgraph.h"

#include <korrin/env/kn_host_functions.h>
#include <korrin/env/zx.h>
#include <korrin/model/kr_domain_subgraph_block.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace codegentest {

class LibraryModel {
public:
    LibraryModel() : model(blocktest::LibraryPrototypes()) {}

    KRBlock& Add(const std::string& type, const std::string& name, const blocktest::DialogTexts& texts = {})
    {
        KRBlock& block = model.addBlock(type, name);
        for (const auto& [param, text] : texts)
            model.setParam(name, param, text);
        return block;
    }
    void Entity(const std::string& from, const std::string& to) { model.addEntityLine(from, 0, to, 0); }
    // Output port of block through a gateway into a logger, both named after name.
    void Log(const std::string& block, int port, const std::string& name)
    {
        Add("HX2KRGateway", name + ".gw");
        Add("SignalLogger", name);
        model.addSignalLine(block, port, name + ".gw", 0);
        model.addSignalLine(name + ".gw", 0, name, 0);
    }
    // The model's discrete-event subgraphs after link, in run order.
    std::vector<const HXCompSubgraph*> Subgraphs()
    {
        model.link();
        std::vector<const HXCompSubgraph*> subgraphs;
        for (KRBlock* block : model.sortedRunList())
            if (auto* subgraphBlock = dynamic_cast<DomainSubgraphBlock*>(block))
                subgraphs.push_back(dynamic_cast<const HXCompSubgraph*>(subgraphBlock->getSubgraph()));
        return subgraphs;
    }
    const HXCompSubgraph& Subgraph() { return *Subgraphs().at(0); }
    double Handle(const std::string& name) const { return BlockHandleNumber(model.block(name)); }

    KRModel model;
};

// "halvexCgSetup" answers folder/<subgraph name>.c.
inline void InstallFileNamer(const std::filesystem::path& folder)
{
    knsvInstallFunction("halvexCgSetup", [folder](int, zxArray* outputs[], int, zxArray* inputs[]) {
        char* name = zxArrayToString(inputs[1]);
        const std::string file = (folder / (std::string(name) + ".c")).string();
        zxFree(name);
        outputs[0] = zxCreateString(file.c_str());
    });
}

// A test folder that "halvexCgSetup" names the generated files in.
class GeneratingTest : public CProgramTest {
protected:
    void SetUp() override
    {
        CProgramTest::SetUp();
        InstallFileNamer(folder_);
    }
    void TearDown() override
    {
        knsvRemoveFunction("halvexCgSetup");
        CProgramTest::TearDown();
    }
};

// The value text of the record's element of that name.
inline std::string Value(const EmittableRecord& record, const std::string& name)
{
    for (std::size_t slot = 0; slot < record.GetSize(); ++slot)
        if (record.GetElement(slot)->GetName() == name)
            return record.GetElement(slot)->GetValueText();
    throw std::out_of_range("no element " + name);
}
inline std::size_t Count(const EmittableRecord& record, const std::string& name)
{
    return std::stoul(Value(record, name));
}
// A double as the tables write it.
inline std::string Text(double value) { return Emittable<double>("", value).GetValueText(); }

}  // namespace codegentest
