// The subgraph host block: its ports from the gateway counts, its two sample times and its
// one work vector, on compiled models.
#include "domain_models.h"


#include <korrin/block/kr_block.h>
#include <korrin/sim/kr_exec_block.h>

#include <gtest/gtest.h>

#include <string>

namespace {
// The model has two gateways into the subgraph and one out of it, so the unequal port counts would
// reveal inputs and outputs being swapped.
TEST(SubgraphBlock, TakesOnePortPerGatewayTwoSampleTimesAndTheFirstHitWorkVector)
{
    KRModel model(LibraryPrototypes(), "m");
    for (const char* name : {"c1", "c2"})
        model.addBlock("Constant", name);
    for (const char* name : {"in1", "in2"})
        model.addBlock("KR2HXGateway", name);
    // The chain only wires sum to out to log. The sum's two inputs are connected by hand below,
    // one line for each constant.
    AddChain(model, {{"Sum2", "sum"}, {"HX2KRGateway", "out"}, {"SignalLogger", "log"}});
    model.addSignalLine("c1", 0, "in1", 0);
    model.addSignalLine("c2", 0, "in2", 0);
    model.addSignalLine("in1", 0, "sum", 0);
    model.addSignalLine("in2", 0, "sum", 1);
    model.link();

    KRBlock& block = SubgraphBlockOf(model);
    EXPECT_EQ(block.getGrNumInputPorts(), 2);
    EXPECT_EQ(block.getGrNumOutputPorts(), 1);
    // Asserted, not merely expected, because the next lines index both sample times. The work
    // vector count is guarded in the same way.
    ASSERT_EQ(block.getPreCompNumSampleTimes(), 2);
    EXPECT_TRUE(knIsZOHContinuousTs(block.getPreCompSampleTime(0)));
    EXPECT_TRUE(knIsVariableTs(block.getPreCompSampleTime(1)));
    EXPECT_FALSE(block.getPreCompInputScalarExpansion());
    ASSERT_EQ(block.getCompNumDWork(), 1);
    const KRCompDWork& dwork = block.getCompDWork(0);
    EXPECT_EQ(dwork.name, "IsFirstHit");
    EXPECT_EQ(dwork.gnxIdentifier, "gnxIsFirstHit");
    EXPECT_EQ(dwork.width, 1);
    EXPECT_EQ(dwork.dataType, knDataTypeBoolean);
    EXPECT_EQ(dwork.complexity, 0);
    // The cast yields null for a missing object as well as for a wrong type, so this one check
    // covers both.
    EXPECT_NE(dynamic_cast<HXSubgraphExecBlock*>(block.getSimBlockForBlock()), nullptr);
}
}  // namespace
