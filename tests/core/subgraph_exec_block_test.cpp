/*
 * Drives the subgraph exec block from a simulated host and checks, mainly through one shared log,
 * when it latches and propagates inputs, starts its members and runs their events. A test makes a
 * simulation, adds the subgraph block, fills the subgraph with probe blocks through the fixture
 * and links it, then runs the simulation or calls the block's host entry points directly. Both
 * probe types write to the fixture's log, so the order of the entries is the order of the calls
 * across blocks. Hooks on the probes schedule events, make function calls or raise diagnostics in
 * the middle of a step.
 */
#include "engine_test_support.h"

#include "core/HXSubgraphExecBlock.h"

#include <korrin/diagnostics/kn_diagnostics.h>
#include <korrin/sim/kr_simulation.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <tuple>

using namespace enginetest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;
using ::testing::UnorderedElementsAreArray;

namespace {

using Log = std::vector<std::string>;

// Seventeen significant digits are enough to give back the same double, so times parsed from the
// log can be compared exactly. Whole numbers print without a point: 5.0 becomes "5", which the
// expected entries rely on.
std::string Time(double t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", t);
    return text;
}

// Times of the entries "call@time" of the log.
std::vector<double> TimesOf(const Log& log, const std::string& call)
{
    // The match is anchored at the start and includes the "@": "in:Propagate0" finds
    // "in:Propagate0@2" and yields 2, but skips "in:InitialPropagate0@0", so the pass for initial
    // values is not counted as a step.
    std::vector<double> times;
    for (const std::string& entry : log)
        if (entry.rfind(call + "@", 0) == 0)
            times.push_back(std::stod(entry.substr(call.size() + 1)));
    return times;
}

// The work of the steps: the entries that carry a time.
Log Steps(const Log& log)
{
    Log steps;
    for (const std::string& entry : log)
        if (entry.find('@') != std::string::npos)
            steps.push_back(entry);
    return steps;
}

// Matches the bare prefix with no separator, so "wrapped" gathers the entries of both wrappedA and
// wrappedB, in log order.
Log EntriesOf(const Log& log, const std::string& prefix)
{
    Log entries;
    for (const std::string& entry : log)
        if (entry.rfind(prefix, 0) == 0)
            entries.push_back(entry);
    return entries;
}

// The error arrives as a knsvDiagnosticException, which StepErrorTest catches and recognises by
// the identifier "Test:Failure".
[[noreturn]] void RaiseTestError()
{
    knsvThrowIExceptionFromDiagnostic(knsvCreateDiagnosticFromIdAndMsg("Test:Failure", "failed"),
                                      nullptr);
}

// A discrete-event block that logs what the subgraph asks of it and the clock it sees.
class ProbeBlock : public HXExecBlock {
public:
    ProbeBlock(HXExecContext* context, std::string name, Log& log, KRExecBlock* host)
        : HXExecBlock(context, {}, host), log_(log)
    {
        SetName(std::move(name));
        // ScheduleNow and ScheduleAfter pass this callback, which leads their events back to
        // RunEvent.
        event_.Set(this, &ProbeBlock::RunEvent, "Probe");
    }

    std::vector<double> startEvents;         // Start schedules one event this long after the clock
    bool eventsCarryEntities = false;
    std::function<void()> onEvent;           // runs in each event after it is logged
    std::function<void(int)> onPropagate;    // runs in PropagateInput after it is logged

    void LatchInput() override { Record("Latch"); }
    // The flag is read at the moment of the call: while the subgraph still computes its initial
    // values the entry is named InitialPropagate, afterwards Propagate. This tells the two passes
    // at the start time apart.
    void PropagateInput(int index) override
    {
        const bool initial = !GetSubgraph()->AreInitialValuesDone();
        Record((initial ? "InitialPropagate" : "Propagate") + std::to_string(index));
        if (onPropagate)
            onPropagate(index);
    }
    // Delays count from the clock at the start: 0.5 in a run that begins at 5 gives an event due
    // at 5.5. Equal delays give separate events, and with eventsCarryEntities set each event gets
    // a blank entity of its own.
    void Start() override
    {
        Record("Start");
        for (double delay : startEvents)
            ScheduleAfter(delay, eventsCarryEntities ? NewBlankEntity() : nullptr);
    }
    // Terminate, Pause and Continue leave out the clock, so Steps drops them and tests that
    // compare steps need not list the end of the run.
    void Terminate() override { log_.push_back(GetName() + ":Terminate"); }
    void Pause() override { log_.push_back(GetName() + ":Pause"); }
    void Continue() override { log_.push_back(GetName() + ":Continue"); }

