/*
 * Runs blocks that record their calls in a shared log through a KRSimulation and compares the log
 * with the expected calls and times. The fixture's add hands a block and its sample times to the
 * simulation and returns a reference, on which a test can install an onOutput hook that asks for
 * the next hit, pauses or raises in the middle of a step. Blocks have to be added before run, and
 * a simulation can be run only once, so each test builds its own.
 */
#include "toy_blocks.h"

#include <korrin/sim/discrete_block_exec_wrapper.h>
#include <korrin/sim/kr_simulation.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {
const double inf = std::numeric_limits<double>::infinity();

knSampleTimePtr discrete(double period, double offset = 0.0) { return knCreateSampleTime(period, offset); }
// A block with this sample time runs at the start and then at the times it asks for through
// setVarTsNextHitTime.
knSampleTimePtr variable() { return knCreateSampleTime(-2.0, 0.0); }
// The run loop gives this sample time no hits, and it gets no place in the model's table.
knSampleTimePtr triggered() { return knCreateSampleTime(-1.0, -1.0); }

class SimulationTest : public ::testing::Test {
protected:
    // The simulation takes ownership of the block, so the returned reference is good only while
    // sim lives.
    ToyBlock& add(KRSimulation& sim, const std::string& name, std::vector<knSampleTimePtr> sampleTimes)
    {
        return sim.addExecBlock(std::make_unique<ToyBlock>(name, log), sampleTimes);
    }

    // Outlives the simulations, which are locals of the test bodies: a paused one still logs its
    // Terminate while being destroyed.
    CallLog log;
};

struct RateCase {
    const char* name;
    std::vector<knSampleTimePtr> probe;  // sample times of the block watched
    std::vector<knSampleTimePtr> other;  // of a second block that sets steps of its own
    double start, stop;
    std::vector<double> probeOutputs;
};

// googletest finds this by argument lookup and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class RateTest : public SimulationTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateTest, BlockRunsAtItsHits)
{
    const RateCase& c = GetParam();
    KRSimulation sim(c.start, c.stop);
    add(sim, "probe", c.probe);
    add(sim, "other", c.other);
    sim.run();
    EXPECT_THAT(log.timesOf("probe:Output"), ElementsAreArray(c.probeOutputs));
    EXPECT_THAT(log.timesOf("probe:Update"), ElementsAreArray(c.probeOutputs));
}

