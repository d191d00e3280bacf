// The simulation exec context answering from a linked model: ports, names, buffers,
// connections and run-time errors.
#include "domain_models.h"

#include "core/DesSignalInport.h"
#include "core/DesSignalOutport.h"
#include "core/HXExecSubgraph.h"
#include "core/OutputToPort.h"

#include <korrin/block/kr_block.h>
#include <korrin/sim/kr_exec_block.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// Adds nothing but the inherited constructors, so that a test can build an exec block directly on
// a host block of its own choosing.
struct PlainExecBlock : HXExecBlock {
    using HXExecBlock::HXExecBlock;
};

// c -> in -> relay (a hidden statistic output) -> gain (host) -> out -> log
class SimulationContext : public ::testing::Test {
protected:
    // Each test starts from a freshly linked model that has not been run. Tests that need logged
    // values call simulate themselves.
    void SetUp() override
    {
        AddChain(model, {{"Constant", "c"},
                         {"KR2HXGateway", "in"},
                         {"HiddenStatistic", "relay"},
                         {"Gain", "gain"},
                         {"HX2KRGateway", "out"},
                         {"SignalLogger", "log"}});
        model.setParam("c", "Value", "4");
        model.setTimes(0.0, 1.0);
        model.link();
    }

    HXExecBlock& ExecBlockOf(const char* name) const
    {
        // The name must belong to a block that has an exec block in the subgraph, such as in or
        // relay, because the result is dereferenced without a check.
        return *ExecSubgraphOf(model).FindExecBlock(&model.block(name));
    }

    KRModel model{LibraryPrototypes(), "m"};
    // A reference to the single shared instance, so it carries over from test to test while the
    // model is built anew for each.
    HXExecSimulationContext& context = HXExecSimulationContext::GetInstance();
};

TEST_F(SimulationContext, IsTheHostSimulationsAndInteractive)
{
    EXPECT_EQ(context.GetExecEnvironment(), 0);
    EXPECT_TRUE(context.IsInteractive());
}

TEST_F(SimulationContext, MapsLogicalPortsThroughTheRemapTableOnlyWhereTheBlockHasOne)
{
    HXExecBlock& relay = ExecBlockOf("relay");
    // The relay has two logical outputs and shows one: logical 0 maps to graphical 0, logical 1
    // maps to -1, and the port count is 1.
    EXPECT_EQ(context.GetGraphicalOutportIndex(&relay, 0), 0);
    EXPECT_EQ(context.GetGraphicalOutportIndex(&relay, 1), -1);  // hidden
    EXPECT_EQ(context.GetNumSignalOutports(&relay), 1);
    EXPECT_EQ(context.GetNumSignalInports(&relay), 1);
    EXPECT_EQ(context.GetNumEntityInports(&relay), 0);
    EXPECT_EQ(context.GetBlockName(&relay), "relay");

    // Without the remap bit every logical index is its own graphical one.
    std::unique_ptr<KRBlock> plain(new KRBlock("Plain", nullptr));
    plain->setGrNumInputPorts(1);
    KRExecBlock host;
    // The host exec block only points at plain, which is declared earlier and so is destroyed
    // later.
    host.setBlock(plain.get());
    PlainExecBlock block(&context, {}, &host);
    // The block has one input, yet index 3 comes back as 3: without a remap table the index is
    // passed through and not checked against the port count.
    EXPECT_EQ(context.GetGraphicalInportIndex(&block, 3), 3);
    EXPECT_EQ(context.GetGraphicalOutportIndex(&block, 2), 2);
}

TEST_F(SimulationContext, HandsOutEachPortsOwnBufferAndRefusesPortsTheBlockLacks)
{
    HXExecBlock& relay = ExecBlockOf("relay");
    const KRExecBlock& host = *model.block("relay").getSimBlockForBlock();
    // Compares addresses, not values: the context must hand out the host's own buffers and not
    // copies of them.
    EXPECT_EQ(context.GetInputSignal(&relay, 0), host.getInputSignalPtr(0));
    EXPECT_EQ(context.GetOutputSignal(&relay, 0), host.getOutputSignalPtr(0));
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types and could not share one braced list. They cover one past the last
    // input, one past the last visible output, and a negative index.
    for (auto ask : {+[](HXExecSimulationContext& c, HXExecBlock& b) { c.GetInputSignal(&b, 1); },
                     +[](HXExecSimulationContext& c, HXExecBlock& b) { c.GetOutputSignal(&b, 1); },
                     +[](HXExecSimulationContext& c, HXExecBlock& b) { c.GetInputSignal(&b, -1); }}) {
        const knsvDiagnosticItem item = RaisedItem([&] { ask(context, relay); });
        EXPECT_EQ(item.identifier, "HalvexDDv2:BlockError");
        EXPECT_EQ(item.blocks, (std::vector<knBlockHandle>{model.block("relay").getHandle()}));
    }
}

TEST_F(SimulationContext, ARuntimeErrorIsAHostDiagnosticNamingTheBlock)
{
    HXExecBlock& relay = ExecBlockOf("relay");
    const knsvDiagnosticItem item = RaisedItem(
        [&] { context.ReportRuntimeError(&relay, "Halvex:AttributeNotFound", "no such attribute"); });
    EXPECT_EQ(item.identifier, "Halvex:AttributeNotFound");
    EXPECT_EQ(item.message, "no such attribute");
    // The path is the model name given in the fixture, m, followed by the block's own name.
    EXPECT_EQ(model.blockPaths(item), "m/relay");
}

TEST_F(SimulationContext, ConnectingAPortAgainKeepsItsPeersWhateverTheHostNowSays)
{
    HXExecBlock& in = ExecBlockOf("in");
    DesSignalOutport* port = in.GetSignalOutport(0);
    ASSERT_NE(port, nullptr);
    ASSERT_EQ(port->GetConnectedPorts().size(), 1u);
    // Empties the host's destination list after linking. If connecting again consulted that list
    // the peer would be lost, and if it appended blindly there would be two; the count must stay
    // at 1.
    model.block("in").setBoundedDstsOfOutputPort(0, {});
    context.ConnectSignalOutport(&in, port, 0);
    EXPECT_EQ(port->GetConnectedPorts().size(), 1u);
}

TEST_F(SimulationContext, AHiddenStatisticPortIsBoundToNothingAndTheRunGoesOn)
{
    // A cast to a reference throws on a wrong type, so the test fails here and does not go on with
    // a bad pointer.
    auto& relay = dynamic_cast<domaintest::RelayExecBlock&>(ExecBlockOf("relay"));
    EXPECT_EQ(relay.GetSignalOutport(1), nullptr);
    auto& statistic = dynamic_cast<OutputToPort&>(*relay.Statistic());
    // A negative number marks a port with no graphical counterpart, in line with the -1 that the
    // index mapping gives for the hidden output.
    EXPECT_LT(statistic.GetPort()->GetNumber(), 0);
    EXPECT_TRUE(statistic.GetPort()->GetConnectedPorts().empty());
    model.simulate();
    // The constant 4 is the relay's only input, so its sum is 4, and the gain block keeps its
    // default parameter and passes that on unchanged.
    EXPECT_EQ(model.loggedRows("log").back().values, (std::vector<double>{4}));
    // The counter has risen at least once, so publishing on the unconnected port did not stop the
    // updates.
    EXPECT_GT(relay.Statistic()->GetValue(false), 0.0);
}
}  // namespace
