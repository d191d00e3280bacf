/*
 * Binds a host function-call subsystem's ports to event policies and republishes its outputs when
 * called. The constructor builds one policy per host port, in port order, and hands the single
 * callback to the control port. OnFunctionCall then works from the stored output policies alone,
 * so the event serves purely as a trigger.
 */
#include "framework/HXFCSSExecBlock.h"

#include "core/DesEvent.h"
#include "core/HXExecContext.h"
#include "core/OutputControlPolicy.h"
#include "core/OutputToPort.h"
#include "core/ReactiveInportPolicy.h"
#include "core/SignalUpdatePolicy.h"

#include <korrin/block/kr_block.h>
#include <korrin/sim/kr_exec_block.h>

namespace {
// The result is -1 without a host block, which matches no port index, so the constructor then
// disables every input.
int ControlPortOf(const KRExecBlock* hostExecBlock)
{
    const KRBlock* block = hostExecBlock != nullptr ? hostExecBlock->getBlock() : nullptr;
    return block != nullptr ? block->getGrControlPort(HXFCSSExecBlock::kFcnCallControlPortType)
                            : -1;
}
}  // namespace

HXFCSSExecBlock::HXFCSSExecBlock(HXExecContext* context, KRExecBlock* hostExecBlock)
    : WrappedHostExecBlock(context, hostExecBlock)
{
    fcnCallCallback_.Set(this, &HXFCSSExecBlock::OnFunctionCall, "Function Call");
    const int controlPort = ControlPortOf(hostExecBlock);
    const int numInputs = NumHostInputs();
    for (int i = 0; i < numInputs; ++i) {
        inputPolicies_.push_back(
            i == controlPort
                ? context->CreateDirectReactiveInport(this, i, kUpdateFunctionCall,
                                                      &fcnCallCallback_)
                : context->CreateDirectReactiveInport(this, i, kUpdateDisabled, nullptr));
    }
    const int numOutputs = NumHostOutputs();
    for (int i = 0; i < numOutputs; ++i)
        outputPolicies_.push_back(context->CreateValueOnLineOutport(this, i));
}

EventResult HXFCSSExecBlock::OnFunctionCall(DesEvent* event)
{
    delete event;
    for (const auto& policy : outputPolicies_) {
        // Sampling comes first, so what goes out is the value read in this call.
        policy->SampleLine();
        policy->Publish();
    }
    return EventResult::Empty();
}