// Hits are period * n + offset counted from time 0, not from the start: period 2 from 3 to 9 hits
// at 4, 6 and 8, and offset 0.5 gives 0.5, 1.5 and 2.5, as 3.5 is past the stop. Periods 3 and 2
// give 0, 2, 3, 4, 6, with the shared hits 0 and 6 run once. The start and the stop are steps even
// when no rate hits there, which is why the ZOH block also runs at 0 and 4 beside a rate hitting
// at 0.5 and 2.5.
INSTANTIATE_TEST_SUITE_P(
    SampleTimes, RateTest,
    ::testing::Values(
        RateCase{"DiscreteFromStart", {discrete(1.0)}, {}, 0.0, 3.0, {0, 1, 2, 3}},
        RateCase{"DiscreteWithOffset", {discrete(1.0, 0.5)}, {}, 0.0, 3.0, {0.5, 1.5, 2.5}},
        RateCase{"DiscreteStartingLate", {discrete(2.0)}, {}, 3.0, 9.0, {4, 6, 8}},
        RateCase{"ZohAtEveryMajorStep", {knGetTsZOHContinuous()}, {discrete(2.0, 0.5)}, 0.0, 4.0, {0, 0.5, 2.5, 4}},
        RateCase{"ZohAloneAtStartAndStop", {knGetTsZOHContinuous()}, {}, 1.0, 5.0, {1, 5}},
        RateCase{"TriggeredNeverInTheLoop", {triggered()}, {discrete(1.0)}, 0.0, 3.0, {}},
        RateCase{"NoSampleTimeNeverRuns", {}, {discrete(1.0)}, 0.0, 2.0, {}},
        RateCase{"FirstOfTwoRatesHits", {discrete(3.0), discrete(2.0)}, {}, 0.0, 6.0, {0, 2, 3, 4, 6}},
        RateCase{"StartEqualsStop", {discrete(1.0)}, {}, 2.0, 2.0, {2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulationTest, RatesThatMeetByRoundingShareOneStep)
{
    KRSimulation sim(0.0, 0.3);
    add(sim, "tenth", {discrete(0.1)});
    add(sim, "third", {discrete(0.3)});
    sim.run();
    // In doubles 3 * 0.1 is 0.30000000000000004, just past both 0.3 and the stop. Compared
    // exactly, the fourth hit of tenth would be lost; with a tolerance both blocks run in one last
    // step.
    EXPECT_EQ(log.timesOf("tenth:Output").size(), 4u);
    EXPECT_EQ(log.timesOf("third:Output").size(), 2u);
}

// The message shows the numbers as written: a fixed six decimals would make both 0.000000.
TEST_F(SimulationTest, PeriodTooSmallForTheTimeEndsTheRunInsteadOfHanging)
{
    KRSimulation sim(1.0e6, 2.0e6);
    // Neighbouring doubles near 1e6 are about 1.2e-10 apart, so adding 1e-12 leaves the time
    // unchanged and the run could never advance.
    add(sim, "tiny", {discrete(1.0e-12)});
    try {
        sim.run();
        FAIL() << "the run did not stop";
    } catch (const knsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), "Korrin:InvalidSampleTime");
        EXPECT_EQ(e.message(), "The sample time 1e-12 is too small for the simulation time 1e+06.");
    }
    EXPECT_EQ(log.count("tiny:Terminate"), 1);
}

TEST_F(SimulationTest, VariableSampleTimeRunsAtTheTimesItAsksFor)
{
    KRSimulation sim(0.0, 5.0);
    std::vector<double> asks{0.3, 1.7, inf};
    ToyBlock& block = add(sim, "var", {variable()});
    // The hook keeps its own index: the output at 0 asks for 0.3, that at 0.3 for 1.7, and that at
    // 1.7 for infinity, which means no further hit.
    block.onOutput = [&, next = size_t{0}](ToyBlock& b) mutable { b.setVarTsNextHitTime(asks[next++]); };
    add(sim, "zoh", {knGetTsZOHContinuous()});
    sim.run();
    EXPECT_THAT(log.timesOf("var:Output"), ElementsAre(0.0, 0.3, 1.7));
    EXPECT_THAT(log.timesOf("zoh:Output"), ElementsAre(0.0, 0.3, 1.7, 5.0));
}

// However little later than the step it is asked in, a variable hit gets a step of its own: its
// object may run nothing before that time.
TEST_F(SimulationTest, VariableHitJustAfterTheStepGetsAStepOfItsOwn)
{
    KRSimulation sim(0.0, 2.0);
    // Both times are tiny beside the period of 1, yet they may not be merged with the step at 0 as
    // nearly equal discrete hits are.
    std::vector<double> asks{1e-20, 0x1p-48, inf};
    ToyBlock& block = add(sim, "var", {variable()});
    block.onOutput = [&, next = size_t{0}](ToyBlock& b) mutable { b.setVarTsNextHitTime(asks[next++]); };
    add(sim, "pace", {discrete(1.0)});
    sim.run();
    EXPECT_THAT(log.timesOf("var:Output"), ElementsAre(0.0, 1e-20, 0x1p-48));
    EXPECT_THAT(log.timesOf("pace:Output"), ElementsAre(0.0, 1.0, 2.0));
}

TEST_F(SimulationTest, VariableHitIsUsedUpWhenTheBlockDoesNotAskAgain)
{
    KRSimulation sim(0.0, 3.0);
    // No hook is set, so the block asks for nothing: it runs at the start and not at the later
    // steps of pace.
    add(sim, "var", {variable()});
    add(sim, "pace", {discrete(1.0)});
    sim.run();
    EXPECT_THAT(log.timesOf("var:Output"), ElementsAre(0.0));
}

TEST_F(SimulationTest, ZohAndVariableBlockRunsAtEveryStepAndAtItsLatestRequest)
{
    KRSimulation sim(0.0, 2.0);
    ToyBlock& block = add(sim, "subgraph", {knGetTsZOHContinuous(), variable()});
    // A new request replaces the pending one. The output at 0.75 asks for 1.5, but the ZOH run at
    // 1 asks for 1.75 instead, so there is no step at 1.5.
    block.onOutput = [](ToyBlock& b) { b.setVarTsNextHitTime(b.getCurrentTime() + 0.75); };
    add(sim, "pace", {discrete(1.0)});
    sim.run();
    EXPECT_THAT(log.timesOf("subgraph:Output"), ElementsAre(0.0, 0.75, 1.0, 1.75, 2.0));
}

TEST_F(SimulationTest, StepRunsAllOutputsBeforeAnyUpdate)
{
    KRSimulation sim(0.0, 0.0);
    add(sim, "a", {discrete(1.0)});
    add(sim, "b", {discrete(1.0)});
    sim.run();
    // Each stage goes through all blocks in the order they were added before the next stage
    // begins, so no state is updated while outputs of the same step are still to be computed.
    EXPECT_THAT(log.calls, ElementsAre("a:Start", "b:Start", "a:Initialize", "b:Initialize", "a:Enable", "b:Enable",
                                       "a:Output@0", "b:Output@0", "a:Update@0", "b:Update@0", "a:Terminate",
                                       "b:Terminate"));
    EXPECT_TRUE(sim.isTerminated());
}

TEST_F(SimulationTest, ModelSampleTimeTableAndTaskHitFlags)
{
    KRSimulation sim(0.0, 2.0);
    ToyBlock& slow = add(sim, "slow", {discrete(2.0), triggered()});
    ToyBlock& fast = add(sim, "fast", {discrete(1.0), variable()});
    add(sim, "zoh", {knGetTsZOHContinuous()});
    ASSERT_EQ(sim.getNumSampleTimes(), 4);  // ZOH, 1, 2, fast's variable
    // Discrete rates are ordered by period and not by when they were added: slow came first, but
    // its 2 stands behind fast's 1. The triggered time has no entry and reports -1.
    EXPECT_EQ(slow.getBlockSampleTimeIdx(0), 2);
    EXPECT_EQ(slow.getBlockSampleTimeIdx(1), -1);
    EXPECT_EQ(fast.getBlockSampleTimeIdx(0), 1);
    EXPECT_EQ(fast.getBlockSampleTimeIdx(1), 3);
    EXPECT_EQ(fast.getSampleTimeTaskIdx(3), 3);
    EXPECT_EQ(fast.getHitFlagMode(), 1);

    std::vector<std::string> flags;
    fast.onOutput = [&](ToyBlock& b) {
        std::string f;
        for (int task = 0; task < b.getNumSampleTimes(); ++task)
            f += b.isTaskHit(task) ? '1' : '0';
        flags.push_back(f);
    };
    sim.run();
    // Each character is one task, in table order. At 0 all hit; at 1 only ZOH and period 1; at 2
    // period 2 joins them. The variable task stays 0 after the start because no new hit is asked
    // for.
    EXPECT_THAT(flags, ElementsAre("1111", "1100", "1110"));
}

TEST_F(SimulationTest, HitFlagModeIsTheHosts)
{
    KRSimulation sim(0.0, 0.0);
    sim.setHitFlagMode(0);
    EXPECT_EQ(add(sim, "a", {discrete(1.0)}).getHitFlagMode(), 0);
}

TEST_F(SimulationTest, PauseAndContinueReachEveryBlock)
{
    KRSimulation sim(0.0, 4.0);
    ToyBlock& a = add(sim, "a", {discrete(1.0)});
    add(sim, "b", {discrete(1.0)});
    a.onOutput = [&](ToyBlock& b) {
        // The request comes in the middle of a step, which is still finished for both blocks,
        // Update included: after continueRun the first calls are the outputs at 3.
        if (b.getCurrentTime() == 2.0)
            sim.pause();
    };
    sim.run();
    ASSERT_TRUE(sim.isPaused());
    EXPECT_EQ(sim.getCurrentTime(), 2.0);
    EXPECT_THAT(log.timesOf("a:Output"), ElementsAre(0, 1, 2));
    EXPECT_EQ(log.count("a:Status0"), 1);
    EXPECT_EQ(log.count("b:Status0"), 1);
    EXPECT_EQ(log.count("a:Terminate"), 0);

    sim.pause();  // already paused: nothing more
    log.calls.clear();
    sim.continueRun();
    EXPECT_THAT(log.calls, ElementsAre("a:Status1", "b:Status1", "a:Output@3", "b:Output@3", "a:Update@3",
                                       "b:Update@3", "a:Output@4", "b:Output@4", "a:Update@4", "b:Update@4",
                                       "a:Terminate", "b:Terminate"));
}

TEST_F(SimulationTest, DestroyingAPausedRunTerminatesIt)
{
    {
        KRSimulation sim(0.0, 4.0);
        add(sim, "a", {discrete(1.0)});
        // A pause asked for before the run is kept, and stops it after the first step.
        sim.pause();
        sim.run();
        EXPECT_THAT(log.timesOf("a:Output"), ElementsAre(0));
    }
    EXPECT_EQ(log.count("a:Terminate"), 1);
}

TEST_F(SimulationTest, ErrorInAStepEndsTheRunAndTerminatesOnce)
{
    KRSimulation sim(0.0, 5.0);
    ToyBlock& a = add(sim, "a", {discrete(1.0)});
    add(sim, "b", {discrete(1.0)});
    a.onOutput = [](ToyBlock& b) {
        if (b.getCurrentTime() == 2.0)
            knsvThrowIExceptionFromDiagnostic(knsvCreateDiagnosticFromIdAndMsg("Toy:Broken", "broken"), nullptr);
    };
    try {
        sim.run();
        FAIL() << "the error did not reach the caller";
    } catch (const knsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), "Toy:Broken");
    }
    EXPECT_TRUE(sim.isTerminated());
    EXPECT_EQ(sim.getCurrentTime(), 2.0);
    // The error leaves the step at once, so b, which comes after a, has no output at 2.
    EXPECT_THAT(log.timesOf("b:Output"), ElementsAre(0, 1));
    EXPECT_EQ(log.count("a:Terminate"), 1);
    EXPECT_EQ(log.count("b:Terminate"), 1);
}

