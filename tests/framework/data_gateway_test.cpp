// The data gateways' link-time checks and copies on a hand-made link: a subgraph block whose
// compiled port 0 carries the signal, and the gateway's own execution object.
#include "domain_models.h"

#include "blocks/HX2KRDataGatewayExecBlock.h"
#include "blocks/KR2HXDataGatewayExecBlock.h"
#include "core/DesEvent.h"
#include "core/HXExecSubgraph.h"
#include "framework/HXGatewayBlock.h"

#include <korrin/block/kr_block.h>
#include <korrin/sim/kr_exec_block.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
struct BlockDeleter {
    void operator()(KRBlock* block) const { delete block; }
};
using OwnedBlock = std::unique_ptr<KRBlock, BlockDeleter>;

// Copies the prototype, which is shared by the whole test program, so a test can change ports and
// widths freely.
OwnedBlock CopyOf(const std::string& typeName)
{
    return OwnedBlock(LibraryPrototypes().get(typeName).Copy());
}

// One gateway linked to port 0 of a subgraph block; signals of up to 3 complex elements.
class GatewayLink {
public:
    // Both blocks get the same width, so a link is acceptable as built; a test that wants a
    // refusal spoils one thing afterwards and before Link.
    GatewayLink(const std::string& gatewayType, int width, int dataType, int complexity)
        : subgraphBlock_(CopyOf("HXSubgraph")), gateway_(CopyOf(gatewayType))
    {
        // The subgraph block gets a port on each side, with equal data, so the same fixture serves
        // gateways in both directions. The reset comes before the ports are filled in and so
        // cannot undo the values written below.
        subgraphBlock_->setGrNumInputPorts(1);
        subgraphBlock_->setGrNumOutputPorts(1);
        subgraphBlock_->resetCompiledData();
        for (KRCompPortData* port : {&subgraphBlock_->getCompInputPort(0),
                                     &subgraphBlock_->getCompOutputPort(0)}) {
            port->width = width;
            port->dataType = dataType;
            port->complexity = complexity;
        }
        gateway_->resetCompiledData();
        gateway_->getCompInputPort(0).width = width;
        gateway_->getCompOutputPort(0).width = width;
        Attach(*subgraphBlock_, peerExec_, subgraphBuffer_);
        Attach(*gateway_, ownExec_, gatewayBuffer_);
    }

    HXGatewayBlock& Gateway() { return dynamic_cast<HXGatewayBlock&>(*gateway_); }
    KRExecBlock& PeerExec() { return peerExec_; }
    std::vector<double>& SubgraphBuffer() { return subgraphBuffer_; }
    std::vector<double>& GatewayBuffer() { return gatewayBuffer_; }

    // The gateway's exec block, filed in a subgraph and connected.
    HXExecBlock& Link()
    {
        // The raw pointer is kept for the return value, while the subgraph becomes the owner in
        // AddExecBlock. The reference handed out is therefore good only as long as this
        // GatewayLink. The subgraph is set before the ports are connected.
        HXExecBlock* block = Gateway().CreateGatewayExecBlock(subgraphBlock_.get(), 0);
        block->SetSubgraph(&subgraph_);
        subgraph_.AddExecBlock(gateway_.get(), std::unique_ptr<HXExecBlock>(block));
        block->ConnectPorts();
        return *block;
    }

private:
    // Ties block and exec block to each other and lets input and output share one buffer, so a
    // test looks at a single vector whichever way the signal goes. The exec block holds raw
    // pointers into that vector, which must not reallocate; the tests assign six values to a
    // vector of six.
    static void Attach(KRBlock& block, KRExecBlock& exec, std::vector<double>& buffer)
    {
        exec.setBlock(&block);
        exec.setInputSignalPtrs({buffer.data()}, true);
        exec.setOutputSignalPtrs({buffer.data()}, true);
        block.setSimBlockForBlock(&exec);
    }