    void ScheduleNow() { ScheduleEventNow(0, &event_, nullptr); }
    // The due time is rounded like any sum of doubles: from a clock of 1e-20, a delay of 1 gives
    // exactly 1.
    void ScheduleAfter(double delay, DesEntity* entity = nullptr)
    {
        ScheduleEventAt(Clock() + delay, 0, &event_, entity);
    }

private:
    double Clock() const { return GetSubgraph()->GetCurrentTime(); }
    void Record(const std::string& call) { log_.push_back(GetName() + ":" + call + "@" + Time(Clock())); }
    // Takes ownership of the event, which is freed on return and also when onEvent raises. The
    // entry holds both the due time and the clock, which can differ: "Event0@1" is an event due at
    // 0 that ran in the step at 1.
    EventResult RunEvent(DesEvent* event)
    {
        std::unique_ptr<DesEvent> owned(event);
        Record("Event" + Time(event->GetTime()));
        if (onEvent)
            onEvent();
        return EventResult::Empty();
    }

    Log& log_;            // not owned
    EventCallback event_;
};

// A host execution object that logs the host's calls; a hook runs inside Output.
class HostProbe : public KRFcnCallExecBlock {
public:
    HostProbe(std::string name, Log& log) : name_(std::move(name)), log_(log) {}

    std::function<void(HostProbe&)> onOutput;

    // Of this probe's calls only Output logs the time, so Steps keeps the host's outputs among the
    // subgraph's entries and drops the notifications.
    void Output() override
    {
        log_.push_back(name_ + ":Output@" + Time(getCurrentTime()));
        if (onOutput)
            onOutput(*this);
    }
    void Start() override { Record("Start"); }
    void Initialize() override { Record("Initialize"); }
    void Enable() override { Record("Enable"); }
    void Disable() override { Record("Disable"); }
    // Port and task both go into the entry: "EnableFcnCall3,7" is input 3 with task 7.
    void enableFcnCallAtInputPort(int port, int, int task, int) override
    {
        Record("EnableFcnCall" + std::to_string(port) + "," + std::to_string(task));
    }
    void disableFcnCallAtInputPort(int port, int, int task, int) override
    {
        Record("DisableFcnCall" + std::to_string(port) + "," + std::to_string(task));
    }
    void startFcnCallAtInputPort(int port, int) override { Record("StartFcnCall" + std::to_string(port)); }
    void initializeFcnCallAtInputPort(int port, int, int, int firstTime) override
    {
        Record("InitializeFcnCall" + std::to_string(port) + "," + std::to_string(firstTime));
    }

private:
    void Record(const std::string& call) { log_.push_back(name_ + ":" + call); }

    std::string name_;
    Log& log_;  // not owned
};

knSampleTimePtr Discrete(double period) { return knCreateSampleTime(period, 0.0); }
knSampleTimePtr Variable() { return knCreateSampleTime(-2.0, 0.0); }

// Builds a subgraph inside the subgraph block the way the link step does, with blocks that
// log into one log.
class SubgraphBlockTest : public ::testing::Test {
protected:
    // The subgraph host block runs at every major step and at the hits it asks for.
    HXSubgraphExecBlock& AddSubgraphBlock(KRSimulation& sim,
                                          std::vector<knSampleTimePtr> sampleTimes = {
                                              knGetTsZOHContinuous(), Variable()})
    {
        // The simulation takes ownership. The pointer kept here is what Subgraph() and Link() go
        // through, so the subgraph block must be added before any member.
        block_ = &sim.addExecBlock(std::make_unique<HXSubgraphExecBlock>(), sampleTimes);
        return *block_;
    }
    HostProbe& AddHostBlock(KRSimulation& sim, const std::string& name, knSampleTimePtr sampleTime)
    {
        return sim.addExecBlock(std::make_unique<HostProbe>(name, log), {sampleTime});
    }
    // A host object the test owns: a gateway's or a wrapped block's.
    HostProbe& MakeHostObject(const std::string& name)
    {
        // Each object has its own allocation, so references handed out earlier stay valid when the
        // vector grows. The fixture also outlives the simulation, which is a local variable of the
        // test body.
        hostObjects_.push_back(std::make_unique<HostProbe>(name, log));
        return *hostObjects_.back();
    }

