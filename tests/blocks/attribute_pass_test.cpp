// The attribute blocks' exec blocks on an entity path: what a downstream availability test
// and a peek see of the attributes an entity will get, when signal values are pulled, and
// what the Get Attribute block shows after a departure.
#include "block_model.h"

#include "blocks/GetAttributeExecBlock.h"
#include "blocks/SetAttributeExecBlock.h"
#include "blocks/TimeBasedEntityGenExecBlock.h"
#include "core/DesEntity.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace blocktest;

namespace {

// Numbers by index as NumberParams, texts and value lists by index besides.
class TextParams : public NumberParams {
public:
    TextParams(std::vector<double> numbers, std::map<int, std::string> texts,
               std::vector<DesData> list)
        : NumberParams(std::move(numbers)), texts_(std::move(texts)), list_(std::move(list))
    {
    }
    std::string GetString(int i) const override { return texts_.at(i); }
    std::vector<DesData> GetDesDataVector(int) const override { return list_; }

private:
    std::map<int, std::string> texts_;
    std::vector<DesData> list_;
};

// Set Attribute: names, sources, treat-as-vector flags as texts; create flag; "#d" on.
boost::shared_ptr<HXBlockParams> SetParams(std::string names, std::string sources,
                                           std::vector<DesData> values, bool create = true)
{
    return boost::shared_ptr<HXBlockParams>(new TextParams(
        {0, 0, 0, 0, create ? 1.0 : 0.0, 1, 0},
        {{0, names}, {1, sources}, {3, "1|1|1"}}, std::move(values)));
}

boost::shared_ptr<HXBlockParams> GetParams(std::string names, std::string modes,
                                           std::vector<DesData> defaults)
{
    return boost::shared_ptr<HXBlockParams>(new TextParams(
        {0, 0, 0, 0, 0, 1, 0},
        {{0, names}, {1, modes}, {3, "1|1|1"}, {4, "After entity departure|Before entity departure|After entity departure"}},
        std::move(defaults)));
}

class AttributePassTest : public testing::Test {
protected:
    // A generator of period 1 into Set Attribute, A pulled from a source of 10, 20, 30 ...,
    // B from the dialog.
    AttributePassTest()
    {
        model.Link(generator, set);
        model.SignalLine(source, set);
    }
    void Into(HXExecBlock& downstream) { model.Link(set, downstream); }
    // A downstream end that records A of every entity it is asked about and receives.
    GateSinkBlock& Probe()
    {
        auto& probe = model.AddTestBlock<GateSinkBlock>();
        probe.onAsked = [this](const DesEvent& event) { asked.push_back(A(event)); };
        probe.onArrival = [this](const DesEvent& event) { received.push_back(A(event)); };
        Into(probe);
        return probe;
    }
    static double A(const DesEvent& event) { return event.GetEntity()->GetAttributeValue("A"); }
    // A of what upstream of probe would send first, of what it would send next; -1 for none.
    static std::vector<double> PeekTwice(GateSinkBlock& probe)
    {
        std::vector<double> seen;
        for (int mode : {kPeekFirst, kPeekNext}) {
            const PeekResult result = probe.In().PeekPeers(mode);
            seen.push_back(result.event ? A(*result.event) : -1.0);
        }
        return seen;
    }

    std::vector<double> asked;     // A of each entity the probe was asked about
    std::vector<double> received;  // A of each entity the probe received

    BlockModel model;
    TimeBasedEntityGenExecBlock& generator = model.Add<TimeBasedEntityGenExecBlock>(GeneratorDefaults());
    SignalSourceBlock& source = model.AddTestBlock<SignalSourceBlock>(std::vector<double>{10, 20, 30, 40});
    SetAttributeExecBlock& set = model.AddTestBlock<SetAttributeExecBlock>(
        SetParams("A|B", "Signal port|Dialog", {DesData(0.0), DesData(7.0)}), nullptr);
};

// Each entity pulls once: the availability test pulls and holds, the arrival takes the held
// value and releases it, so every entity carries the value downstream judged.
TEST_F(AttributePassTest, TheAvailabilityTestAndTheArrivalSeeOneValuePerEntity)
{
    Probe();
    model.Begin();
    model.RunUntil(2);
    EXPECT_EQ(asked, (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(received, (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(source.Pulls(), 3);
    EXPECT_EQ(model.Stat(set, 0), 3.0);  // "#d"
}

// An entity held upstream while the probe is closed: asked about at 0 (value 10), peeked at
// twice (the held 10, no new pull; the first copy is gone by the second peek), and released
// at 2 with the value 10 it was judged by; the next entity pulls 20.
TEST_F(AttributePassTest, AHeldEntityKeepsTheValueItWasJudgedBy)
{
    GateSinkBlock& probe = Probe();
    probe.Close();
    model.Begin();
    model.RunUntil(1);
    EXPECT_EQ(PeekTwice(probe), (std::vector<double>{10, -1}));
    EXPECT_EQ(PeekTwice(probe), (std::vector<double>{10, -1}));
    EXPECT_EQ(source.Pulls(), 1);
    model.At(2, [&] { probe.Open(); });
    model.RunUntil(3);
    EXPECT_EQ(asked, (std::vector<double>{10, 20}));
    EXPECT_EQ(received, (std::vector<double>{10, 20}));
}

// Get Attribute after Set Attribute: B and A in that order on outputs 1 and 2 after each
// departure, "#d" counting; a missing C in mode "Default value" shows its default.
TEST_F(AttributePassTest, GetAttributeShowsWhatWasSetAfterTheDeparture)
{
    auto& get = model.AddTestBlock<GetAttributeExecBlock>(
        GetParams("B|A|C", "Error|Error|Default value",
                  {DesData(1.0), DesData(1.0), DesData(-4.0)}),
        nullptr);
    auto& sink = model.AddTestBlock<GateSinkBlock>();
    Into(get);
    model.Link(get, sink);
    model.Begin();
    model.RunUntil(0);
    EXPECT_EQ(model.Stats(get, 4), (std::vector<double>{1, 7, 10, -4}));
    model.RunUntil(2);
    EXPECT_EQ(model.Stats(get, 4), (std::vector<double>{3, 7, 30, -4}));
    EXPECT_EQ(sink.Arrivals(), (std::vector<double>{0, 1, 2}));
}

}  // namespace
