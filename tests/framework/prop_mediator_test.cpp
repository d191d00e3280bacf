// The property mediator: what becomes known on one boundary port spreads to those unknown.
#include "domain_models.h"

#include <korrin/block/kr_block.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// Each test works on its own copy of the library's mediator, with three input ports and fresh
// compiled data, so nothing it sets reaches the prototype or another test.
class Mediator : public ::testing::Test {
protected:
    void SetUp() override
    {
        mediator->setGrNumInputPorts(3);
        mediator->resetCompiledData();
    }

    std::unique_ptr<KRBlock> mediator{LibraryPrototypes().get("HXPropMediator").Copy()};
};

TEST_F(Mediator, DimsKnownOnOnePortGoToEveryPortStillUnknownOnly)
{
    mediator->setCompInputPortDims(2, KrDims({2}));
    // This setter spreads what it is given, while the plain one above does not: had the 2 of port
    // 2 been spread, port 1 would already be known and could not end up with 3.
    mediator->setCompInputPortDimsFcn(0, KrDims({3}));
    EXPECT_EQ(mediator->getCompInputPort(0).dims, KrDims({3}));
    EXPECT_EQ(mediator->getCompInputPort(1).dims, KrDims({3}));
    EXPECT_EQ(mediator->getCompInputPort(2).dims, KrDims({2}));  // already known: kept
    // Unknown dimensions are no news to pass on, so port 1 keeps its 3.
    mediator->setCompInputPortDimsFcn(2, KrDims::DYN_DIMS);
    EXPECT_EQ(mediator->getCompInputPort(1).dims, KrDims({3}));
}

TEST_F(Mediator, AKnownComplexityGoesToEveryPortStillUnknownOnly)
{
    mediator->setCompInputPortComplexSignal(1, 0);
    // Here -1 stands for unknown, 0 for real and 1 for complex. Passing -1 settles nothing, so
    // port 2 stays open for the 1 that follows.
    mediator->setCompInputPortComplexSignalFcn(0, -1);
    EXPECT_EQ(mediator->getCompInputPort(2).complexity, -1);
    mediator->setCompInputPortComplexSignalFcn(0, 1);
    EXPECT_EQ(mediator->getCompInputPort(0).complexity, 1);
    EXPECT_EQ(mediator->getCompInputPort(1).complexity, 0);  // already real: kept
    EXPECT_EQ(mediator->getCompInputPort(2).complexity, 1);
}

TEST(MediatorModel, ABoundaryPortOfUnknownWidthTakesTheWidthOfAKnownOne)
{
    KRModel model(LibraryPrototypes(), "m");
    AddGatewayChain(model, "Constant", "BoundaryRelay");
    model.setParam("source", "Value", "[1 2 3]");
    model.compile();
    const KRBlock& relay = model.block("relay");
    EXPECT_EQ(relay.getCompInputPortWidth(0), 3);
    EXPECT_EQ(relay.getCompOutputPortWidth(0), 3);
    int mediators = 0;
    // Each comparison adds 0 or 1, so the sum is the number of mediators in the run list.
    for (const KRBlock* block : model.sortedRunList())
        mediators += block->getTypeName() == "HXPropMediator";
    EXPECT_EQ(mediators, 1);
}

TEST(MediatorModel, ASubgraphWithoutBoundaryPortsGetsNoMediator)
{
    KRModel model(LibraryPrototypes(), "m");
    AddGatewayChain(model, "Constant");
    model.compile();
    for (const KRBlock* block : model.sortedRunList())
        EXPECT_NE(block->getTypeName(), "HXPropMediator");
}
}  // namespace