// Raises from the one operation named in failIn, with the identifier "Toy:" plus that name.
// Terminate is logged before it can raise, so a failing call is counted too.
class FailingBlock : public KRExecBlock {
public:
    FailingBlock(const char* failIn, CallLog& log) : failIn_(failIn), log_(log) {}
    void Start() override { fail("Start"); }
    void Terminate() override
    {
        log_.calls.push_back("failing:Terminate");
        fail("Terminate");
    }

private:
    void fail(const std::string& operation)
    {
        if (operation == failIn_)
            knsvThrowIExceptionFromDiagnostic(
                knsvCreateDiagnosticFromIdAndMsg(("Toy:" + operation).c_str(), operation.c_str()), nullptr);
    }
    std::string failIn_;
    CallLog& log_;
};

TEST_F(SimulationTest, ErrorInStartStillTerminatesEveryBlock)
{
    KRSimulation sim(0.0, 1.0);
    sim.addExecBlock(std::make_unique<FailingBlock>("Start", log), {discrete(1.0)});
    add(sim, "b", {discrete(1.0)});
    EXPECT_THROW(sim.run(), knsvDiagnosticException);
    EXPECT_EQ(log.count("failing:Terminate"), 1);
    EXPECT_EQ(log.count("b:Terminate"), 1);
    // b is terminated although it was never started, so a block's Terminate has to cope with a
    // missing Start.
    EXPECT_EQ(log.count("b:Start"), 0);
}

