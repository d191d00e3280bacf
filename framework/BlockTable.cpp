#include "framework/BlockTable.h"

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
    };
    return rows;
}
