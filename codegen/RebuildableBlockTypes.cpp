/*
 * Holds the fixed table that pairs a block type's name with the function that makes its parameter
 * definitions and the one that makes its exec block. A builder looks the type up by name, reads
 * the node's texts by the definitions and hands the resulting set to Make, so an entry's
 * definitions must describe the parameters its exec block expects.
 */
#include "codegen/RebuildableBlockTypes.h"

#include "blocks/EntitySinkBlock.h"
#include "blocks/EntitySinkExecBlock.h"
#include "blocks/EventBasedEntityGenBlock.h"
#include "blocks/EventBasedEntityGenExecBlock.h"
#include "blocks/InfiniteServerBlock.h"
#include "blocks/InfiniteServerExecBlock.h"
#include "blocks/InitialValueBlock.h"
#include "blocks/InitialValueExecBlock.h"
#include "blocks/NServerExecBlock.h"
#include "blocks/SignalLatchBlock.h"
#include "blocks/SignalLatchExecBlock.h"
#include "blocks/SignalScopeBlock.h"
#include "blocks/SignalScopeExecBlock.h"
#include "framework/HXBlockParamDefList.h"
#include "framework/HXExecSimulationContext.h"

#include <iterator>

namespace {
// Rebuilt exec blocks have no host execution object.
template <class ExecBlock>
std::unique_ptr<HXExecBlock> Make(HXExecContext* context, boost::shared_ptr<HXBlockParams> params)
{
    return std::make_unique<ExecBlock>(context, std::move(params), nullptr);
}

// Adapts the lookup by name to the table's function pointer, which takes no arguments.
HXBlockParamDefList* NServerDefinitions() { return GetBlockParamDefList("NServer"); }

const RebuildableBlockType kTypes[] = {
    {"NServer", &NServerDefinitions, &Make<NServerExecBlock>},
    {"EntitySink", &EntitySinkBlock::CreateParamDefList, &Make<EntitySinkExecBlock>},
    {"EvtEntGen", &EventBasedEntityGenBlock::CreateParamDefList,
     &Make<EventBasedEntityGenExecBlock>},
    {"SignalLatch", &SignalLatchBlock::CreateParamDefList, &Make<SignalLatchExecBlock>},
    {"InfiniteServer", &InfiniteServerBlock::CreateParamDefList, &Make<InfiniteServerExecBlock>},
    {"SignalScope", &SignalScopeBlock::CreateParamDefList, &Make<SignalScopeExecBlock>},
    {"InitialValue", &InitialValueBlock::CreateParamDefList, &Make<InitialValueExecBlock>},
};
}  // namespace

const RebuildableBlockType* FindRebuildableBlockType(const std::string& typeName)
{
    // The entry returned lives in a static table, so a caller may keep the pointer.
    for (const RebuildableBlockType& type : kTypes)
        if (typeName == type.typeName)
            return &type;
    return nullptr;
}
