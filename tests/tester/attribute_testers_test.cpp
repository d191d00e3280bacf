// The attribute testers on an entity path: what the getter reads by its missing-attribute
// mode, that a run it ends leaks nothing, and what the setter's availability tests and peeks
// show of the value an entity will get.
#include "blocks/block_model.h"
#include "blocks/library_models.h"

#include "blocks/FIFOQueueExecBlock.h"
#include "blocks/TimeBasedEntityGenExecBlock.h"
#include "core/DesEntity.h"
#include "tester/TesterSetAttributeExecBlock.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace blocktest;

namespace {

using Table = std::vector<std::vector<double>>;

// A generator of period 1 (blank entities), optionally through a setter that gives each the
// next of 4, 9 as Attribute1, then the getter into a sink; "A1" and "#d" logged.
struct GetCase {
    const char* name;
    DialogTexts getter;
    bool withSetter;
    bool sinkOpen;
    Table expected;     // time, "A1", "#d"
    const char* error;  // the run's error, "" for none
};

class TesterGetAttributeRun : public testing::TestWithParam<GetCase> {};

TEST_P(TesterGetAttributeRun, ReadsByItsMissingAttributeMode)
{
    const GetCase& c = GetParam();
    HostModel m;
    m.Add("TimeBasedEntityGen", "Gen");
    DialogTexts getter = c.getter;
    getter.push_back({"StatNumberDeparted", "On"});
    m.Add("TesterGetAttribute", "Get", getter);
    m.Add("TesterEntitySink", "Sink", {{"PathOpen", c.sinkOpen ? "on" : "off"}});
    if (c.withSetter) {
        m.Add("TesterSequenceGen", "Values", {{"VectorOutputValues", "[4 9]"}});
        m.Add("TesterSetAttribute", "Set");
        m.Signal("Values", 0, "Set", 0);
        m.Entity("Gen", "Set");
        m.Entity("Set", "Get");
    } else {
        m.Entity("Gen", "Get");
    }
    m.Entity("Get", "Sink");
    m.Log("Get", 1, "value");
    m.Log("Get", 0, "departed");
    m.model.setTimes(0, 2);
    knsvClearReportedWarnings();
    EXPECT_EQ(RaisedItem([&] { m.model.simulate(); }), c.error);
    if (*c.error == '\0') {
        EXPECT_EQ(m.Table(), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TesterGetAttributeRun,
    testing::Values(
        GetCase{"Present", {}, true, true, {{0, 4, 1}, {1, 9, 2}, {2, 4, 3}}, ""},
        GetCase{"DefaultValue",
                {{"AttributeMissing", "Default value"}, {"AttributeDefaultValue", "7"}}, false,
                true, {{0, 7, 1}, {1, 7, 2}, {2, 7, 3}}, ""},
        GetCase{"Warn", {{"AttributeMissing", "Warn"}, {"AttributeDefaultValue", "-2"}}, false,
                true, {{0, -2, 1}, {1, -2, 2}, {2, -2, 3}}, ""},
        // The run ends inside the delivery; the getter's hold deletes the entity.
        GetCase{"Error", {}, false, true, {}, "Halvex:AttributeNotFound: Attribute not found"},
        // Downstream blocked: the generator holds its entity and stops; nothing is read, so
        // the missing attribute raises nothing.
        GetCase{"Blocked", {}, false, false, {{0, 0, 0}, {2, 0, 0}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TesterGetAttribute, WarnsOnceForEachEntityWithoutTheAttribute)
{
    HostModel m;
    m.Add("TimeBasedEntityGen", "Gen");
    m.Add("TesterGetAttribute", "Get", {{"AttributeMissing", "Warn"}});
    m.Add("TesterEntitySink", "Sink");
    m.Entity("Gen", "Get");
    m.Entity("Get", "Sink");
    m.model.setTimes(0, 2);
    knsvClearReportedWarnings();
    m.model.simulate();
    // Compiling also warns of the getter's unconnected signal output.
    const auto& warnings = knsvReportedWarnings();
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const auto& w) { return w.identifier == "Halvex:AttributeNotFound"; }),
              3);
}

// Parameter 0 as text, numbers by index otherwise.
class NamedParams : public NumberParams {
public:
    NamedParams(std::string name, std::vector<double> numbers)
        : NumberParams(std::move(numbers)), name_(std::move(name))
    {
    }
    std::string GetString(int) const override { return name_; }

private:
    std::string name_;
};

// Generator (period 1) into an unbounded library queue, then the setter, its value pulled
// from a source of 10, 20, 30, before a gate closed until the test opens it.
class TesterSetAttributePath : public testing::Test {
protected:
    TesterSetAttributePath()
    {
        auto& generator = model.Add<TimeBasedEntityGenExecBlock>(GeneratorDefaults());
        auto& queue = model.Add<FIFOQueueExecBlock>(QueueDefaults(kInf));
        set = &model.AddTestBlock<TesterSetAttributeExecBlock>(
            boost::shared_ptr<HXBlockParams>(new NamedParams("A1", {0, 1})), nullptr);
        source = &model.AddTestBlock<SignalSourceBlock>(std::vector<double>{10, 20, 30});
        gate = &model.AddTestBlock<GateSinkBlock>(false);
        gate->onArrival = [this](const DesEvent& event) {
            received.push_back(event.GetEntity()->GetAttributeValue("A1"));
        };
        model.Link(generator, queue);
        model.Link(queue, *set);
        model.Link(*set, *gate);
        model.SignalLine(*source, *set);
        model.Begin();
    }
    static double A1(const PeekResult& peek)
    {
        return peek.event ? peek.event->GetEntity()->GetAttributeValue("A1") : -1.0;
    }

    BlockModel model;
    TesterSetAttributeExecBlock* set = nullptr;
    SignalSourceBlock* source = nullptr;
    GateSinkBlock* gate = nullptr;
    std::vector<double> received;  // A1 of each entity the gate took
};

// Peeks see a copy with the value held since the first pull; each peek replaces the last
// copy. The entity that the first pull then brings carries that value, the next ones the
// next values, each pulled on its arrival.
TEST_F(TesterSetAttributePath, PeeksAndArrivalsShareOnePulledValue)
{
    model.RunUntil(2);
    EXPECT_EQ(A1(gate->In().PeekPeers(kPeekFirst)), 10);
    EXPECT_EQ(A1(gate->In().PeekPeers(kPeekFirst)), 10);
    EXPECT_EQ(A1(gate->In().PeekPeers(kPeekNext)), -1);  // the queue answers the first only
    EXPECT_EQ(gate->In().PeekPeers(kPeekRewind).event, nullptr);
    const int pulls = source->Pulls();
    for (double t : {2.5, 2.6, 2.7})
        model.At(t, [&] { gate->Open(); });
    EXPECT_EQ(received, (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(source->Pulls(), pulls + 2);  // one for each entity after the first
    EXPECT_EQ(model.Stat(*set, 0), 3);
}

}  // namespace