TEST_F(SimulationTest, ErrorInTerminateIsRaisedAfterEveryBlockTerminated)
{
    knsvClearReportedWarnings();
    KRSimulation sim(0.0, 1.0);
    sim.addExecBlock(std::make_unique<FailingBlock>("Terminate", log), {discrete(1.0)});
    add(sim, "b", {discrete(1.0)});
    try {
        sim.run();
        FAIL() << "the error did not reach the caller";
    } catch (const knsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), "Toy:Terminate");
    }
    EXPECT_EQ(log.count("failing:Terminate"), 1);
    EXPECT_EQ(log.count("b:Terminate"), 1);
    EXPECT_TRUE(knsvReportedWarnings().empty());
}

TEST_F(SimulationTest, ErrorInTerminateAfterAnErrorBecomesAWarning)
{
    knsvClearReportedWarnings();
    KRSimulation sim(0.0, 1.0);
    ToyBlock& a = add(sim, "a", {discrete(1.0)});
    a.onOutput = [](ToyBlock&) {
        knsvThrowIExceptionFromDiagnostic(knsvCreateDiagnosticFromIdAndMsg("Toy:Broken", "broken"), nullptr);
    };
    sim.addExecBlock(std::make_unique<FailingBlock>("Terminate", log), {discrete(1.0)});
    try {
        sim.run();
        FAIL() << "the error did not reach the caller";
    } catch (const knsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), "Toy:Broken");
    }
    // Only one error can reach the caller, and the first one wins; the later one from Terminate is
    // kept as a warning.
    ASSERT_EQ(knsvReportedWarnings().size(), 1u);
    EXPECT_EQ(knsvReportedWarnings()[0].identifier, "Toy:Terminate");
    knsvClearReportedWarnings();
}

