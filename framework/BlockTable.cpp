/*
 * Holds the ordered list of block types and turns it into the table of entries handed to the host.
 * BlockTableRows supplies the rows, and BuildBlockTable runs each row's builder through
 * BuildPrototype, which rejects a null result and stamps the type code. Until the table is
 * complete the prototypes sit in owning pointers, so an exception at any step deletes those
 * already built. Only then does ownership leave this code, and the returned entries carry plain
 * pointers.
 */
#include "framework/BlockTable.h"

#include "blocks/EnabledGateBlock.h"
#include "blocks/EntityFcnCallBlock.h"
#include "blocks/EntitySinkBlock.h"
#include "blocks/EventBasedEntityGenBlock.h"
#include "blocks/EventFilterBlock.h"
#include "blocks/FIFOQueueBlock.h"
#include "blocks/HX2KRDataGatewayBlock.h"
#include "blocks/HX2KRFcnCallGatewayBlock.h"
#include "blocks/InfiniteServerBlock.h"
#include "blocks/InitialValueBlock.h"
#include "blocks/KR2HXDataGatewayBlock.h"
#include "blocks/KR2HXFcnCallGatewayBlock.h"
#include "blocks/NServerBlock.h"
#include "blocks/RandomNumberGenBlock.h"
#include "blocks/ReleaseGateBlock.h"
#include "blocks/SequenceGenBlock.h"
#include "blocks/SignalLatchBlock.h"
#include "blocks/SignalScopeBlock.h"
#include "blocks/TimeBasedEntityGenBlock.h"
#include "framework/HXPropMediator.h"
#include "framework/HXSubgraphBlock.h"

#include <korrin/diagnostics/kn_diagnostics.h>
#include <korrin/block/kr_block.h>

#include <memory>
#include <string>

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
    // Built on the first call and kept for the rest of the process, so the returned reference
    // stays valid. The row order carries through to the table unchanged.
    static const std::vector<BlockTableRow> rows = {
        {"EntitySink", &EntitySinkBlock::CreatePrototype},
        {"EvtEntGen", &EventBasedEntityGenBlock::CreatePrototype},
        {"InfiniteServer", &InfiniteServerBlock::CreatePrototype},
        {"NServer", &NServerBlock::CreatePrototype},
        {"FIFOQueue", &FIFOQueueBlock::CreatePrototype},
        {"HXSubgraph", &HXSubgraphBlock::CreatePrototype},
        {"HXPropMediator", &HXPropMediator::CreatePrototype},
        {"HX2KRGateway", &HX2KRDataGatewayBlock::CreatePrototype},
        {"KR2HXGateway", &KR2HXDataGatewayBlock::CreatePrototype},
        {"HX2KRFcnCallGateway", &HX2KRFcnCallGatewayBlock::CreatePrototype},
        {"KR2HXFcnCallGateway", &KR2HXFcnCallGatewayBlock::CreatePrototype},
        {"SignalLatch", &SignalLatchBlock::CreatePrototype},
        {"SignalScope", &SignalScopeBlock::CreatePrototype},
        {"EntityFcnCall", &EntityFcnCallBlock::CreatePrototype},
        {"EventFilter", &EventFilterBlock::CreatePrototype},
        {"InitialValue", &InitialValueBlock::CreatePrototype},
        {"ReleaseGate", &ReleaseGateBlock::CreatePrototype},
        {"EnabledGate", &EnabledGateBlock::CreatePrototype},
        {"RandomNumberGen", &RandomNumberGenBlock::CreatePrototype},
        {"SequenceGen", &SequenceGenBlock::CreatePrototype},
        {"TimeBasedEntityGen", &TimeBasedEntityGenBlock::CreatePrototype},
    };
    return rows;
}

namespace {
// Goes both into the prototype and into its table entry, so the two always agree.
constexpr std::int32_t kLibraryBlockCode = 140;

// Runs only while BuildBlockTable still owns the prototypes; after the release at its end nothing
// here deletes them.
struct PrototypeDeleter {
    void operator()(KRBlock* block) const { delete block; }
};
using OwnedPrototype = std::unique_ptr<KRBlock, PrototypeDeleter>;

OwnedPrototype BuildPrototype(const BlockTableRow& row, KRBlockContext* context)
{
    OwnedPrototype prototype(row.build(context));
    // A builder can return null without raising, as HXBlock::BuildPrototype does when installing
    // the dialog destroyed the block. The throw leaves the function, so the code after it may use
    // the pointer unchecked.
    if (prototype == nullptr) {
        const std::string message =
            "The prototype of block type '" + std::string(row.typeName) + "' could not be built.";
        knsvThrowIExceptionFromDiagnostic(
            knsvCreateDiagnosticFromIdAndMsg("HalvexDDv2:BlockError", message.c_str()), nullptr);
    }
    prototype->setBlockTypeCode(kLibraryBlockCode);
    return prototype;
}
}  // namespace

std::vector<knBlockTableEntry> BuildBlockTable(const std::vector<BlockTableRow>& rows,
                                               KRBlockContext* context)
{
    std::vector<OwnedPrototype> prototypes;
    prototypes.reserve(rows.size());
    for (const BlockTableRow& row : rows)
        prototypes.push_back(BuildPrototype(row, context));
    std::vector<knBlockTableEntry> table;
    // The extra place is for the closing entry: 21 rows give 22 entries. With the space reserved,
    // the appends below need no further allocation.
    table.reserve(rows.size() + 1);
    // Prototype i was built from row i, so one index pairs the name with its block.
    for (std::size_t i = 0; i < rows.size(); ++i)
        table.push_back({kLibraryBlockCode, rows[i].typeName, prototypes[i].get()});
    table.push_back({0, nullptr, nullptr});
    // Must stay after the last append: a prototype released earlier would leak if a later step
    // threw.
    for (OwnedPrototype& prototype : prototypes)
        prototype.release();
    return table;
}
