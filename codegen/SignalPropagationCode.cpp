/*
 * Walks the connections of a signal output depth first and generates the calls a program makes to
 * pass its value on. Emit sorts the destinations: an input of a discrete-event block gets a
 * run-time call unless it is a request port, while a host block gets a call of its output
 * function, after which EmitHostBlockOutput calls Emit for that block's own outputs. One object
 * keeps its set of visited host blocks across Emit calls, so a second Emit does not call them
 * again.
 */
#include "codegen/SignalPropagationCode.h"

#include "codegen/BlockHandle.h"
#include "core/DesSignalInport.h"
#include "core/DesSignalOutport.h"
#include "core/HXExecBlock.h"
#include "framework/WrappedHostExecBlock.h"

#include <korrin/block/kr_block.h>
#include <korrin/sim/kr_exec_block.h>

#include <stdexcept>

namespace {
const KRBlock& HostBlockOf(const HXExecBlock& wrapper)
{
    const KRExecBlock* exec = wrapper.GetHostExecBlock();
    if (exec == nullptr || exec->getBlock() == nullptr)
        throw std::runtime_error("A host block of the subgraph '" + wrapper.GetName() +
                                 "' has no block in the model.");
    return *exec->getBlock();
}

// Only the first sample time counts; -1 is passed on for a block that has none.
int TaskOf(const KRBlock& block)
{
    return block.getCompNumSampleTimes() > 0 ? block.getCompSampleTimeIdx(0) : -1;
}
}  // namespace

SignalPropagationCode::SignalPropagationCode(const GNX::Block& block, std::uint32_t calledFunctionBits)
    : block_(block), calledFunctionBits_(calledFunctionBits)
{
}

void SignalPropagationCode::Emit(const DesSignalOutport& port)
{
    for (const DesSignalInport* destination : port.GetConnectedPorts()) {
        const HXExecBlock* owner = destination->GetOwner();
        if (owner == nullptr)
            continue;
        if (dynamic_cast<const WrappedHostExecBlock*>(owner) == nullptr) {
            if (!destination->IsRequestPort())
                EmitReactiveUpdate(*owner, destination->GetLogicalPortIndex());
        } else if (HostBlockOf(*owner).getPreCompInputPort(destination->GetNumber()).directFeedthrough) {
            EmitHostBlockOutput(*owner);
        }
    }
}

void SignalPropagationCode::EmitReactiveUpdate(const HXExecBlock& block, int port)
{
    const GNX::Function update = block_.gtcFunction(
        "hxReactivePortOutputCode", GNX::Type::Void(), {GNX::Type::BuiltIn(0), GNX::Type::BuiltIn(7)});
    update.Call(GNX::Value::Double(BlockHandleNumber(&block)),
                GNX::Value::UInt32(static_cast<std::uint32_t>(port)));
}

void SignalPropagationCode::EmitHostBlockOutput(const HXExecBlock& wrapper)
{
    // Marked before its outputs are followed, so in a loop from A to B and back the second visit
    // to A returns here. A block reached by two paths is called once, at the first visit.
    if (!visited_.insert(&wrapper).second)
        return;
    const KRBlock& host = HostBlockOf(wrapper);
    knGNXBlock* code = kneGetGNXBlockForKRBlock(&host);
    if (code == nullptr)
        GNX::ThrowLastCGFnError();
    CGFn_Function* output = CGFn_GNXBlock_function_i_i(code, 3, TaskOf(host));
    if (output == nullptr)
        throw std::runtime_error("The host block '" + host.getFullPath() +
                                 "' has no output function for a generated program to call.");
    const GNX::Function function(output);
    function.SetAttributeBits(calledFunctionBits_);
    function.Call();
    for (const auto& [number, port] : wrapper.GetSignalOutports())
        Emit(*port);
}
