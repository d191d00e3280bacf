/*
 * Checks how the exec subgraph orders, runs and disposes of events and how it drives the blocks
 * filed in it. A test schedules events through a recording block, sets the clock, calls
 * RunEventsUntil and compares the recorded runs. Setting the clock and running are separate calls:
 * the argument decides which events are due, while the clock supplies the time they see. Later
 * tests cover ownership of pending events, the passes over gateways, start lists and wrapped host
 * blocks, and the choice of block class from a type name.
 */
#include "engine_test_support.h"

#include "core/CreateExecBlockByType.h"
#include "framework/HXFCSSExecBlock.h"
#include "framework/HXMathExecBlock.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace enginetest;
using EventRun = RecorderBlock::Run;

namespace {

class RunLoopTest : public ::testing::Test {
protected:
    TestContext context;
    HXExecSubgraph subgraph;
    // Initialized from the two members above, so context and subgraph must stay declared before
    // it.
    RecorderBlock& block = File<RecorderBlock>(subgraph, &context);

    std::vector<std::string> Tags() const
    {
        std::vector<std::string> tags;
        for (const auto& run : block.Runs())
            tags.push_back(run.tag);
        return tags;
    }
};

TEST_F(RunLoopTest, EqualTimeAndPriorityRunInCreationOrder)
{
    block.Schedule(1.0, 0, "a");
    block.Schedule(1.0, 0, "b");
    block.Schedule(1.0, 0, "c");
    subgraph.SetCurrentTime(1.0);
    subgraph.RunEventsUntil(1.0);
    EXPECT_EQ(Tags(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(RunLoopTest, EventsMadeByARunningCallbackRunAfterEarlierOnesOfEqualRank)
{
    block.Schedule(1.0, 0, "a");
    block.Schedule(1.0, 0, "b");
    // While "a" runs it schedules a new event at the current clock, 1.0, with priority 0. That
    // ties with the waiting "b" on time and priority, so the later creation puts it last.
    block.OnRun("a", {{0, "made by a"}});
    subgraph.SetCurrentTime(1.0);
    subgraph.RunEventsUntil(1.0);
    EXPECT_EQ(Tags(), (std::vector<std::string>{"a", "b", "made by a"}));
}

TEST_F(RunLoopTest, AtEqualTimeSmallerPrioritiesRunFirst)
{
    block.Schedule(1.0, 3, "3");
    block.Schedule(1.0, 0, "0");
    block.Schedule(1.0, -1, "-1");
    block.Schedule(1.0, 1, "1");
    block.Schedule(1.0, -2, "-2");
    subgraph.SetCurrentTime(1.0);
    subgraph.RunEventsUntil(1.0);
    EXPECT_EQ(Tags(), (std::vector<std::string>{"-2", "-1", "0", "1", "3"}));
}

TEST_F(RunLoopTest, ACallbacksUrgentEventOvertakesPendingEventsOfTheSameTime)
{
    block.Schedule(1.0, 0, "first");
    block.Schedule(1.0, 5, "pending");
    // The new event has priority -1 at time 1.0, so it goes ahead of "pending" with priority 5.
    // The loop must therefore pick its next event afresh after each callback instead of working
    // through a batch collected beforehand.
    block.OnRun("first", {{-1, "pull"}});
    subgraph.SetCurrentTime(1.0);
    subgraph.RunEventsUntil(1.0);
    EXPECT_EQ(Tags(), (std::vector<std::string>{"first", "pull", "pending"}));
}

// One host time and one event time, with the expected outcome. The flag settles both checks: an
// event that runs leaves the calendar empty, one that does not stays pending.
struct ToleranceCase {
    const char* name;
    double hostTime;
    double eventTime;
    bool runs;
};

class RunLoopToleranceTest : public RunLoopTest,
                             public ::testing::WithParamInterface<ToleranceCase> {};

TEST_P(RunLoopToleranceTest, RunsEventsDueWithinTheRelativeTolerance)
{
    const ToleranceCase& c = GetParam();
    block.Schedule(c.eventTime, 0, "e");
    subgraph.SetCurrentTime(c.hostTime);
    subgraph.RunEventsUntil(c.hostTime);
    EXPECT_EQ(block.Runs().size(), c.runs ? 1u : 0u);
    EXPECT_EQ(subgraph.GetNumPendingEvents(), c.runs ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunLoopToleranceTest,
    ::testing::Values(ToleranceCase{"Within64Ulp", 1.0, 1.0 + std::ldexp(64.0, -52), true},
                      ToleranceCase{"Beyond256Ulp", 1.0, 1.0 + std::ldexp(256.0, -52), false},
                      ToleranceCase{"EarlierEvent", 1.0, 0.5, true},
                      ToleranceCase{"ZeroHostTimeExact", 0.0, 0.0, true},
                      ToleranceCase{"ZeroHostTimeNoSlack", 0.0, 1e-300, false},
                      ToleranceCase{"NegativeHostTimeExact", -1.0, -1.0, true},
                      ToleranceCase{"NegativeHostTimeWithin64Ulp", -1.0, -1.0 + std::ldexp(64.0, -53), true},
                      ToleranceCase{"NegativeHostTimeBeyond", -1.0, -1.0 + std::ldexp(256.0, -52), false},
                      ToleranceCase{"NaNHostTimeRunsNothing", kNaN, 0.0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunLoopTest, EventsRunAtTheHostTimeNotAtTheirOwnTime)
{
    // Later than the host time by 2^-46, which is inside the tolerance, so the event is due
    // although its own time exceeds 1.0.
    const double late = 1.0 + std::ldexp(64.0, -52);
    block.Schedule(0.25, 0, "early");
    block.Schedule(late, 0, "late");
    block.OnRun("late", {{0, "now"}});
    subgraph.SetCurrentTime(1.0);
    subgraph.RunEventsUntil(1.0);
    // The last value of each run is the clock, 1.0, although "early" was due at 0.25 and "late"
    // slightly after 1.0. "now" is scheduled at 1.0 too and so still runs in the same call.
    EXPECT_EQ(block.Runs(), (std::vector<EventRun>{
                                {"early", 0, 1.0}, {"late", 0, 1.0}, {"now", 0, 1.0}}));
    EXPECT_EQ(subgraph.GetCurrentTime(), 1.0);
}

TEST_F(RunLoopTest, ScheduleNowUsesTheClockNotTheRunningEventsTime)
{
    block.Schedule(0.5, 0, "old");
    block.OnRun("old", {{0, "now"}});
    // The clock is deliberately ahead of the run limit. "old" at 0.5 is due by 0.75, but the event
    // it makes gets time 2.0 and stays pending. Had it taken 0.5 from the running event, it would
    // have run in this call as well.
    subgraph.SetCurrentTime(2.0);
    subgraph.RunEventsUntil(0.75);
    ASSERT_EQ(Tags(), (std::vector<std::string>{"old"}));
    EXPECT_EQ(subgraph.GetNextEventTime(), 2.0);
}

TEST_F(RunLoopTest, EmptyCalendarReturnsAtOnceAndHasNoNextEvent)
{
    subgraph.RunEventsUntil(10.0);
    EXPECT_TRUE(block.Runs().empty());
    EXPECT_EQ(subgraph.GetNextEventTime(), kInf);
}

TEST_F(RunLoopTest, NextEventTimeIsTheEarliestPendingOne)
{
    block.Schedule(4.0, 0, "later");
    // Priority 9 does not hold this event back: time is compared first, and priority only
    // separates events of equal time.
    block.Schedule(3.0, 9, "sooner");
    EXPECT_EQ(subgraph.GetNextEventTime(), 3.0);
}

TEST_F(RunLoopTest, NaNTimeIsRefusedWithADiagnosticNamingBlockAndCallback)
{
    block.SetName("Model/Queue");
    block.Schedule(1.0, 0, "fine");
    try {
        // The refusal must come from scheduling itself, since NaN compares false with everything
        // and would have no defined place in a time-ordered calendar. The message has to name both
        // the block and the callback.
        block.ScheduleEventAt(kNaN, 0, block.GetRecordCallback(), NewTestEntity());
        FAIL() << "no diagnostic";
    } catch (const knsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), "Halvex:InvalidEventTime");
        EXPECT_NE(e.message().find("Model/Queue"), std::string::npos) << e.message();
        EXPECT_NE(e.message().find("Record"), std::string::npos) << e.message();
    }
    // Only "fine" is left, so the refused event never entered the calendar, and the run below
    // shows that the calendar still works after the exception.
    EXPECT_EQ(subgraph.GetNumPendingEvents(), 1u);
    subgraph.SetCurrentTime(1.0);
    subgraph.RunEventsUntil(1.0);
    EXPECT_EQ(Tags(), (std::vector<std::string>{"fine"}));
}

TEST_F(RunLoopTest, EventWithoutCallbackIsRefused)
{
    // Two ways to lack a callback: a pointer to an empty callback object and a null pointer. Both
    // are refused.
    int deleted = 0;
    EventCallback empty;
    EXPECT_THROW(subgraph.ScheduleEvent(new CountedEvent(1.0, 0, &empty, deleted)),
                 knsvDiagnosticException);
    EXPECT_THROW(subgraph.ScheduleEvent(new CountedEvent(1.0, 0, nullptr, deleted)),
                 knsvDiagnosticException);
    // ScheduleEvent owns the event from the moment of the call, even when it throws, so a caller
    // must not delete a refused event itself.
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(subgraph.GetNumPendingEvents(), 0u);
}

TEST_F(RunLoopTest, BlockOutsideASubgraphCannotSchedule)
{
    // Built directly instead of being filed, so it has no calendar to schedule into and must raise
    // a diagnostic rather than follow a missing subgraph.
    RecorderBlock loose(&context);
    try {
        loose.ScheduleEventNow(0, loose.GetRecordCallback(), NewTestEntity());
        FAIL() << "no diagnostic";
    } catch (const knsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), "Halvex:BlockNotInSubgraph");
    }
}

class PendingEventsTest : public ::testing::Test {
protected:
    TestContext context;
    // Counts event destructions. It lives in the fixture so that it outlasts a subgraph local to a
    // test body, whose destruction still deletes events that write to it.
    int deleted = 0;

    // Leaves two events pending, one carrying an entity and one without, so that clean-up is
    // exercised for both kinds. Neither is run by the tests that use it, hence the expected count
    // of 2.
    void SchedulePending(HXExecSubgraph& subgraph, RecorderBlock& block)
    {
        subgraph.ScheduleEvent(
            new CountedEvent(5.0, 0, block.GetRecordCallback(), deleted, NewTestEntity()));
        subgraph.ScheduleEvent(new CountedEvent(6.0, 0, block.GetRecordCallback(), deleted));
    }
};

TEST_F(PendingEventsTest, ClearingTheCalendarDeletesThem)
{
    HXExecSubgraph subgraph;
    auto& block = File<RecorderBlock>(subgraph, &context);
    SchedulePending(subgraph, block);
    subgraph.ClearEvents();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(subgraph.GetNextEventTime(), kInf);
}

TEST_F(PendingEventsTest, DestroyingTheSubgraphDeletesThem)
{
    {
        // The inner scope ends the subgraph's life before the count is read.
        HXExecSubgraph subgraph;
        SchedulePending(subgraph, File<RecorderBlock>(subgraph, &context));
    }
    EXPECT_EQ(deleted, 2);
}

// Scheduled from ConnectPorts, before the run starts.
class EagerBlock : public RecorderBlock {
public:
    using RecorderBlock::RecorderBlock;
    void ConnectPorts() override { Schedule(0.0, 0, "too early"); }
};

TEST_F(PendingEventsTest, ConnectingDropsEventsScheduledWhileConnecting)
{
    HXExecSubgraph subgraph;
    auto& block = File<EagerBlock>(subgraph, &context);
    subgraph.ConnectBlocks();
    EXPECT_EQ(subgraph.GetNumPendingEvents(), 0u);
    // The event was set for 0.0 and would be due by 1.0, so an empty record means it was dropped,
    // not merely waiting.
    subgraph.RunEventsUntil(1.0);
    EXPECT_TRUE(block.Runs().empty());
}

class PassesTest : public ::testing::Test {
protected:
    // The log is reached through the class, not an instance, so entries from an earlier test would
    // otherwise show up in the next one's comparison.
    void SetUp() override { RecorderBlock::Log().clear(); }

    // Files a named block but puts it on no gateway or start list; each test does that itself. The
    // name becomes the prefix of the block's log entries, as in "in1.latch".
    RecorderBlock& Gateway(const char* name)
    {
        auto& block = File<RecorderBlock>(subgraph, &context);
        block.SetName(name);
        return block;
    }

    TestContext context;
    HXExecSubgraph subgraph;
};

TEST_F(PassesTest, InitialValuePassLatchesEveryInputBeforePropagatingAny)
{
    subgraph.AddDataInputGateway(&Gateway("in1"));
    subgraph.AddDataInputGateway(&Gateway("in2"));
    subgraph.AddDataOutputGateway(&Gateway("out"));
    // Both inputs latch before either propagates, so no input can latch a value already changed by
    // another's propagation. The output gateway leaves no entry in this pass.
    subgraph.ComputeInitialValues();
    EXPECT_EQ(RecorderBlock::Log(), (std::vector<std::string>{"in1.latch", "in2.latch",
                                                              "in1.propagate", "in2.propagate"}));
}

TEST_F(PassesTest, StartListRunsOnce)
{
    RecorderBlock& a = Gateway("a");
    Gateway("not started");
    RecorderBlock& b = Gateway("b");
    subgraph.AddStartBlock(&b);
    subgraph.AddStartBlock(&a);
    subgraph.StartBlocks();
    // Adds nothing to the log, because a started list is not started again. The entries follow the
    // order of listing, "b" then "a", not the order of creation.
    subgraph.StartBlocks();
    EXPECT_EQ(RecorderBlock::Log(), (std::vector<std::string>{"b.start", "a.start"}));
}

TEST_F(PassesTest, FiledBlocksAreFoundByHostBlockAndReplacedOnRefiling)
{
    // An invented address that serves only as a lookup key; it points to no object and must not be
    // dereferenced.
    auto* key = reinterpret_cast<KRBlock*>(0x10);
    auto first = std::make_unique<RecorderBlock>(&context);
    subgraph.AddExecBlock(key, std::move(first));
    auto second = std::make_unique<RecorderBlock>(&context);
    // Taken before the move below, which leaves the unique_ptr empty.
    HXExecBlock* replacement = second.get();
    subgraph.AddExecBlock(key, std::move(second));
    EXPECT_EQ(subgraph.FindExecBlock(key), replacement);
    EXPECT_EQ(subgraph.FindExecBlock(reinterpret_cast<KRBlock*>(0x20)), nullptr);
}

// Logs the host operations it receives.
class LoggingHostBlock : public KRExecBlock {
public:
    explicit LoggingHostBlock(std::string name) : name_(std::move(name)) {}
    void Start() override { RecorderBlock::Log().push_back(name_ + ".start"); }
    void Initialize() override { RecorderBlock::Log().push_back(name_ + ".initialize"); }
    void Enable() override { RecorderBlock::Log().push_back(name_ + ".enable"); }
    void Disable() override { RecorderBlock::Log().push_back(name_ + ".disable"); }

private:
    std::string name_;
};

TEST_F(PassesTest, WrappedHostBlocksAreFoundAndDrivenInListOrder)
{
    LoggingHostBlock gain("gain");
    LoggingHostBlock delay("delay");
    // The first wrapper gets the higher key, 0x30 against 0x10. A walk in key order would start
    // with "delay", so the expected log proves that the order of adding counts.
    auto* gainKey = reinterpret_cast<KRBlock*>(0x30);
    auto* delayKey = reinterpret_cast<KRBlock*>(0x10);
    subgraph.AddDiscreteWrapper(gainKey, std::make_unique<DiscreteBlockExecWrapper>(&gain));
    subgraph.AddDiscreteWrapper(delayKey, std::make_unique<DiscreteBlockExecWrapper>(&delay));
    EXPECT_EQ(subgraph.FindDiscreteWrapper(delayKey)->getExecBlock(), &delay);
    // An unknown key yields the shared null wrapper, not a null pointer as FindExecBlock does, so
    // callers must compare against this object to detect a miss.
    EXPECT_EQ(subgraph.FindDiscreteWrapper(reinterpret_cast<KRBlock*>(0x20)),
              &DiscreteBlockExecWrapper::mNullDomainBlock);
    subgraph.StartDiscreteBlocks();
    subgraph.InitializeDiscreteBlocks();
    subgraph.EnableDiscreteBlocks();
    subgraph.DisableDiscreteBlocks();
    EXPECT_EQ(RecorderBlock::Log(),
              (std::vector<std::string>{"gain.start", "delay.start", "gain.initialize",
                                        "delay.initialize", "gain.enable", "delay.enable",
                                        "gain.disable", "delay.disable"}));
}

TEST(CreateExecBlockByType, UnknownTypeYieldsNone)
{
    TestContext context;
    // An unrecognized name gives an empty result instead of an exception, so the caller has to
    // test for it.
    EXPECT_EQ(CreateExecBlockByType("Queue", &context, {}, nullptr), nullptr);
}

TEST(CreateExecBlockByType, HostBlockTypesGetTheirWrappers)
{
    TestContext context;
    // The cast gives null for any other class, so this checks the concrete wrapper type and not
    // just that some block was made.
    EXPECT_NE(dynamic_cast<HXMathExecBlock*>(
                  CreateExecBlockByType("GenericDiscrete", &context, {}, nullptr).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<HXFCSSExecBlock*>(
                  CreateExecBlockByType("FcnCallSubsystem", &context, {}, nullptr).get()),
              nullptr);
}

}  // namespace
