// Exec graphs built at link time from compiled models: gateways in the subgraph block's port
// order, members and absorbed host blocks filed, wrappers found, nothing left pending.
#include "domain_models.h"

#include "blocks/DataGatewayExecBlock.h"
#include "core/HXExecSubgraph.h"

#include <korrin/sim/discrete_block_exec_wrapper.h>
#include <korrin/block/kr_block.h>
#include <korrin/sim/kr_exec_block.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Keeps one small model for each test. Two constants enter a discrete subgraph through input
// gateways, and the sum's result leaves once by way of the gain and once directly. GoogleTest
// makes a new fixture for each test, so the model starts empty and BuildTwoInTwoOut must fill it
// before it is linked.
class ExecGraph : public ::testing::Test {
protected:
    // c1 -> in1 \                          / out1 -> log1
    //             sum -> gain (absorbed) ->
    // c2 -> in2 /                          \ out2 -> log2
    void BuildTwoInTwoOut()
    {
        for (const char* name : {"c1", "c2"})
            model.addBlock("Constant", name);
        for (const char* name : {"in1", "in2"})
            model.addBlock("KR2HXGateway", name);
        model.addBlock("Sum2", "sum");
        model.addBlock("Gain", "gain");
        for (const char* name : {"out1", "out2"})
            model.addBlock("HX2KRGateway", name);
        for (const char* name : {"log1", "log2"})
            model.addBlock("SignalLogger", name);
        model.setParam("c1", "Value", "2");
        model.setParam("c2", "Value", "5");
        model.setParam("gain", "Gain", "10");
        model.addSignalLine("c1", 0, "in1", 0);
        model.addSignalLine("c2", 0, "in2", 0);
        model.addSignalLine("in1", 0, "sum", 0);
        model.addSignalLine("in2", 0, "sum", 1);
        model.addSignalLine("sum", 0, "gain", 0);
        model.addSignalLine("gain", 0, "out1", 0);
        // The sum drives two lines, so out2 carries the value before the gain while out1 carries
        // it afterwards. That is how the two logs can tell whether the gain ran.
        model.addSignalLine("sum", 0, "out2", 0);
        model.addSignalLine("out1", 0, "log1", 0);
        model.addSignalLine("out2", 0, "log2", 0);
        model.setTimes(0.0, 1.0);
    }

    static int PortIndexOf(const HXExecBlock* gateway)
    {
        // The cast is to a reference, so a gateway of another class ends the test with
        // std::bad_cast instead of a read through a null pointer.
        return dynamic_cast<const DataGatewayExecBlock&>(*gateway).GetPortIndex();
    }

    KRModel model{LibraryPrototypes(), "m"};
};

// Links first and inspects the exec graph, then simulates the same model to show that the
// structure found also computes the right values.
TEST_F(ExecGraph, GatewaysTakeTheSubgraphBlockPortsInOrderAndNothingIsPending)
{
    BuildTwoInTwoOut();
    model.link();
    const HXExecSubgraph& subgraph = ExecSubgraphOf(model);
    // The sizes are asserted, not just expected, because the loop below indexes both lists up to
    // 1.
    ASSERT_EQ(subgraph.GetDataInputGateways().size(), 2u);
    ASSERT_EQ(subgraph.GetDataOutputGateways().size(), 2u);
    EXPECT_TRUE(subgraph.GetFcnCallInputGateways().empty());
    EXPECT_TRUE(subgraph.GetFcnCallOutputGateways().empty());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(PortIndexOf(subgraph.GetDataInputGateways()[i]), i);
        EXPECT_EQ(PortIndexOf(subgraph.GetDataOutputGateways()[i]), i);
    }
    EXPECT_EQ(subgraph.FindExecBlock(&model.block("in2")), subgraph.GetDataInputGateways()[1]);
    EXPECT_EQ(subgraph.GetSampleTimeIndexes().size(), 2u);
    EXPECT_EQ(subgraph.GetNumPendingEvents(), 0u);
    // Every block of the subgraph is filed; the host gain runs through its wrapper.
    for (const char* name : {"in1", "in2", "sum", "gain", "out1", "out2"})
        EXPECT_NE(subgraph.FindExecBlock(&model.block(name)), nullptr) << name;
    KRBlock& gain = model.block("gain");
    // A block without a wrapper yields the address of the shared mNullDomainBlock, not a null
    // pointer, as the sum shows next. Callers must compare with that address to learn that nothing
    // was found.
    EXPECT_EQ(subgraph.FindDiscreteWrapper(&gain)->getExecBlock(), gain.getSimBlockForBlock());
    EXPECT_EQ(subgraph.FindDiscreteWrapper(&model.block("sum")),
              &DiscreteBlockExecWrapper::mNullDomainBlock);

    // The sum gives 2 + 5 = 7. The gain makes it 7 * 10 = 70 for log1, while log2 gets the plain
    // 7.
    model.simulate();
    EXPECT_EQ(model.loggedRows("log1").back().values, (std::vector<double>{70}));
    EXPECT_EQ(model.loggedRows("log2").back().values, (std::vector<double>{7}));
}

TEST_F(ExecGraph, AMemberWithoutAnExecBlockOrWithFailingPoliciesEndsTheLinkNamingIt)
{
    struct Case {
        const char* type;
        const char* identifier;
    };
    for (const Case& c : {Case{"NoExecBlock", "HalvexDDv2:BlockError"},
                          Case{"FailingPolicies", "Test:PolicyFailed"}}) {
        // The link is expected to raise, so each case gets its own model and none starts from a
        // half-linked one.
        KRModel broken(LibraryPrototypes(), "m");
        AddGatewayChain(broken, "Constant", c.type);
        const knsvDiagnosticItem item = RaisedItem([&broken] { broken.link(); });
        EXPECT_EQ(item.identifier, c.identifier) << c.type;
        // The block list is compared only for the missing exec block. The conversion to
        // std::string makes this a comparison of text, since == on two char pointers would compare
        // addresses.
        if (std::string(c.identifier) == "HalvexDDv2:BlockError") {
            EXPECT_EQ(item.blocks, (std::vector<knBlockHandle>{broken.block("relay").getHandle()}));
        }
    }
}
}  // namespace