    // Six doubles hold the largest signal used, three complex elements of two parts each.
    std::vector<double> subgraphBuffer_ = std::vector<double>(6, 0.0);
    std::vector<double> gatewayBuffer_ = std::vector<double>(6, 0.0);
    KRExecBlock peerExec_;
    KRExecBlock ownExec_;
    OwnedBlock subgraphBlock_;
    OwnedBlock gateway_;
    HXExecSubgraph subgraph_;  // owns the exec block; goes first
};

TEST(DataGateway, KR2HXLatchCopiesTheWholeSignalBothPartsOfComplexOnes)
{
    struct Case {
        int width;
        int complexity;
        std::vector<double> copied;
    };
    // The copy takes width doubles for a real signal and twice that for a complex one: 1, 3 and 6
    // here. The zeros left behind in the first two cases show that nothing past the signal is
    // written.
    for (const Case& c : {Case{1, 0, {1, 0, 0, 0, 0, 0}}, Case{3, 0, {1, 2, 3, 0, 0, 0}},
                          Case{3, 1, {1, 2, 3, 4, 5, 6}}}) {
        GatewayLink link("KR2HXGateway", c.width, 0, c.complexity);
        link.SubgraphBuffer() = {1, 2, 3, 4, 5, 6};
        HXExecBlock& block = link.Link();
        block.LatchInput();
        EXPECT_EQ(link.GatewayBuffer(), c.copied) << c.width << " " << c.complexity;
        EXPECT_EQ(block.GetParams(), nullptr);
    }
}

TEST(DataGateway, HX2KRUpdateWritesTheHostOutputAtOnce)
{
    GatewayLink link("HX2KRGateway", 2, 0, 1);
    // Width 2 and complex makes four doubles, 7 to 10. This gateway copies the other way, from its
    // own buffer to the subgraph block's.
    link.GatewayBuffer() = {7, 8, 9, 10, 0, 0};
    auto& block = dynamic_cast<HX2KRDataGatewayExecBlock&>(link.Link());
    // The output is checked straight after this call, with no host step in between.
    block.OnInputUpdate(new DesEvent(0.0, 0, nullptr, nullptr));
    EXPECT_EQ(link.SubgraphBuffer(), (std::vector<double>{7, 8, 9, 10, 0, 0}));
}

TEST(DataGateway, LinkRefusesWhatCouldNotBeCopiedNamingTheGateway)
{
    struct Case {
        const char* gatewayType;
        int dataType;
        bool withBuffer;
        int gatewayWidth;
        const char* says;
    };
    // Each row spoils one thing in a link of width 2: the data type, the signal buffer or the
    // gateway's own width.
    for (const Case& c : {Case{"KR2HXGateway", 8, true, 2, "data type 8"},
                          Case{"HX2KRGateway", 9, true, 2, "data type 9"},
                          Case{"KR2HXGateway", 0, false, 2, "no signal buffer"},
                          Case{"HX2KRGateway", 0, false, 2, "no signal buffer"},
                          Case{"KR2HXGateway", 0, true, 1, "width 2"},
                          Case{"HX2KRGateway", 0, true, 1, "width 2"}}) {
        GatewayLink link(c.gatewayType, 2, c.dataType, 0);
        if (!c.withBuffer) {
            // Both directions are emptied, so the buffer is missing whichever side the gateway
            // uses.
            link.PeerExec().setInputSignalPtrs({}, true);
            link.PeerExec().setOutputSignalPtrs({}, true);
        }
        // Replaces the width given by the constructor: 2 keeps the two ends equal, 1 makes them
        // differ.
        link.Gateway().getCompInputPort(0).width = c.gatewayWidth;
        link.Gateway().getCompOutputPort(0).width = c.gatewayWidth;
        const knsvDiagnosticItem item = RaisedItem([&link] { link.Link(); });
        EXPECT_EQ(item.identifier, "HalvexDDv2:BlockError") << c.says;
        EXPECT_NE(item.message.find(c.says), std::string::npos) << item.message;
        // The gateway is the only block named; the subgraph block at the other end is not.
        EXPECT_EQ(item.blocks, (std::vector<knBlockHandle>{link.Gateway().getHandle()}));
    }
}
}  // namespace
