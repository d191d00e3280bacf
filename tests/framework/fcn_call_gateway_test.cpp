// The function-call gateways' form and the discrete-to-host gateway's host object before and
// after its link.
#include "domain_models.h"

#include "blocks/HX2KRFcnCallGatewayKRExecBlock.h"
#include "framework/HXGatewayBlock.h"

#include <korrin/block/kr_block.h>
#include <korrin/sim/kr_fcn_call_exec_block.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
struct BlockDeleter {
    void operator()(KRBlock* block) const { delete block; }
};
using OwnedBlock = std::unique_ptr<KRBlock, BlockDeleter>;

OwnedBlock CopyOf(const std::string& typeName)
{
    return OwnedBlock(LibraryPrototypes().get(typeName).Copy());
}

// Both carry function calls in and out, the output enabled and disabled explicitly; only the
// host-to-discrete one feeds through.
TEST(FcnCallGateway, BothDeclareFunctionCallPortsAndTheirKind)
{
    const struct {
        const char* type;
        HXGatewayBlock::Kind kind;
        bool feedthrough;
        const char* displayName;
    } cases[] = {
        {"KR2HXFcnCallGateway", HXGatewayBlock::Kind::KR2HXFcnCall, true,
         "Korrin Function-Call to\nHalvex Function-Call"},
        {"HX2KRFcnCallGateway", HXGatewayBlock::Kind::HX2KRFcnCall, false,
         "Halvex Function-Call to\nKorrin Function-Call"},
    };
    for (const auto& c : cases) {
        OwnedBlock block = CopyOf(c.type);
        auto& gateway = dynamic_cast<HXGatewayBlock&>(*block);
        EXPECT_EQ(gateway.GetKind(), c.kind) << c.type;
        EXPECT_EQ(gateway.getGrName(), c.displayName) << c.type;
        EXPECT_STREQ(gateway.GetDomainName(), "HalvexDDv2");
        gateway.InitOrCheckPreCompileData();
        EXPECT_EQ(gateway.getPreCompInputPort(0).dataType, knDataTypeFcnCall) << c.type;
        EXPECT_EQ(gateway.getPreCompOutputPort(0).dataType, knDataTypeFcnCall) << c.type;
        EXPECT_TRUE(gateway.getPreCompOutputPort(0).explicitFCEnableDisable) << c.type;
        EXPECT_EQ(gateway.getPreCompInputPort(0).directFeedthrough, c.feedthrough) << c.type;
        std::unique_ptr<KRExecBlock> host(gateway.CreateExecutionBlock());
        EXPECT_NE(dynamic_cast<KrFcnCallExecInfo*>(host.get()), nullptr) << c.type;
    }
}

// Records what reaches its function-call outputs.
class CalledBlock : public KRFcnCallExecBlock {
public:
    std::vector<std::string> calls;
    void runFcnCallAtInputPort(int port, int, int task) override
    {
        calls.push_back("run " + std::to_string(port) + " task " + std::to_string(task));
    }
    void startFcnCallAtInputPort(int port, int) override
    {
        calls.push_back("start " + std::to_string(port));
    }
};

// Before its link the host object has no subgraph block to call through: a call raises,
// naming the gateway. Linked, every call goes to the subgraph block's output at its port.
TEST(FcnCallGateway, TheDiscreteToHostObjectCallsThroughItsPeerOnly)
{
    OwnedBlock gateway = CopyOf("HX2KRFcnCallGateway");
    gateway->setFullPath("m/Out");
    std::unique_ptr<KRExecBlock> made(gateway->CreateExecutionBlock());
    auto& host = dynamic_cast<HX2KRFcnCallGatewayKRExecBlock&>(*made);
    host.setBlock(gateway.get());
    const knsvDiagnosticItem raised = RaisedItem([&] { host.runFcnCallAtInputPort(0, 0, 1); });
    EXPECT_EQ(raised.identifier, "HalvexDDv2:BlockError");
    EXPECT_EQ(raised.message,
              "The function-call gateway 'm/Out' has no subgraph block to pass its calls on to.");
    EXPECT_EQ(raised.blocks, (std::vector<knBlockHandle>{gateway->getHandle()}));
    KRExecBlock plain;
    host.SetPeer(plain, 0);  // a subgraph block that makes no calls is none either
    EXPECT_FALSE(host.HasPeer());

    KRFcnCallExecBlock subgraphBlock;
    CalledBlock subsystem;
    subgraphBlock.connectFcnCallAtOutputPort(2, subsystem, 1);
    host.SetPeer(subgraphBlock, 2);
    host.runFcnCallAtInputPort(0, 0, 7);
    host.startFcnCallAtInputPort(0, 0);
    host.Start();  // its own notices do nothing
    EXPECT_EQ(subsystem.calls, (std::vector<std::string>{"run 1 task 7", "start 1"}));
}
}  // namespace