    ProbeBlock& AddMember(const std::string& name, KRExecBlock* host = nullptr)
    {
        return File<ProbeBlock>(Subgraph(), &context, name, log, host);
    }
    ProbeBlock& AddStartedMember(const std::string& name)
    {
        ProbeBlock& block = AddMember(name);
        Subgraph().AddStartBlock(&block);
        return block;
    }
    // Gateways and sample time indexes belong together by position, so one call adds both. An
    // index of -1 makes the input propagate in every step.
    ProbeBlock& AddDataInput(const std::string& name, std::int32_t sampleTimeIndex)
    {
        ProbeBlock& gateway = AddMember(name);
        Subgraph().AddDataInputGateway(&gateway);
        sampleTimeIndexes_.push_back(sampleTimeIndex);
        return gateway;
    }
    // Function-call inputs are numbered after the data inputs: with one data input the first of
    // them is block input 1, with none it is input 0. The host object is the one whose output 0
    // carries the notifications onward.
    ProbeBlock& AddFcnCallInput(const std::string& name, KRExecBlock* host)
    {
        ProbeBlock& gateway = AddMember(name, host);
        Subgraph().AddFcnCallInputGateway(&gateway);
        return gateway;
    }
    void AddWrappedHostBlock(HostProbe& host)
    {
        Subgraph().AddDiscreteWrapper(reinterpret_cast<KRBlock*>(&host),
                                      std::make_unique<DiscreteBlockExecWrapper>(&host));
    }
    // Call this after the last gateway is added and before the run. The indexes go in first
    // because UpdateGatewayCounts raises when a data input has none.
    void Link()
    {
        Subgraph().SetSampleTimeIndexes(sampleTimeIndexes_);
        Subgraph().ConnectBlocks();
        block_->UpdateGatewayCounts();
    }

    HXExecSubgraph& Subgraph() { return *block_->GetSubgraph(); }

