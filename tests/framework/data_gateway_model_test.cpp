// Host signals through a discrete-event subgraph and back, checked at every host step.
#include "domain_models.h"

#include "core/HXExecSubgraph.h"
#include "core/HXSubgraphExecBlock.h"

#include <korrin/kr_block.h>

#include <gtest/gtest.h>

namespace {
class GatewayModel : public ::testing::Test {
protected:
    // source -> "KR2HXGateway" -> relay -> "HX2KRGateway" -> logger
    void BuildThrough(const std::string& sourceType, const std::string& relayType = "Relay")
    {
        model.addBlock(sourceType, "source");
        model.addBlock("KR2HXGateway", "in");
        model.addBlock(relayType, "relay");
        model.addBlock("HX2KRGateway", "out");
        model.addBlock("SignalLogger", "log");
        model.addSignalLine("source", 0, "in", 0);
        model.addSignalLine("in", 0, "relay", 0);
        model.addSignalLine("relay", 0, "out", 0);
        model.addSignalLine("out", 0, "log", 0);
    }

    KRModel model{LibraryPrototypes(), "m"};
};

TEST_F(GatewayModel, StepCrossesIntoTheSubgraphAndBackAtEveryHostStep)
{
    BuildThrough("Step");
    model.setParam("source", "Time", "2");
    model.setParam("source", "After", "5");
    model.setParam("source", "SampleTime", "1");
    model.setTimes(0.0, 5.0);
    model.simulate();
    const auto& rows = model.loggedRows("log");
    EXPECT_EQ(LoggedTimes(rows), (std::vector<double>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(LoggedValues(rows), (std::vector<double>{0, 0, 5, 5, 5, 5}));
}
}  // namespace

namespace {
TEST_F(GatewayModel, AbsorbedHostGainRunsInsideTheSubgraph)
{
    model.addBlock("Step", "source");
    model.addBlock("KR2HXGateway", "in");
    model.addBlock("Gain", "gain");
    model.addBlock("Relay", "relay");
    model.addBlock("HX2KRGateway", "out");
    model.addBlock("SignalLogger", "log");
    model.addSignalLine("source", 0, "in", 0);
    model.addSignalLine("in", 0, "gain", 0);
    model.addSignalLine("gain", 0, "relay", 0);
    model.addSignalLine("relay", 0, "out", 0);
    model.addSignalLine("out", 0, "log", 0);
    model.setParam("source", "Time", "1");
    model.setParam("source", "After", "2");
    model.setParam("source", "SampleTime", "1");
    model.setParam("gain", "Gain", "3");
    model.setTimes(0.0, 3.0);
    model.simulate();
    EXPECT_EQ(LoggedValues(model.loggedRows("log")), (std::vector<double>{0, 6, 6, 6}));
    // The gain runs only inside the subgraph, not in the host's run list.
    for (const KRBlock* block : model.sortedRunList())
        EXPECT_NE(block->getTypeName(), "Gain");
}
}  // namespace

namespace {
TEST_F(GatewayModel, AWideSignalIntoANarrowDiscreteEventInputIsAPropagationError)
{
    BuildThrough("Constant");
    model.setParam("source", "Value", "[1 2 3]");
    const knsvDiagnosticItem item = RaisedItem([this] { model.compile(); });
    EXPECT_EQ(item.identifier, "Korrin:PortWidthMismatch");
    EXPECT_EQ(model.blockPaths(item), "m/in, m/relay");
    EXPECT_NE(item.message.find("width 3"), std::string::npos) << item.message;
}
}  // namespace

namespace {
TEST_F(GatewayModel, AnInputGatewayPublishesOnlyAtItsSignalsSampleHits)
{
    // The source runs every second; a faster block elsewhere makes host steps every half.
    BuildThrough("Step", "HiddenStatistic");
    model.setParam("source", "SampleTime", "1");
    model.addBlock("PulseGenerator", "fast");
    model.addBlock("SignalLogger", "fastLog");
    model.setParam("fast", "SampleTime", "0.5");
    model.addSignalLine("fast", 0, "fastLog", 0);
    model.setTimes(0.0, 2.0);
    model.link();
    auto* subgraph = [this]() -> HXExecSubgraph* {
        for (KRBlock* block : model.sortedRunList())
            if (auto* execBlock = dynamic_cast<HXSubgraphExecBlock*>(block->getSimBlockForBlock()))
                return execBlock->GetSubgraph();
        return nullptr;
    }();
    ASSERT_NE(subgraph, nullptr);
    model.simulate();
    EXPECT_EQ(LoggedTimes(model.loggedRows("fastLog")), (std::vector<double>{0, 0.5, 1, 1.5, 2}));
    auto& relay = dynamic_cast<domaintest::RelayExecBlock&>(*subgraph->FindExecBlock(&model.block("relay")));
    // The initial-value pass, then the hits at 0, 1 and 2.
    EXPECT_EQ(relay.Statistic()->GetValue(false), 4.0);
}
}  // namespace
