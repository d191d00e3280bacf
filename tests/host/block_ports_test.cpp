/*
 * Checks the numbering, lifetime and copying of a block's ports. Logical ports keep their index;
 * with a remap table, graphical indexes run densely over the shown ports in their graphical order,
 * and hidden ports get -1. Connection ports hold plain pointers to their peers in both directions,
 * so a port that goes away must be taken out of its peers' lists. The rest covers block
 * allocation, option words, orientation and execution objects.
 */
#include "test_host_block.h"

#include <korrin/sim/kr_exec_block.h>

#include <gtest/gtest.h>

namespace {

TEST(BlockPorts, HiddenLogicalPortHasNoGraphicalIndexAndTheShownOnesStayDense)
{
    TestHostBlock b;
    EXPECT_TRUE(b.hasPortRemapTable());
    EXPECT_NE(b.getOptions(KROptionWord::DialogInfo) & KR_DIALOG_INFO_HAS_PORT_REMAP, 0u);
    b.setLogicalInpPortShown(1, false);
    EXPECT_EQ(b.getNumLogicalInpPorts(), 3);
    EXPECT_EQ(b.getGrNumInputPorts(), 2);
    // With port 1 of three hidden, logical 0, 1, 2 map to graphical 0, -1, 1, and graphical 1
    // leads back to logical 2.
    const int expectedGr[] = {0, -1, 1};
    for (int l = 0; l < 3; ++l) {
        EXPECT_EQ(b.getGrInpPortIdxFromLogicalInpPortIdx(l), expectedGr[l]) << l;
        EXPECT_EQ(b.getLogicalInputPort(l)->getGraphicalIndex(), expectedGr[l]) << l;
    }
    EXPECT_EQ(b.getLogicalInpPortIdxFromGrInpPortIdx(1), 2);
    // Two graphical ports remain, so index 2 is out of range: the index lookup gives -1 and the
    // port lookup null, without raising.
    EXPECT_EQ(b.getLogicalInpPortIdxFromGrInpPortIdx(2), -1);
    EXPECT_EQ(b.getGrInputPort(1), b.getLogicalInputPort(2));
    EXPECT_EQ(b.getGrInputPort(2), nullptr);

    b.setLogicalOutPortShown(0, false);
    EXPECT_EQ(b.getGrOutPortIdxFromLogicalOutPortIdx(0), -1);
    EXPECT_EQ(b.getGrOutPortIdxFromLogicalOutPortIdx(1), 0);
    // Showing the port again moves logical 2 from graphical 1 back to 2.
    b.setLogicalInpPortShown(1, true);
    EXPECT_EQ(b.getGrInpPortIdxFromLogicalInpPortIdx(2), 2);
}

TEST(BlockPorts, GraphicalOrderDecidesTheNumbering)
{
    TestHostBlock b;
    // Ports 0 and 2 trade places while port 1 stays, so the numbering is read after both calls.
    b.RegLogicalInpPortAndSetGrInpPortOrder(0, 2);
    b.RegLogicalInpPortAndSetGrInpPortOrder(2, 0);
    EXPECT_EQ(b.getGrInpPortIdxFromLogicalInpPortIdx(0), 2);
    EXPECT_EQ(b.getGrInpPortIdxFromLogicalInpPortIdx(1), 1);
    EXPECT_EQ(b.getGrInpPortIdxFromLogicalInpPortIdx(2), 0);
    EXPECT_EQ(b.getLogicalInpPortIdxFromGrInpPortIdx(0), 2);
}

// Blocks that never finalise their logical ports keep logical indexes as graphical ones.
TEST(BlockPorts, WithoutRemapTableHiddenPortsKeepTheirLogicalIndex)
{
    TestHostBlock b;
    // Clearing this one bit switches the remapping off; the block otherwise keeps its three
    // logical inputs.
    b.clearOptionBits(KROptionWord::DialogInfo, KR_DIALOG_INFO_HAS_PORT_REMAP);
    EXPECT_FALSE(b.hasPortRemapTable());
    b.setLogicalInpPortShown(1, false);
    EXPECT_EQ(b.getGrInpPortIdxFromLogicalInpPortIdx(1), 1);
    // Without the table the hidden port still counts.
    EXPECT_EQ(b.getGrNumInputPorts(), 3);

    b.setGrNumInputPorts(2);  // a plain block: n ports, each its own graphical port
    EXPECT_EQ(b.getNumLogicalInpPorts(), 2);
    EXPECT_EQ(b.getGrInpPortIdxFromLogicalInpPortIdx(1), 1);
}

TEST(BlockPorts, PortsTheBlockLacksRaiseWithTheBlock)
{
    TestHostBlock b;
    // The block has inputs 0 to 2, so 3 is the first index it lacks.
    const knsvDiagnostic d = RaisedBy([&] { b.setLogicalInpPortShown(3, false); });
    EXPECT_EQ(FirstId(d), "Korrin:InvalidPort");
    ASSERT_EQ(d.items.size(), 1u);
    EXPECT_EQ(d.items[0].blocks, std::vector<knBlockHandle>{b.getHandle()});
    EXPECT_EQ(FirstId(RaisedBy([&] { b.getGrOutPortIdxFromLogicalOutPortIdx(-1); })), "Korrin:InvalidPort");
    EXPECT_EQ(FirstId(RaisedBy([&] { b.setGrNumRightConnectionPorts(-1); })), "Korrin:InvalidPort");
    // The getter answers null for a missing port, unlike the calls above, which raise.
    EXPECT_EQ(b.getGrLeftConnectionPort(1), nullptr);
}

TEST(BlockPorts, ConnectionPortsKeepTheirTypesAndLeaveTheirPeersWhenTheyGo)
{
    TestHostBlock a, b;
    knPort_tag* out = a.getGrRightConnectionPort(0);
    EXPECT_STREQ(a.GetDomainPortTypeName(1), "TestDomain.Out");
    EXPECT_EQ(out->getBlock(), &a);

    b.setGrNumLeftConnectionPorts(3);
    // Growing the row keeps port 0 with its type; the added port 2 has an empty one.
    EXPECT_EQ(b.getGrLeftConnectionPort(0)->domainPortType, "TestDomain.In");
    EXPECT_EQ(b.getGrLeftConnectionPort(2)->domainPortType, "");
    knPort_tag* in = b.getGrLeftConnectionPort(2);
    // A connection is entered on both sides by hand, as each port has its own list.
    out->connected.push_back(in);
    in->connected.push_back(out);
    EXPECT_EQ(DomainBlockBase::GetActPortsConnectedToConnPort(out), std::vector<knPort_tag*>{in});

    // Ports 1 and 2 go, so the pointer in must not be used after this line; the port at the other
    // end has dropped it.
    b.setGrNumLeftConnectionPorts(1);
    EXPECT_TRUE(out->connected.empty());
}

TEST(BlockPorts, ACopyHasItsOwnUnconnectedPortsAndAHandleOfItsOwn)
{
    auto source = std::make_unique<TestHostBlock>();
    source->setLogicalInpPortShown(2, false);
    TestHostBlock other;
    source->getGrRightConnectionPort(0)->connected.push_back(other.getGrLeftConnectionPort(0));
    other.getGrLeftConnectionPort(0)->connected.push_back(source->getGrRightConnectionPort(0));

    std::unique_ptr<KRBlock> copy(source->Copy());
    EXPECT_NE(copy->getHandle(), source->getHandle());
    // The handle is the block's own address, so a copy cannot share it.
    EXPECT_EQ(copy->getHandle(), static_cast<const void*>(copy.get()));
    EXPECT_EQ(copy->getGrNumInputPorts(), 2);
    EXPECT_EQ(copy->getGrRightConnectionPort(0)->domainPortType, "TestDomain.Out");
    EXPECT_EQ(copy->getGrRightConnectionPort(0)->getBlock(), copy.get());
    EXPECT_TRUE(copy->getGrRightConnectionPort(0)->connected.empty());

    source.reset();  // the peer forgets the port that went
    EXPECT_TRUE(other.getGrLeftConnectionPort(0)->connected.empty());
}

TEST(BlockPorts, BlocksComeFromTheHostAllocator)
{
    // Compared as a difference, since other blocks may be alive when the test runs.
    const std::size_t before = KRRootBlock::getNumAllocatedBlocks();
    KRBlock* b = new TestHostBlock;
    KRBlock* c = b->Copy();
    EXPECT_EQ(KRRootBlock::getNumAllocatedBlocks(), before + 2);
    delete b;
    delete c;
    EXPECT_EQ(KRRootBlock::getNumAllocatedBlocks(), before);
}

TEST(BlockPorts, OptionWordsAreSeparate)
{
    TestHostBlock b;
    // 0x2002 | 0x1000 is 0x3002; clearing 0x2002 leaves 0x1000.
    b.setOptionBits(KROptionWord::Block, 0x2002 | 0x1000);
    b.clearOptionBits(KROptionWord::Block, 0x2002);
    b.setOptionBits(KROptionWord::DialogInfo, 0x400 | 0x2);
    EXPECT_EQ(b.getOptions(KROptionWord::Block), 0x1000u);
    EXPECT_EQ(b.getOptions(KROptionWord::PortLayout), KR_PORT_LAYOUT_LOGICAL_PORTS);
    // Setting bits adds to the word, so the remap bit the block already had is still there.
    EXPECT_EQ(b.getOptions(KROptionWord::DialogInfo), 0x400u | 0x2u | KR_DIALOG_INFO_HAS_PORT_REMAP);
}

TEST(BlockPorts, OrientationIsAQuarterTurnCountThatCopiesCarry)
{
    TestHostBlock b;
    b.setGrOrientation(3);
    std::unique_ptr<KRBlock> copy(b.Copy());
    EXPECT_EQ(copy->getGrOrientation(), 3);
    // Valid counts end at 3; the refused 4 leaves the old value in place.
    EXPECT_EQ(FirstId(RaisedBy([&] { b.setGrOrientation(4); })), "Korrin:InvalidOrientation");
    EXPECT_EQ(b.getGrOrientation(), 3);
}

TEST(BlockPorts, GatewayBlocksMakeAPlainExecutionObject)
{
    DomainGatewayBlock gateway("Gateway", nullptr);
    // The caller owns the execution object and has to delete it.
    std::unique_ptr<KRExecBlock> exec(gateway.CreateExecutionBlock());
    EXPECT_NE(exec, nullptr);
    TestHostBlock b;
    EXPECT_EQ(b.CreateExecutionBlock(), nullptr);
}

}  // namespace
