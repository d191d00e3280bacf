#include "framework/BlockTable.h"

#include "blocks/EntitySinkBlock.h"
#include "blocks/FIFOQueueBlock.h"
#include "blocks/HX2KRDataGatewayBlock.h"
#include "blocks/InfiniteServerBlock.h"
#include "blocks/KR2HXDataGatewayBlock.h"
#include "blocks/NServerBlock.h"
#include "blocks/TimeBasedEntityGenBlock.h"
#include "framework/HXPropMediator.h"
#include "framework/HXSubgraphBlock.h"

// Registration order of every block type of the library:
//   EntitySink, EvtEntGen, InfiniteServer, NServer, FIFOQueue, SetAttribute, GetAttribute,
//   HXSubgraph, HXPropMediator, HX2KRGateway, KR2HXGateway, HX2KRFcnCallGateway,
//   KR2HXFcnCallGateway, SignalLatch, SignalScope, EntityFcnCall, EventFilter, InitialValue,
//   ReleaseGate, EnabledGate, RandomNumberGen, SequenceGen, TimeBasedEntityGen,
//   TesterVarNumPorts, TesterEvtEntGen, TesterEntitySink, TesterGetAttribute,
//   TesterSetAttribute, TesterSequenceGen, TesterNServer, TesterRandomNumberGen,
//   TesterFIFOQueue.
// Each type that exists has its row here at its place in that order.
const std::vector<BlockTableRow>& BlockTableRows()
{
    static const std::vector<BlockTableRow> rows = {
        {"EntitySink", &EntitySinkBlock::CreatePrototype},
        {"InfiniteServer", &InfiniteServerBlock::CreatePrototype},
        {"NServer", &NServerBlock::CreatePrototype},
        {"FIFOQueue", &FIFOQueueBlock::CreatePrototype},
        {"HXSubgraph", &HXSubgraphBlock::CreatePrototype},
        {"HXPropMediator", &HXPropMediator::CreatePrototype},
        {"HX2KRGateway", &HX2KRDataGatewayBlock::CreatePrototype},
        {"KR2HXGateway", &KR2HXDataGatewayBlock::CreatePrototype},
        {"TimeBasedEntityGen", &TimeBasedEntityGenBlock::CreatePrototype},
    };
    return rows;
}