// A missing error is recorded with ADD_FAILURE, which does not end the test, so the checks after
// it still run.
void expectRaises(const std::function<void()>& call, const std::string& identifier)
{
    try {
        call();
        ADD_FAILURE() << "no error, expected " << identifier;
    } catch (const knsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), identifier);
    }
}

TEST_F(SimulationTest, MisuseRaisesClearErrors)
{
    expectRaises([] { KRSimulation(2.0, 1.0); }, "Korrin:InvalidSimulationTime");
    expectRaises([] { KRSimulation(0.0, inf); }, "Korrin:InvalidSimulationTime");

    KRSimulation sim(0.0, 1.0);
    // The pair -1, 0 stands for an inherited rate, which has to be resolved to a real one before
    // the block is added.
    expectRaises([&] { add(sim, "inherited", {knCreateSampleTime(-1.0, 0.0)}); }, "Korrin:InvalidSampleTime");
    expectRaises([&] { add(sim, "null", {knSampleTimePtr()}); }, "Korrin:InvalidSampleTime");
    ToyBlock& a = add(sim, "a", {discrete(1.0)});
    expectRaises([&] { a.setVarTsNextHitTime(std::nan("")); }, "Korrin:InvalidNextHitTime");
    expectRaises([&] { a.getBlockSampleTime(1); }, "Korrin:IndexOutOfRange");
    expectRaises([&] { a.getSampleTimeTaskIdx(5); }, "Korrin:IndexOutOfRange");
    expectRaises([&] { sim.continueRun(); }, "Korrin:SimulationNotPaused");
    sim.run();
    expectRaises([&] { sim.run(); }, "Korrin:SimulationStarted");
    expectRaises([&] { add(sim, "late", {discrete(1.0)}); }, "Korrin:SimulationStarted");
    expectRaises([&] { sim.pause(); }, "Korrin:SimulationTerminated");

    ToyBlock detached("detached", log);
    expectRaises([&] { detached.getCurrentTime(); }, "Korrin:NotInSimulation");
}

TEST_F(SimulationTest, SampleTimeReportsTheTaskItIsGivenUntilTheTableIsRenumbered)
{
    KRSimulation sim(0.0, 2.0);
    ToyBlock& a = add(sim, "a", {discrete(1.0), discrete(2.0)});
    sim.setSampleTimeTask(1, 7);
    EXPECT_EQ(a.getSampleTimeTaskIdx(0), 0);
    EXPECT_EQ(a.getSampleTimeTaskIdx(1), 7);
    expectRaises([&] { sim.setSampleTimeTask(2, 0); }, "Korrin:IndexOutOfRange");
    expectRaises([&] { sim.setSampleTimeTask(-1, 0); }, "Korrin:IndexOutOfRange");
    expectRaises([&] { sim.setSampleTimeTask(0, -1); }, "Korrin:IndexOutOfRange");
    // The new rate moves the table to 0.5, 1, 2. Period 2 goes from index 1 to 2 and its task is
    // its index again; the 7 set before is dropped.
    add(sim, "b", {discrete(0.5)});
    EXPECT_EQ(a.getSampleTimeTaskIdx(2), 2);

    // The task changes what blocks are told, not when they run.
    sim.setSampleTimeTask(1, 2);
    sim.run();
    EXPECT_THAT(log.timesOf("a:Output"), ElementsAre(0, 1, 2));
    expectRaises([&] { sim.setSampleTimeTask(0, 0); }, "Korrin:SimulationStarted");
}

TEST_F(SimulationTest, WrapperForwardsToItsBlockAndTheNullWrapperDoesNothing)
{
    KRSimulation sim(0.0, 0.0);
    ToyBlock& a = add(sim, "a", {discrete(1.0)});
    DiscreteBlockExecWrapper wrapper(&a);
    wrapper.Start();
    wrapper.Output();
    wrapper.Update();
    EXPECT_THAT(log.calls, ElementsAre("a:Start", "a:Output@0", "a:Update@0"));

    // One shared wrapper without a block. Code can call it like any other, with no test for null
    // first.
    DiscreteBlockExecWrapper& none = DiscreteBlockExecWrapper::mNullDomainBlock;
    EXPECT_EQ(none.getExecBlock(), nullptr);
    none.Output();
    none.Update();
    none.Start();
    none.Initialize();
    none.Enable();
    none.Disable();
}
}  // namespace
