// Host signals through a discrete-event subgraph and back, checked at every host step.
#include "domain_models.h"

#include "core/HXExecSubgraph.h"

#include <korrin/block/kr_block.h>

#include <gtest/gtest.h>

namespace {
// The fixture is built anew for each test, so blocks, parameters and logs do not carry over.
class GatewayModel : public ::testing::Test {
protected:
    KRModel model{LibraryPrototypes(), "m"};
};

// The step goes from 0 to 5 at time 2. The log shows 5 in the row for time 2 itself, so the way in
// and out of the subgraph costs no host step.
TEST_F(GatewayModel, StepCrossesIntoTheSubgraphAndBackAtEveryHostStep)
{
    AddGatewayChain(model, "Step");
    model.setParam("source", "Time", "2");
    model.setParam("source", "After", "5");
    model.setParam("source", "SampleTime", "1");
    model.setTimes(0.0, 5.0);
    model.simulate();
    const auto& rows = model.loggedRows("log");
    EXPECT_EQ(LoggedTimes(rows), (std::vector<double>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(LoggedValues(rows), (std::vector<double>{0, 0, 5, 5, 5, 5}));
}
TEST_F(GatewayModel, AbsorbedHostGainRunsInsideTheSubgraph)
{
    AddChain(model, {{"Step", "source"},
                     {"KR2HXGateway", "in"},
                     {"Gain", "gain"},
                     {"Relay", "relay"},
                     {"HX2KRGateway", "out"},
                     {"SignalLogger", "log"}});
    // The source reaches 2 at time 1 and the gain is 3, so the log reads 0 and then 2 * 3 = 6 from
    // time 1 on.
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
TEST_F(GatewayModel, AWideSignalIntoANarrowDiscreteEventInputIsAPropagationError)
{
    AddGatewayChain(model, "Constant");
    // Three elements meet a relay input that takes fewer. The error appears at compile, before
    // anything is linked or run, and names both ends of the connection.
    model.setParam("source", "Value", "[1 2 3]");
    const knsvDiagnosticItem item = RaisedItem([this] { model.compile(); });
    EXPECT_EQ(item.identifier, "Korrin:PortWidthMismatch");
    EXPECT_EQ(model.blockPaths(item), "m/in, m/relay");
    EXPECT_NE(item.message.find("width 3"), std::string::npos) << item.message;
}
TEST_F(GatewayModel, AnInputGatewayPublishesOnlyAtItsSignalsSampleHits)
{
    // The source runs every second; a faster block elsewhere makes host steps every half.
    AddGatewayChain(model, "Step", "HiddenStatistic");
    // Host steps fall at 0, 0.5, 1, 1.5 and 2, but the source has hits only at 0, 1 and 2.
    // Publishing at every host step would count 1 + 5 = 6 arrivals instead of 1 + 3 = 4.
    model.setParam("source", "SampleTime", "1");
    model.addBlock("PulseGenerator", "fast");
    model.addBlock("SignalLogger", "fastLog");
    model.setParam("fast", "SampleTime", "0.5");
    model.addSignalLine("fast", 0, "fastLog", 0);
    model.setTimes(0.0, 2.0);
    // The exec subgraph exists only once the model is linked, so linking comes before the lookup.
    model.link();
    HXExecSubgraph& subgraph = ExecSubgraphOf(model);
    model.simulate();
    EXPECT_EQ(LoggedTimes(model.loggedRows("fastLog")), (std::vector<double>{0, 0.5, 1, 1.5, 2}));
    auto& relay = dynamic_cast<domaintest::RelayExecBlock&>(*subgraph.FindExecBlock(&model.block("relay")));
    // The initial-value pass, then the hits at 0, 1 and 2.
    EXPECT_EQ(relay.Statistic()->GetValue(false), 4.0);
}
}  // namespace