    TestContext context;
    Log log;

private:
    HXSubgraphExecBlock* block_ = nullptr;                  // owned by the simulation
    std::vector<std::unique_ptr<HostProbe>> hostObjects_;
    std::vector<std::int32_t> sampleTimeIndexes_;
};

TEST(SubgraphBlock, NewBlockOwnsAnEmptySubgraphWithItsClockSet)
{
    HXSubgraphExecBlock block;
    ASSERT_NE(block.GetSubgraph(), nullptr);
    EXPECT_EQ(block.GetSubgraph()->GetCurrentTime(), 0.0);
    EXPECT_FALSE(block.GetSubgraph()->AreInitialValuesDone());
    // No gateway has been added, so even input 0 is refused.
    EXPECT_THROW(block.GetFcnCallGateway(0), knsvDiagnosticException);
}

TEST_F(SubgraphBlockTest, FirstStepComputesInitialValuesAndStartsBeforeLatchingAndEvents)
{
    KRSimulation sim(0.0, 1.0);
    AddSubgraphBlock(sim);
    AddDataInput("in", -1);
    // A delay of 0 makes the event due at the very time it is scheduled, so it has to run within
    // the first step.
    AddStartedMember("starter").startEvents = {0.0};
    Link();
    sim.run();
    // The start time has two passes. The first latches and propagates for the initial values and
    // then starts the members; the second is the ordinary step, which propagates inputs before it
    // runs events. The step at 1 has the ordinary pass alone.
    EXPECT_THAT(Steps(log), ElementsAre("in:Latch@0", "in:InitialPropagate0@0", "starter:Start@0",
                                        "in:Latch@0", "in:Propagate0@0", "starter:Event0@0",
                                        "in:Latch@1", "in:Propagate0@1"));
    EXPECT_TRUE(Subgraph().AreInitialValuesDone());
}

TEST_F(SubgraphBlockTest, FunctionCallBeforeTheFirstStepDoesTheFirstHitWorkAtTheHostTime)
{
    // A new subgraph's clock reads 0, so a run from 5 shows whether the call brings the clock to
    // the host's time. Otherwise the entries of the call would read "@0" and the starter's event
    // would be due at 0.5 instead of 5.5.
    KRSimulation sim(5.0, 6.0);
    HostProbe& caller = AddHostBlock(sim, "caller", Discrete(1.0));  // runs before the subgraph block
    HXSubgraphExecBlock& block = AddSubgraphBlock(sim);
    AddDataInput("in", -1);
    AddFcnCallInput("fc", &MakeHostObject("fcHost"));
    AddStartedMember("starter").startEvents = {0.5};
    Link();
    caller.connectFcnCallAtOutputPort(0, block, 1);
    caller.onOutput = [](HostProbe& b) {
        if (b.getCurrentTime() == 5.0)
            b.runFcnCallAtOutputPort(0, 0);
    };
    sim.run();
    // The first-hit work appears once, inside the call. The step at 5 that follows must find it
    // done and only latch and propagate.
    EXPECT_THAT(Steps(log),
                ElementsAre("caller:Output@5", "in:Latch@5", "in:InitialPropagate0@5",
                            "starter:Start@5", "in:Latch@5", "fc:Propagate0@5",  // the call
                            "in:Latch@5", "in:Propagate0@5",                      // the step
                            "in:Latch@5.5", "in:Propagate0@5.5", "starter:Event5.5@5.5",
                            "caller:Output@6", "in:Latch@6", "in:Propagate0@6"));
}

TEST_F(SubgraphBlockTest, EventsOfAFunctionCallRunAtTheNextStepNotInTheCall)
{
    KRSimulation sim(0.0, 1.0);
    HXSubgraphExecBlock& block = AddSubgraphBlock(sim);
    HostProbe& caller = AddHostBlock(sim, "caller", Discrete(1.0));  // runs after the subgraph block
    ProbeBlock& gateway = AddFcnCallInput("fc", &MakeHostObject("fcHost"));
    Link();
    caller.connectFcnCallAtOutputPort(0, block, 0);
    caller.onOutput = [](HostProbe& b) {
        if (b.getCurrentTime() == 0.0)
            b.runFcnCallAtOutputPort(0, 0);
    };
    // The event is due at 0, but the subgraph's step at 0 is already over when the caller runs. It
    // waits for the step at 1 and is logged as "fc:Event0@1", ahead of the caller's output at 1.
    gateway.onPropagate = [&](int) { gateway.ScheduleNow(); };
    sim.run();
    EXPECT_THAT(Steps(log), ElementsAre("caller:Output@0", "fc:Propagate0@0", "fc:Event0@1",
                                        "caller:Output@1"));
}

struct NextHitCase {
    const char* name;
    std::vector<double> events;  // scheduled at the start
    std::vector<double> steps;   // when the host runs the subgraph block
};

// gtest finds this function by argument-dependent lookup and prints the case's name in messages
// instead of the bytes of the struct.
void PrintTo(const NextHitCase& c, std::ostream* os) { *os << c.name; }

class NextHitTest : public SubgraphBlockTest, public ::testing::WithParamInterface<NextHitCase> {};

TEST_P(NextHitTest, HostCallsAgainAtTheEarliestEventAndNeverWhenNoneIsLeft)
{
    const NextHitCase& c = GetParam();
    KRSimulation sim(0.0, 10.0);
    // The variable sample time is the block's only one and no other host block sets a rate, so the
    // steps after the first come from the hits the block asks for. With events at 3 and 1.5 it has
    // to ask for 1.5 first, then 3.
    HXSubgraphExecBlock& block = AddSubgraphBlock(sim, {Variable()});
    AddDataInput("in", -1);
    AddStartedMember("starter").startEvents = c.events;
    Link();
    sim.run();
    // The input with index -1 propagates in every step, so its times are the step times. Two
    // events at 2 share one step and give {0, 2}.
    EXPECT_THAT(TimesOf(log, "in:Propagate0"), ElementsAreArray(c.steps));
    // With no event left the block asks for a hit at infinity, which no run reaches.
    EXPECT_EQ(block.getVarTsNextHitTime(), kInf);
    EXPECT_EQ(Subgraph().GetNumPendingEvents(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextHitTest,
    ::testing::Values(NextHitCase{"NoEvents", {}, {0}}, NextHitCase{"EventAtTheStart", {0.0}, {0}},
                      NextHitCase{"EventsOutOfOrder", {3.0, 1.5}, {0, 1.5, 3}},
                      NextHitCase{"EventsAtOneTime", {2.0, 2.0}, {0, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ChainCase {
    const char* name;
    double start;               // of the run, which stops at 5
    double first;               // the chain's first event, this long after the start
    std::vector<double> clocks;  // the clock each event of the chain sees
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class EventJustAfterAStepTest : public SubgraphBlockTest,
                                public ::testing::WithParamInterface<ChainCase> {};

// The first event is due later than the start, but closer to it than the host's own hit
// tolerance; each event schedules the next one 1 later.
TEST_P(EventJustAfterAStepTest, GetsAStepOfItsOwnAndSoDoesTheChainItStarts)
{
    const ChainCase& c = GetParam();
    KRSimulation sim(c.start, 5.0);
    AddSubgraphBlock(sim);
    ProbeBlock& chain = AddStartedMember("chain");
    chain.startEvents = {c.first};
    // The clocks are kept as doubles and not read back from the log, since std::stod can throw
    // std::out_of_range for a subnormal value such as 0x1p-1074.
    std::vector<double> clocks;
    chain.onEvent = [&] {
        clocks.push_back(Subgraph().GetCurrentTime());
        // The chain has no end of its own: the stop time cuts it off while its next event is still
        // pending.
        chain.ScheduleAfter(1.0);
    };
    Link();
    sim.run();
    EXPECT_THAT(clocks, ElementsAreArray(c.clocks));
}

// Each addition of 1 can round again as the value grows, so the expected clocks repeat the
// additions one at a time, as the chain does, instead of adding 2 or 3 at once.
constexpr double kAfterHalf = 0.5 + 2e-14;  // beyond the run loop's tolerance at 0.5

// An event due just beyond 5 runs at the stop time, within the run loop's tolerance.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventJustAfterAStepTest,
    ::testing::Values(
        ChainCase{"TinyAfterZero", 0.0, 1e-20, {1e-20, 1, 2, 3, 4, 5}},
        ChainCase{"DenormalAfterZero", 0.0, 0x1p-1074, {0x1p-1074, 1, 2, 3, 4, 5}},
        ChainCase{"WithinTheHostsToleranceOfZero", 0.0, 0x1p-48,
                  {0x1p-48, 1 + 0x1p-48, 2 + 0x1p-48, 3 + 0x1p-48, 4 + 0x1p-48, 5}},
        ChainCase{"WithinTheHostsToleranceOfOneHalf", 0.5, 2e-14,
                  {kAfterHalf, kAfterHalf + 1, kAfterHalf + 1 + 1, kAfterHalf + 1 + 1 + 1,
                   kAfterHalf + 1 + 1 + 1 + 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The model's sample times: the subgraph block's ZOH-continuous one, a rate of 1 and one of 2
// set by host blocks, and the subgraph block's variable one.
enum class InputSampleTime { Negative, BeyondTheTable, RateOf2 };
// A hit is looked up from the input's sample time index to that rate's task, and from there to the
// task's hit flag. Own leaves the task as the host set it; the other two redirect it before the
// run.
enum class TaskOfRate { Own, BeyondTheTable, RateOf1s };

struct SampleHitCase {
    const char* name;
    InputSampleTime sampleTime;
    TaskOfRate task;
    // In the cases below, 1 gives flags that are set at the hits of a rate. With 0, an input that
    // depends on a flag propagates in no step.
    int hitFlagMode;
    std::vector<double> propagated;  // steps of 0, 1, ..., 4 in which the input propagates
};

void PrintTo(const SampleHitCase& c, std::ostream* os) { *os << c.name; }

class SampleHitTest : public SubgraphBlockTest,
                      public ::testing::WithParamInterface<SampleHitCase> {};

TEST_P(SampleHitTest, InputPropagatesInTheStepsItHasAHit)
{
    const SampleHitCase& c = GetParam();
    KRSimulation sim(0.0, 4.0);
    sim.setHitFlagMode(c.hitFlagMode);
    // The rate of 1 makes the host step at 0, 1, 2, 3 and 4; slow adds the rate of 2 whose index
    // and task the cases use.
    HostProbe& fast = AddHostBlock(sim, "fast", Discrete(1.0));
    HostProbe& slow = AddHostBlock(sim, "slow", Discrete(2.0));
    AddSubgraphBlock(sim);
    const int rateOf2 = slow.getBlockSampleTimeIdx(0);
    if (c.task == TaskOfRate::BeyondTheTable)
        sim.setSampleTimeTask(rateOf2, sim.getNumSampleTimes() + 3);
    if (c.task == TaskOfRate::RateOf1s)
        sim.setSampleTimeTask(rateOf2, fast.getBlockSampleTimeIdx(0));
    // All blocks are in by now, so the number of sample times is the first index past the finished
    // table.
    const std::int32_t index = c.sampleTime == InputSampleTime::Negative         ? -1
                               : c.sampleTime == InputSampleTime::BeyondTheTable ? sim.getNumSampleTimes()
                                                                                 : rateOf2;
    AddDataInput("in", index);
    Link();
    sim.run();
    EXPECT_THAT(TimesOf(log, "in:Propagate0"), ElementsAreArray(c.propagated));
    // Latching does not depend on hits: it happens in each of the five steps and once more for the
    // initial values, even in the case where the input never propagates in a step.
    EXPECT_THAT(TimesOf(log, "in:Latch"), ElementsAre(0, 0, 1, 2, 3, 4));  // first one initial
}

// A negative index, and an index or task past the table, count as a hit in every step even without
// flags. With flags, the rate of 2 hits at 0, 2 and 4; pointed at the task of the rate of 1, it
// hits in all five steps.
INSTANTIATE_TEST_SUITE_P(
    Cases, SampleHitTest,
    ::testing::Values(
        SampleHitCase{"NegativeIndexAtEveryStep", InputSampleTime::Negative, TaskOfRate::Own, 1, {0, 1, 2, 3, 4}},
        SampleHitCase{"NegativeIndexWithoutFlags", InputSampleTime::Negative, TaskOfRate::Own, 0, {0, 1, 2, 3, 4}},
        SampleHitCase{"IndexBeyondTheTableAtEveryStep", InputSampleTime::BeyondTheTable, TaskOfRate::Own, 0,
                      {0, 1, 2, 3, 4}},
        SampleHitCase{"TaskBeyondTheTableAtEveryStep", InputSampleTime::RateOf2, TaskOfRate::BeyondTheTable, 0,
                      {0, 1, 2, 3, 4}},
        SampleHitCase{"TaskFlagSetOnlyAtItsHits", InputSampleTime::RateOf2, TaskOfRate::Own, 1, {0, 2, 4}},
        SampleHitCase{"TaskFlagOfAnotherRate", InputSampleTime::RateOf2, TaskOfRate::RateOf1s, 1, {0, 1, 2, 3, 4}},
        SampleHitCase{"FlagsNotKeptNever", InputSampleTime::RateOf2, TaskOfRate::Own, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SubgraphBlockTest, EachInputFollowsItsOwnSampleTime)
{
    KRSimulation sim(0.0, 4.0);
    HostProbe& slow = AddHostBlock(sim, "slow", Discrete(2.0));
    AddHostBlock(sim, "fast", Discrete(1.0));
    HXSubgraphExecBlock& block = AddSubgraphBlock(sim);
    AddDataInput("slowIn", slow.getBlockSampleTimeIdx(0));
    AddDataInput("anyIn", -1);
    Link();
    sim.run();
    EXPECT_THAT(TimesOf(log, "slowIn:Propagate0"), ElementsAre(0, 2, 4));
    // The second data input is told to propagate as index 1, so the number in the entry is its
    // place among the data inputs.
    EXPECT_THAT(TimesOf(log, "anyIn:Propagate1"), ElementsAre(0, 1, 2, 3, 4));
    // With the same negative index the second argument decides: 0 gives a hit, kNoTask gives none.
    EXPECT_TRUE(block.IsSampleHit(-1, 0));
    EXPECT_FALSE(block.IsSampleHit(-1, HXSubgraphExecBlock::kNoTask));
}

TEST_F(SubgraphBlockTest, HostStartInitializeEnableAndDisableReachOnlyWrappedHostBlocks)
{
    KRSimulation sim(0.0, 0.0);
    HXSubgraphExecBlock& block = AddSubgraphBlock(sim);
    AddMember("member");
    AddStartedMember("started");
    AddWrappedHostBlock(MakeHostObject("wrappedA"));
    AddWrappedHostBlock(MakeHostObject("wrappedB"));
    Link();
    sim.run();
    // The run itself brings no Disable, so the test calls it; another pair of Disable entries
    // would break the exact match below.
    block.Disable();
    // Each kind of call goes to both wrapped blocks, in the order they were added, before the next
    // kind begins.
    EXPECT_THAT(EntriesOf(log, "wrapped"),
                ElementsAre("wrappedA:Start", "wrappedB:Start", "wrappedA:Initialize", "wrappedB:Initialize",
                            "wrappedA:Enable", "wrappedB:Enable", "wrappedA:Disable", "wrappedB:Disable"));
    // Exec blocks start at the first hit, and the host's end of the run reaches them.
    EXPECT_THAT(EntriesOf(log, "member"), ElementsAre("member:Terminate"));
    EXPECT_THAT(EntriesOf(log, "started"), ElementsAre("started:Start@0", "started:Terminate"));
}

struct StatusCase {
    int status;
    std::vector<std::string> calls;
};

class StatusTest : public SubgraphBlockTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusTest, StatusChangeReachesEveryExecBlock)
{
    KRSimulation sim(0.0, 1.0);
    HXSubgraphExecBlock& block = AddSubgraphBlock(sim);
    AddMember("a");
    AddMember("b");
    Link();
    // The block is called directly, without a run, so the log holds nothing but the effect of this
    // status. The order between the two members is left open.
    block.SimStatusChange(GetParam().status);
    EXPECT_THAT(log, UnorderedElementsAreArray(GetParam().calls));
}

// Status 0 pauses and 1 continues, while 2 and -1 reach no member.
INSTANTIATE_TEST_SUITE_P(Statuses, StatusTest,
                         ::testing::Values(StatusCase{0, {"a:Pause", "b:Pause"}},
                                           StatusCase{1, {"a:Continue", "b:Continue"}},
                                           StatusCase{2, {}}, StatusCase{-1, {}}),
                         [](const auto& info) {
                             // Test names may not contain a minus sign, so -1 becomes "Minus1".
                             const int s = info.param.status;
                             return s < 0 ? "Minus" + std::to_string(-s) : std::to_string(s);
                         });

TEST_F(SubgraphBlockTest, PauseAndContinueOfTheRunReachEveryExecBlock)
{
    KRSimulation sim(0.0, 2.0);
    AddSubgraphBlock(sim);
    AddMember("a");
    Link();
    // The pause is requested before the run, so run() returns with the simulation paused instead
    // of finished. Terminate must not appear until continueRun has taken the run to its end.
    sim.pause();
    sim.run();
    ASSERT_TRUE(sim.isPaused());
    sim.continueRun();
    EXPECT_THAT(log, ElementsAre("a:Pause", "a:Continue", "a:Terminate"));
}

TEST_F(SubgraphBlockTest, FunctionCallNotificationsReachOutput0OfTheGatewaysHostObject)
{
    KRSimulation sim(0.0, 0.0);
    HXSubgraphExecBlock& block = AddSubgraphBlock(sim);
    HostProbe& destination = MakeHostObject("destination");
    HostProbe& first = MakeHostObject("first");
    HostProbe& second = MakeHostObject("second");
    // The different destination ports show which gateway was used. Block input 2 is fcSecond,
    // whose host object is second; its output 0 leads to port 3, so enabling input 2 with task 7
    // logs "EnableFcnCall3,7".
    first.connectFcnCallAtOutputPort(0, destination, 0);
    first.connectFcnCallAtOutputPort(1, destination, 9);  // not output 0: never reached
    second.connectFcnCallAtOutputPort(0, destination, 3);
    AddDataInput("in", -1);
    AddFcnCallInput("fcFirst", &first);
    AddFcnCallInput("fcSecond", &second);
    Link();
    EXPECT_EQ(block.GetFcnCallGateway(2)->GetName(), "fcSecond");
    EXPECT_EQ(&block.GetFcnCallGatewayHostBlock(1), &first);

    // Disabling comes first so that both changes of the enabled state show, and tasks 8 and 7
    // differ so that the log proves each was passed on.
    block.disableFcnCallAtInputPort(2, 0, 8, 0);
    EXPECT_FALSE(block.isFCEnabledAtInputPort(2, 0));
    EXPECT_FALSE(second.isFCEnabledAtOutputPort(0));
    block.enableFcnCallAtInputPort(2, 0, 7, 0);
    EXPECT_TRUE(block.isFCEnabledAtInputPort(2, 0));
    block.startFcnCallAtInputPort(1, 0);
    block.initializeFcnCallAtInputPort(1, 0, 0, 1);
    EXPECT_THAT(log, ElementsAre("destination:DisableFcnCall3,8", "destination:EnableFcnCall3,7",
                                 "destination:StartFcnCall0", "destination:InitializeFcnCall0,1"));
}

// Every entry point that takes a block input, and the inputs that are no function-call input
// of a block with one data input and one function-call input.
enum class FcnCallEntry { Run, Enable, Disable, Start, Initialize, Gateway, GatewayHost };
// Indexed by the value of FcnCallEntry, so the names must stay in the order of the enumerators.
const char* const kFcnCallEntryNames[] = {"Run", "Enable", "Disable", "Start", "Initialize", "Gateway",
                                          "GatewayHost"};
void PrintTo(FcnCallEntry entry, std::ostream* os) { *os << kFcnCallEntryNames[static_cast<int>(entry)]; }

class BadFcnCallInputTest : public SubgraphBlockTest,
                            public ::testing::WithParamInterface<std::tuple<FcnCallEntry, int>> {};

TEST_P(BadFcnCallInputTest, RaisesAHostDiagnosticBeforeAnythingRuns)
{
    const auto [entry, input] = GetParam();
    KRSimulation sim(0.0, 1.0);
    HXSubgraphExecBlock& block = AddSubgraphBlock(sim);
    AddDataInput("in", -1);
    AddFcnCallInput("fc", &MakeHostObject("fcHost"));
    // This member would log its Start if a bad Run call began the first-hit work, so the empty log
    // checked below shows that the input is refused before that.
    AddStartedMember("starter");
    Link();
    try {
        switch (entry) {
        case FcnCallEntry::Run: block.runFcnCallAtInputPort(input, 0, 0); break;
        case FcnCallEntry::Enable: block.enableFcnCallAtInputPort(input, 0, 0, 0); break;
        case FcnCallEntry::Disable: block.disableFcnCallAtInputPort(input, 0, 0, 0); break;
        case FcnCallEntry::Start: block.startFcnCallAtInputPort(input, 0); break;
        case FcnCallEntry::Initialize: block.initializeFcnCallAtInputPort(input, 0, 0, 1); break;
        case FcnCallEntry::Gateway: block.GetFcnCallGateway(input); break;
        case FcnCallEntry::GatewayHost: block.GetFcnCallGatewayHostBlock(input); break;
        }
        FAIL() << "input " << input << " was taken";
    } catch (const knsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), "Halvex:InvalidFcnCallInput");
    }
    EXPECT_THAT(log, IsEmpty());
    EXPECT_FALSE(Subgraph().AreInitialValuesDone());
}

// Input 1 is the valid one and is left out: 0 is the data input and 2 is one past the end. The
// extremes cover arithmetic on the input number, as INT_MIN minus the one data input would
// overflow an int.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BadFcnCallInputTest,
    ::testing::Combine(::testing::Values(FcnCallEntry::Run, FcnCallEntry::Enable, FcnCallEntry::Disable,
                                         FcnCallEntry::Start, FcnCallEntry::Initialize, FcnCallEntry::Gateway,
                                         FcnCallEntry::GatewayHost),
                       ::testing::Values(INT_MIN, -1, 0, 2, INT_MAX)),
    [](const auto& info) {
        const int input = std::get<1>(info.param);
        // Negating INT_MIN does not fit in an int, hence the wider type; the name ends in
        // "Minus2147483648".
        return std::string(kFcnCallEntryNames[static_cast<int>(std::get<0>(info.param))]) + "Input" +
               (input < 0 ? "Minus" + std::to_string(-static_cast<long long>(input)) : std::to_string(input));
    });

TEST_F(SubgraphBlockTest, NotificationForAGatewayWithoutAHostFunctionCallObjectRaises)
{
    KRSimulation sim(0.0, 1.0);
    HXSubgraphExecBlock& block = AddSubgraphBlock(sim);
    // This is a host block but no KRFcnCallExecBlock, so it cannot pass on function-call
    // notifications and is refused with the same identifier as the missing host of "none".
    KRExecBlock plainHostBlock;
    AddFcnCallInput("none", nullptr);
    AddFcnCallInput("plain", &plainHostBlock);
    Link();
    for (int input : {0, 1}) {
        try {
            block.enableFcnCallAtInputPort(input, 0, 0, 0);
            FAIL() << "input " << input << " was taken";
        } catch (const knsvDiagnosticException& e) {
            EXPECT_EQ(e.identifier(), "Halvex:FcnCallGatewayWithoutHostBlock");
        }
    }
}

TEST_F(SubgraphBlockTest, DataInputWithoutASampleTimeIndexIsALinkError)
{
    KRSimulation sim(0.0, 1.0);
    HXSubgraphExecBlock& block = AddSubgraphBlock(sim);
    // Bypasses AddDataInput, which would record an index, so the subgraph has one data gateway and
    // no sample time index for it.
    Subgraph().AddDataInputGateway(&AddMember("in"));
    try {
        block.UpdateGatewayCounts();
        FAIL() << "the missing index was accepted";
    } catch (const knsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), "Halvex:InvalidSampleTimeIndexes");
    }
}

enum class Raiser { Event, FunctionCall };

class StepErrorTest : public SubgraphBlockTest, public ::testing::WithParamInterface<Raiser> {};

TEST_P(StepErrorTest, DiagnosticRaisedInAStepEndsTheRunAndReachesTheCaller)
{
    KRSimulation sim(0.0, 10.0);
    HostProbe& caller = AddHostBlock(sim, "caller", Discrete(1.0));
    HXSubgraphExecBlock& block = AddSubgraphBlock(sim);
    ProbeBlock& gateway = AddFcnCallInput("fc", &MakeHostObject("fcHost"));
    ProbeBlock& holder = AddStartedMember("holder");
    holder.startEvents = {5.0, 6.0};  // pending with their entities when the run fails
    holder.eventsCarryEntities = true;
    ProbeBlock& raiser = AddStartedMember("raiser");
    raiser.startEvents = {1.0};
    Link();
    if (GetParam() == Raiser::Event) {
        raiser.onEvent = [] { RaiseTestError(); };
    } else {
        caller.connectFcnCallAtOutputPort(0, block, 0);
        caller.onOutput = [](HostProbe& b) {
            if (b.getCurrentTime() == 1.0)
                b.runFcnCallAtOutputPort(0, 0);
        };
        // Raises inside the call made from the caller's Output, so the error passes through the
        // subgraph block and the caller before it gets back to the run.
        gateway.onPropagate = [](int) { RaiseTestError(); };
    }
    try {
        sim.run();
        FAIL() << "the run ended without the error";
    } catch (const knsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), "Test:Failure");
    }
    EXPECT_TRUE(sim.isTerminated());
    EXPECT_EQ(sim.getCurrentTime(), 1.0);
    // Members are terminated although the step failed. Earlier entries such as the starts are in
    // the log too, hence the superset match.
    EXPECT_THAT(log, IsSupersetOf({"holder:Terminate", "raiser:Terminate", "fc:Terminate"}));
    // The holder's events at 5 and 6 are left in both cases. The raiser's event at 1 has already
    // been taken when it raises, leaving 2; in the function-call case the caller fails before the
    // subgraph's step at 1, so that event is still pending and makes 3.
    EXPECT_EQ(Subgraph().GetNumPendingEvents(), GetParam() == Raiser::Event ? 2u : 3u);
}

void PrintTo(Raiser raiser, std::ostream* os) { *os << (raiser == Raiser::Event ? "event" : "function call"); }

INSTANTIATE_TEST_SUITE_P(Raisers, StepErrorTest, ::testing::Values(Raiser::Event, Raiser::FunctionCall),
                         [](const auto& info) {
                             return info.param == Raiser::Event ? std::string("FromAnEvent")
                                                                : std::string("FromAFunctionCall");
                         });

}  // namespace
