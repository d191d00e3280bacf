/*
 * Runs execution policies against a subgraph and compares the reactions its block logged: name,
 * time, priority and value. Make wires a policy to the block's React callback and to a source
 * whose value the tests change. Execute either reacts before it returns or schedules an event.
 * Scheduled events run when RunEventsUntil is called, so a test must call it before it expects
 * them in the log. The last tests cover setups that raise a diagnostic.
 */
#include "policy_test_support.h"

#include "core/SignalExecutionPolicy.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <gtest/gtest.h>

using namespace enginetest;
using namespace policytest;
using Reaction = ReactionBlock::Reaction;

namespace {

class SignalExecutionTest : public ::testing::Test {
protected:
    // A clock away from 0 makes a time taken from the subgraph, 3.0, distinguishable from the 0.0
    // that a direct update logs.
    SignalExecutionTest() { subgraph.SetCurrentTime(3.0); }

    boost::shared_ptr<SignalExecutionPolicy> Make(int executionType, std::int32_t priority)
    {
        return MakeSignalExecutionPolicy(executionType, priority, block.ReactCallback(), &block,
                                         &source);
    }

    TestContext context;
    HXExecSubgraph subgraph;
    ReactionBlock& block = File<ReactionBlock>(subgraph, &context);
    ValueSource source;
};

TEST_F(SignalExecutionTest, DirectUpdateHasRunWhenExecuteReturns)
{
    source.value = 4.0;
    Make(kExecuteDirect, 9)->Execute(nullptr);
    EXPECT_EQ(subgraph.GetNumPendingEvents(), 0u);
    // The direct update logs priority -2 although Make was given 9.
    EXPECT_EQ(block.Reactions(), (std::vector<Reaction>{{"React", 0.0, -2, 4.0}}));
}

TEST_F(SignalExecutionTest, EventTypesScheduleAtTheCurrentTimeWithTheirPriorities)
{
    source.value = 1.0;
    Make(kExecuteAtPriority, 7)->Execute(nullptr);
    Make(kExecuteAtPriorityMinus2, 7)->Execute(nullptr);
    EXPECT_TRUE(block.Reactions().empty());
    subgraph.RunEventsUntil(3.0);
    // The second policy ignores its 7 and uses -2, so its reaction comes first although it was
    // scheduled last.
    EXPECT_EQ(block.Reactions(),
              (std::vector<Reaction>{{"React", 3.0, -2, 1.0}, {"React", 3.0, 7, 1.0}}));
}

TEST_F(SignalExecutionTest, ATypeZeroReactionRunsBeforeAPullAndBlockEventsOfTheSameTime)
{
    block.ScheduleEventNow(0, block.ExtraCallback(), nullptr);   // a block event
    block.ScheduleEventNow(-1, block.ExtraCallback(), nullptr);  // an "EntityRequest"
    Make(kExecuteAtPriorityMinus2, 0)->Execute(nullptr);
    Make(kExecuteAtPriority, 0)->Execute(nullptr);
    subgraph.RunEventsUntil(3.0);
    // Lower numbers run first: -2, then -1. The two events at 0 keep the order they were scheduled
    // in, Extra before React.
    EXPECT_EQ(block.Reactions(), (std::vector<Reaction>{{"React", 3.0, -2, 0.0},
                                                        {"Extra", 3.0, -1, 0.0},
                                                        {"Extra", 3.0, 0, 0.0},
                                                        {"React", 3.0, 0, 0.0}}));
}

TEST_F(SignalExecutionTest, TheEventCarriesTheValueReadWhenScheduled)
{
    source.value = 5.0;
    Make(kExecuteAtPriority, 1)->Execute(nullptr);
    source.value = 6.0;
    subgraph.RunEventsUntil(3.0);
    EXPECT_EQ(block.Reactions(), (std::vector<Reaction>{{"React", 3.0, 1, 5.0}}));
}

TEST_F(SignalExecutionTest, DirectRequestRunsAtTheTargetsTimeWithoutReadingTheSource)
{
    source.value = 8.0;
    Make(kExecuteDirect, 0)->ExecuteRequest();
    EXPECT_EQ(source.reads, 0);
    // The block logs 0.0 instead of the source's 8.0, because the request passes no value read
    // from it.
    EXPECT_EQ(block.Reactions(), (std::vector<Reaction>{{"React", 3.0, -2, 0.0}}));
}

TEST_F(SignalExecutionTest, AnExecutionTypeOutsideTheTableIsRefused)
{
    for (int type : {-1, 3}) {
        try {
            Make(type, 0);
            ADD_FAILURE() << "accepted type " << type;
        } catch (const knsvDiagnosticException& e) {
            EXPECT_EQ(e.identifier(), "Halvex:InvalidExecutionType");
        }
    }
}

TEST_F(SignalExecutionTest, ADirectUpdateWithoutCallbackIsRefused)
{
    ExecuteViaDirectUpdate direct(nullptr, &source);
    EXPECT_THROW(direct.Execute(nullptr), knsvDiagnosticException);
}

}  // namespace
