/*
 * Sets signal pointers on a bare KRExecBlock, outside a simulation, and checks which pointer each
 * port number gets back and which flag bits follow.
 */
#include <korrin/sim/kr_exec_block.h>

#include <gtest/gtest.h>

TEST(SignalPtrs, OnePointerPerPortOrOneForAllWithFlagsToMatch)
{
    KRExecBlock block;
    double a = 0.0, b = 0.0;

    block.setInputSignalPtrs({&a, &b}, true);
    block.setOutputSignalPtrs({&a}, false);
    EXPECT_EQ(block.getSignalPtrFlags(), KRExecBlock::KR_MULTI_INPUT_PTRS);
    EXPECT_EQ(block.getInputSignalPtr(1), &b);
    EXPECT_EQ(block.getOutputSignalPtr(0), &a);

    // Setting the pointers again replaces the flags: the input bit must be cleared, not only the
    // output bit added.
    block.setInputSignalPtrs({&a}, false);
    block.setOutputSignalPtrs({&a, &b}, true);
    EXPECT_EQ(block.getSignalPtrFlags(), KRExecBlock::KR_MULTI_OUTPUT_PTRS);
}

TEST(SignalPtrs, PointerBeyondThePortsIsNull)
{
    KRExecBlock block;
    double a = 0.0;
    block.setInputSignalPtrs({&a}, true);

    EXPECT_EQ(block.getInputSignalPtr(1), nullptr);
    EXPECT_EQ(block.getInputSignalPtr(-1), nullptr);
    EXPECT_EQ(block.getOutputSignalPtr(0), nullptr);
}
