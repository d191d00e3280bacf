/*
 * Checks function calls between blocks inside a small simulation: one block's output port is
 * connected to input ports of others, and a call on it reaches them at once, in the order they
 * were connected. Toy blocks write each method call to a shared log, which the tests compare for
 * order and time. Hooks on the blocks' output step issue the calls during a run, while other tests
 * call the ports directly without running.
 */
#include "toy_blocks.h"

#include <korrin/sim/kr_simulation.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {
class FcnCallTest : public ::testing::Test {
protected:
    FcnCallTest()
        : caller(sim.addExecBlock(std::make_unique<ToyBlock>("caller", log), {knCreateSampleTime(1.0, 0.0)})),
          callee(sim.addExecBlock(std::make_unique<ToyBlock>("callee", log), {knCreateSampleTime(-1.0, -1.0)}))
    {
    }

    // The order of these members matters: the blocks are built with the log and live in the
    // simulation, so the log must be constructed before both and destroyed after them.
    CallLog log;
    KRSimulation sim{0.0, 2.0};
    ToyBlock& caller;
    ToyBlock& callee;
};

TEST_F(FcnCallTest, CallRunsTheCalledBlockAtOnce)
{
    caller.connectFcnCallAtOutputPort(0, callee, 0);
    caller.onOutput = [](ToyBlock& b) {
        // The caller has period 1 and so also runs at 0 and 2. Calling only at 1, twice, gives
        // exactly the two logged times 1.0 and 1.0.
        if (b.getCurrentTime() == 1.0) {
            b.runFcnCallAtOutputPort(0, 0);
            b.runFcnCallAtOutputPort(0, 0);
        }
    };
    sim.run();
    EXPECT_THAT(log.timesOf("callee:Output"), ElementsAre(1.0, 1.0));
    const auto at = [&](const std::string& call) { return std::find(log.calls.begin(), log.calls.end(), call); };
    // The callee's output falls inside the caller's output step, and its update is done before the
    // caller's own update.
    EXPECT_LT(at("caller:Output@1"), at("callee:Output@1"));
    EXPECT_LT(at("callee:Update@1"), at("caller:Update@1"));
}

TEST_F(FcnCallTest, CallReachesEveryConnectedInputInOrder)
{
    ToyBlock& second = sim.addExecBlock(std::make_unique<ToyBlock>("second", log), {});
    caller.connectFcnCallAtOutputPort(1, callee, 0);
    caller.connectFcnCallAtOutputPort(1, second, 2);
    caller.runFcnCallAtOutputPort(0, 0);  // nothing connected
    EXPECT_TRUE(log.calls.empty());
    caller.startFcnCallAtOutputPort(1);
    caller.initializeFcnCallAtOutputPort(1, 1);
    caller.enableFcnCallAtOutputPort(1, 3);
    // The first number in each entry is the input port reached, the second the argument passed
    // through, so "second:EnableFcnCall2,3" is port 2 with argument 3.
    EXPECT_THAT(log.calls, ElementsAre("callee:StartFcnCall0", "second:StartFcnCall2", "callee:InitializeFcnCall0,1",
                                       "second:InitializeFcnCall2,1", "callee:EnableFcnCall0,3",
                                       "second:EnableFcnCall2,3"));
}

TEST_F(FcnCallTest, EnabledStateFollowsEnableAndDisable)
{
    caller.connectFcnCallAtOutputPort(0, callee, 1);
    EXPECT_TRUE(caller.isFCEnabledAtOutputPort(0));
    EXPECT_TRUE(callee.isFCEnabledAtInputPort(1, 0));
    caller.disableFcnCallAtOutputPort(0, 0);
    EXPECT_FALSE(caller.isFCEnabledAtOutputPort(0));
    EXPECT_FALSE(callee.isFCEnabledAtInputPort(1, 0));
    // Disabling travels along the connection to input 1 alone; input 0 of the same block keeps its
    // state.
    EXPECT_TRUE(callee.isFCEnabledAtInputPort(0, 0));
    caller.enableFcnCallAtOutputPort(0, 0);
    EXPECT_TRUE(caller.isFCEnabledAtOutputPort(0));
    EXPECT_TRUE(callee.isFCEnabledAtInputPort(1, 0));
    // A negative port answers false here, whereas connecting one raises.
    EXPECT_FALSE(caller.isFCEnabledAtOutputPort(-1));
}

TEST_F(FcnCallTest, LoopOfCallsEndsTheRunWithADiagnostic)
{
    caller.connectFcnCallAtOutputPort(0, callee, 0);
    callee.connectFcnCallAtOutputPort(0, caller, 0);
    callee.onOutput = [](ToyBlock& b) { b.runFcnCallAtOutputPort(0, 0); };
    // Each output step calls the other block, so the chain has no natural end and must be cut by
    // the recursion limit.
    caller.onOutput = [](ToyBlock& b) { b.runFcnCallAtOutputPort(0, 0); };
    try {
        sim.run();
        FAIL() << "the loop was not stopped";
    } catch (const knsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), "Korrin:FcnCallRecursionLimit");
    }
    // An error during the run still leads to a single Terminate.
    EXPECT_EQ(log.count("caller:Terminate"), 1);
    // the depth count unwound with the error: a fresh call works
    caller.onOutput = nullptr;
    // With both hooks gone the call reaches the callee and ends there, so an exception could only
    // come from a depth count left high.
    callee.onOutput = nullptr;
    EXPECT_NO_THROW(caller.runFcnCallAtOutputPort(0, 0));
}

TEST_F(FcnCallTest, NegativePortCannotBeConnected)
{
    EXPECT_THROW(caller.connectFcnCallAtOutputPort(-1, callee, 0), knsvDiagnosticException);
    EXPECT_THROW(caller.connectFcnCallAtOutputPort(0, callee, -1), knsvDiagnosticException);
}
}  // namespace
