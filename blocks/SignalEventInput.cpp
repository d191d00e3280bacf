/*
 * Gathers what blocks with an event-driven signal input have in common, in the dialog and at run
 * time. AddSignalEventParams defines the dialog fields, ReadSignalEventSettings turns their values
 * into settings, and CreateSignalEventInput passes those on to the execution context. The other
 * two functions adapt the port type and the edge popup to the update type.
 */
#include "blocks/SignalEventInput.h"

#include "blocks/EntityBlockSupport.h"

#include "core/HXExecBlock.h"
#include "core/HXExecContext.h"
#include "core/ReactiveInportPolicy.h"
#include "core/SignalExecutionPolicy.h"
#include "core/SignalUpdatePolicy.h"
#include "framework/HXBlock.h"
#include "framework/HXBlockParamDefList.h"
#include "framework/HXBlockParams.h"
#include "framework/SharedParamDefs.h"

SignalEventSettings ReadSignalEventSettings(const HXBlockParams& params,
                                            const SignalEventParams& where,
                                            int executionWithoutPriority)
{
    return {params.GetInt(where.updateType), params.GetInt(where.edge),
            params.GetBool(where.specifyPriority) ? kExecuteAtPriority : executionWithoutPriority,
            ToInt32(params.GetDouble(where.priority))};
}

boost::shared_ptr<ReactiveInportPolicy> CreateSignalEventInput(HXExecBlock& block, int port,
                                                               const SignalEventSettings& settings,
                                                               EventCallback* callback)
{
    return block.GetExecContext()->CreateReactiveInport(&block, port, settings.updateType,
                                                        settings.edge, settings.executionType,
                                                        settings.priority, callback);
}

void DeclareSignalEventInputData(HXBlock& block, int updateType)
{
    // The qualified name calls the HXBlock version directly. A virtual call would reach the
    // override of a block such as ReleaseGateBlock, which calls this function, and recurse without
    // end.
    block.HXBlock::InitOrCheckPreCompileData();
    // Logical input 0 is translated to its graphical index first; -1 means that there is no port
    // to set a type on.
    const int port = block.getGrInpPortIdxFromLogicalInpPortIdx(0);
    if (updateType != kUpdateFunctionCall || port == -1)
        return;
    block.setPreCompInputPortDataType(port, knDataTypeFcnCall);
    block.setPreCompInputPortDims(port, KrDims::DYN_DIMS);
}

void ShowSignalEdgeParam(HXBlock& block, int edgeParam, int updateType)
{
    const bool shown = updateType == kUpdateTrigger || updateType == kUpdateValueChange;
    if (shown)
        block.GetDialog()->getPrmDescs()[edgeParam]->setPrompt(
            updateType == kUpdateTrigger ? "Trigger type: " : "Type of change in signal value: ");
    block.setGrPrmVisible(edgeParam, shown);
}

void AddSignalEventParams(HXBlockParamDefList& list, int tab)
{
    // SignalEventParamsFrom counts on from the update type, so this order of edge, switch and
    // priority has to stay.
    list.Add(NewSignalEdgeTypeParamDef(tab, kParamItemVersion));
    list.Add(MakeSpecifyEventPriorityParamDef(tab, kParamItemVersion));
    list.Add(MakeEventPriorityParamDef(tab, kParamItemVersion));
}
