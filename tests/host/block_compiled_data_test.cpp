/*
 * Takes a host block from its pre-compile settings to its compiled data. Pre-compile setters
 * record what a block fixes itself and leave the rest inherited. The compiled data is then started
 * from those settings or reset to empty, receives proposals from propagation, and finally has its
 * gaps filled by the default setters. That order matters, since a default must not get in ahead of
 * a proposal. Further tests cover work vectors, copying, subsystem buffers and gateways.
 */
#include "test_host_block.h"

#include <korrin/sim/kr_exec_block.h>

#include <gtest/gtest.h>

namespace {

TEST(BlockPreCompData, PortsAreGraphicalAndUnsetFieldsAreInherited)
{
    TestHostBlock b;
    // Hiding logical input 1 of the three moves the later one up: graphical 0 is logical 0 and
    // graphical 1 is logical 2. Graphical 2 no longer exists, which is why setting it further down
    // raises an error.
    b.setLogicalInpPortShown(1, false);
    b.setPreCompInputPortDataType(1, knDataTypeFcnCall);  // graphical 1 is logical 2
    b.setPreCompInputPortDims(1, KrDims({2, 3}));
    b.setPreCompInputPortDirectFeedThrough(1, false);
    b.setPreCompOutputPortExplicitFCEnableDisable(0, true);
    b.setPreCompNumSampleTimes(1);
    b.setPreCompSampleTime(0, knGetTsZOHContinuous());

    const knPreCompPortData unset = b.getPreCompInputPort(0);
    // Port 0 was never touched, so it shows the inherited state: an inherited type, complexity -1
    // and dynamic dims, with direct feedthrough on.
    EXPECT_EQ(unset.dataType, knDataTypeInherited);
    EXPECT_EQ(unset.complexity, -1);
    EXPECT_TRUE(unset.dims.isDynamic());
    EXPECT_TRUE(unset.directFeedthrough);
    const knPreCompPortData set = b.getPreCompInputPort(1);
    EXPECT_EQ(set.dataType, knDataTypeFcnCall);
    // The width is the product of the dims, 2 times 3.
    EXPECT_EQ(set.dims.getWidth(), 6);
    EXPECT_FALSE(set.directFeedthrough);
    EXPECT_TRUE(b.getPreCompOutputPort(0).explicitFCEnableDisable);
    EXPECT_TRUE(knIsZOHContinuousTs(b.getPreCompSampleTime(0)));

    EXPECT_EQ(FirstId(RaisedBy([&] { b.setPreCompInputPortDataType(2, 0); })), "Korrin:InvalidPort");
    // One sample time was declared, so index 1 is already one past the end.
    EXPECT_EQ(FirstId(RaisedBy([&] { b.getPreCompSampleTime(1); })), "Korrin:InvalidSampleTime");
    EXPECT_EQ(FirstId(RaisedBy([&] { KrDims({2, -1}); })), "Korrin:InvalidDims");
}

TEST(BlockCompiledData, CompilingStartsFromThePreCompileDataAndTheDefaultsFillTheRest)
{
    TestHostBlock b;
    b.setPreCompInputPortDataType(0, knDataTypeDouble);
    b.setPreCompInputPortComplexSignal(0, 0);
    b.setPreCompInputPortDims(0, KrDims({1}));
    b.setPreCompOutputPortDataType(1, knDataTypeBoolean);
    b.initCompiledDataFromPreComp();
    // Nothing is hidden in this test, so all three inputs are compiled.
    ASSERT_EQ(b.getCompNumInputPorts(), 3);
    EXPECT_EQ(b.getCompInputPortWidth(0), 1);
    // A width of -1 means not yet known: input 1 had no dims set, while input 0 took its width of
    // 1 from the pre-compile data.
    EXPECT_EQ(b.getCompInputPortWidth(1), -1);

    b.setCompInputPortDimsFcn(1, KrDims({3}));  // a proposal from a line
    b.setCompInputPortComplexSignalFcn(1, 1);
    b.setInputPortSamplingModeFcn(1, 0);
    b.setInputPortDimensionsModeFcn(1, 1);
    // The defaults come after the proposals and fill only what is still open. Input 1 keeps its
    // proposed width of 3 and gets just the data type, input 2 had no dims at all and becomes a
    // scalar, and output 1 keeps the boolean type set before compiling.
    b.setDefaultCompiledPortDataTypeFcn();
    b.setDefaultCompiledPortComplexSignalsFcn();
    b.setDefaultCompPortDimsFcn();
    const KRCompPortData& in1 = b.getCompInputPort(1);
    EXPECT_EQ(in1.width, 3);
    EXPECT_EQ(in1.complexity, 1);
    EXPECT_EQ(in1.dataType, knDataTypeDouble);
    EXPECT_EQ(in1.samplingMode, 0);
    EXPECT_EQ(in1.dimensionsMode, 1);
    EXPECT_EQ(b.getCompInputPort(2).dims, KrDims({1}));
    EXPECT_EQ(b.getCompOutputPortAliasedThruDataType(1), knDataTypeBoolean);
    EXPECT_EQ(FirstId(RaisedBy([&] { b.getCompOutputPortWidth(2); })), "Korrin:InvalidPort");
}

struct Proposal {
    int dataType;
    bool accepted;
    // A value of -1 means the port still inherits its type.
    int expected[3];  // inputs 0..2 afterwards (input 1 boolean, input 2 function call)
};

TEST(BlockCompiledData, ADataTypeProposalReachesEveryPlainPortAndOnlyDoublesAreTaken)
{
    // Double is type 0 and is the only proposal that changes input 0. A function call is accepted
    // but leaves the open ports as they were. Type 3 and boolean are refused, even though input 1
    // is itself boolean.
    const Proposal proposals[] = {
        {knDataTypeDouble, true, {0, knDataTypeBoolean, knDataTypeFcnCall}},
        {knDataTypeFcnCall, true, {-1, knDataTypeBoolean, knDataTypeFcnCall}},
        {3, false, {-1, knDataTypeBoolean, knDataTypeFcnCall}},
        {knDataTypeBoolean, false, {-1, knDataTypeBoolean, knDataTypeFcnCall}},
    };
    for (const Proposal& p : proposals) {
        TestHostBlock b;
        b.setFullPath("model/Test");
        // Inputs 1 and 2 are typed before compiling, so only input 0 and the outputs are open to
        // the proposal.
        b.setPreCompInputPortDataType(1, knDataTypeBoolean);
        b.setPreCompInputPortDataType(2, knDataTypeFcnCall);
        b.initCompiledDataFromPreComp();
        const knsvDiagnosticPtr d = utSetNonBoolCompPortDataTypes(&b, p.dataType);
        // An accepted proposal gives a diagnostic with no items, a refused one exactly one item.
        EXPECT_EQ(knsvGetNumItemsInDiagnostic(d), p.accepted ? 0 : 1) << p.dataType;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(b.getCompInputPort(i).dataType, p.expected[i]) << p.dataType << " port " << i;
        // The output follows only when a double was accepted; in the other three cases it stays at
        // -1.
        EXPECT_EQ(b.getCompOutputPort(1).dataType, p.accepted && p.dataType == 0 ? 0 : -1) << p.dataType;
        if (!p.accepted) {
            EXPECT_EQ(d->items[0].identifier, "Korrin:UnsupportedDataType");
            EXPECT_EQ(d->items[0].blocks, std::vector<knBlockHandle>{b.getHandle()});
            // The message counts ports from 1, so input 0 is reported as input port 1.
            EXPECT_NE(d->items[0].message.find("input port 1 of block 'model/Test'"), std::string::npos)
                << d->items[0].message;
        }
    }
}

TEST(BlockCompiledData, WorkVectorsSampleTimesAndTheExecutionObjectStayWithTheCompiledBlock)
{
    TestHostBlock b;
    b.resetCompiledData();
    b.setCompNumDWork(1);
    b.setCompDWorkInfo(0, 1, knDataTypeBoolean, 0);
    b.setCompDWorkGNXIdentifier(0, "gnxIsFirstHit");
    b.setCompDWorkName(0, "IsFirstHit");
    const KRCompDWork& w = b.getCompDWork(0);
    EXPECT_EQ(w.dataType, knDataTypeBoolean);
    EXPECT_EQ(w.name, "IsFirstHit");
    EXPECT_EQ(w.gnxIdentifier, "gnxIsFirstHit");
    // There is one work vector, so index 1 is out of range and raises an error instead of growing
    // the list.
    EXPECT_EQ(FirstId(RaisedBy([&] { b.setCompDWorkName(1, "x"); })), "Korrin:InvalidDWork");

    b.setCompNumSampleTimes(2);
    b.setCompSampleTime(1, knCreateSampleTime(0.5, 0), 3);
    EXPECT_EQ(b.getCompSampleTimeIdx(1), 3);
    // Setting the count makes room for two sample times, but only entry 1 was filled, so entry 0
    // is still null.
    EXPECT_EQ(b.getCompSampleTime(0), nullptr);

    TestHostBlock source;
    // Each source is a block together with a port index, here port 1 of the other block.
    b.setBoundedSrcsOfInputPort(0, {{&source, 1}});
    EXPECT_EQ(b.getBoundedSrcsOfInputPort(0)[0].block, &source);

    KRExecBlock exec;
    b.setSimBlockForBlock(&exec);
    b.setCompNumRuntimeParams(2);
    // The copy is taken while the block holds an execution object, a work vector and runtime
    // parameters. None of these may follow it, and the original must keep its own.
    std::unique_ptr<KRBlock> copy(b.Copy());
    EXPECT_EQ(copy->getSimBlockForBlock(), nullptr);  // the copy never reaches the source's run
    EXPECT_EQ(copy->getCompNumDWork(), 0);
    EXPECT_EQ(copy->getCompNumRuntimeParams(), 0);
    EXPECT_EQ(b.getSimBlockForBlock(), &exec);
}

TEST(BlockCompiledData, SubsystemSignalsAreTheExecutionObjectsBuffers)
{
    TestHostBlock b;
    b.setSubsystemKind(KRRootBlock::SubsystemKind::FcnCall);
    EXPECT_TRUE(DomainBlockBase::IsFcnCallSubsystem(&b));
    EXPECT_FALSE(DomainBlockBase::IsAtomicSubsystem(&b));
    // The values are never compared. The checks below look for the addresses of these two
    // variables.
    double in = 1, out = 2;
    KRExecBlock exec;
    exec.setInputSignalPtrs({&in}, true);
    exec.setOutputSignalPtrs({&out}, true);
    // Before an execution object is attached there is no buffer to give, and the answer is null,
    // not an error.
    EXPECT_EQ(DomainBlockBase::GetVoidInputForSubsystem(&b, 0, 0), nullptr);
    b.setSimBlockForBlock(&exec);
    EXPECT_EQ(DomainBlockBase::GetVoidInputForSubsystem(&b, 0, 0), &in);
    EXPECT_EQ(DomainBlockBase::GetVoidOutputForSubsystem(&b, 0, 0), &out);
    EXPECT_EQ(DomainBlockBase::GetElRealPtr(&exec, 0, 0), &in);
    // The execution object has one output buffer, so port 1 gives null as well.
    EXPECT_EQ(DomainBlockBase::GetVoidOutputForSubsystem(&b, 1, 0), nullptr);
}

}  // namespace

namespace {

// What propagation proposes for either end of a gateway reaches the other end.
TEST(BlockCompiledData, AGatewayPassesProposalsBetweenItsInputAndItsOutput)
{
    DomainGatewayBlock g("Gateway", nullptr);
    g.setGrNumInputPorts(1);
    g.setGrNumOutputPorts(1);
    g.resetCompiledData();
    // Each proposal enters at one end only: dims and data type at the input, complexity at the
    // output. The loop then expects all three at both ends, so passing in either direction is
    // covered.
    g.setCompInputPortDimsFcn(0, KrDims({3}));
    g.setCompOutputPortComplexSignalFcn(0, 0);
    g.setCompInputPortDataTypeFcn(0, knDataTypeDouble);
    for (const KRCompPortData* p : {&g.getCompInputPort(0), &g.getCompOutputPort(0)}) {
        EXPECT_EQ(p->width, 3);
        EXPECT_EQ(p->complexity, 0);
        EXPECT_EQ(p->dataType, knDataTypeDouble);
    }
}

}  // namespace
