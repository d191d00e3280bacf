/*
 * Generates the calls that drive the run-time from the subgraph block's start, initialize, output
 * and terminate code. Most of it is in EmitOutputCode, where the order of the emitted calls is the
 * order of work at a hit. A boolean in the work vector, set at start, selects the initial-value
 * pass; hxIV receives its address, and no code here sets it back. The C++ loops run during
 * generation, so the program contains their unrolled result, one piece per input.
 */
#include "codegen/GNXHXSubgraphBlock.h"

#include "codegen/SignalPropagationCode.h"
#include "core/HXExecBlock.h"
#include "core/HXExecSubgraph.h"
#include "framework/HXGatewayBlock.h"

#include <korrin/block/kr_block.h>
#include <korrin/model/kn_sample_time.h>
#include <korrin/sim/kr_exec_block.h>

#include <limits>
#include <stdexcept>

namespace {
constexpr const char* kRunTimeHeader = "hx_xrun_api.h";
constexpr int kIsFirstHit = 0;                   // the subgraph block's work vector
constexpr std::uint32_t kCalledOutputBits = 0x1000;

GNX::Type Double() { return GNX::Type::BuiltIn(0); }
GNX::Type Int32() { return GNX::Type::BuiltIn(6); }
GNX::Type UInt32() { return GNX::Type::BuiltIn(7); }
GNX::Type Boolean() { return GNX::Type::BuiltIn(8); }

// The task of the variable hits the subgraph block asks for.
int VariableTask(const KRBlock& block)
{
    // j counts the block's own sample times, whereas the result is the index that
    // getCompSampleTimeIdx gives for it. The first variable one wins.
    for (int j = 0; j < block.getCompNumSampleTimes(); ++j)
        if (knGetTsKind(*block.getCompSampleTime(j)) == knSampleTimeKind::Variable)
            return block.getCompSampleTimeIdx(j);
    throw std::runtime_error("The subgraph block '" + block.getFullPath() + "' has no variable sample time.");
}

const KRBlock& HostBlockOf(const HXExecBlock& gateway)
{
    // Checked before the dereference, so a gateway without a model block stops the generation with
    // a message that names it.
    const KRExecBlock* exec = gateway.GetHostExecBlock();
    if (exec == nullptr || exec->getBlock() == nullptr)
        throw std::runtime_error("The input gateway '" + gateway.GetName() + "' has no block in the model.");
    return *exec->getBlock();
}
}  // namespace

void GNXHXSubgraphBlock::ConstructCode(knGNXBlock* codeBlock, const KRBlock& subgraphBlock,
                                       const HXExecSubgraph& subgraph, const CGFn_BlockFunctionTable* table)
{
    GNXHXSubgraphBlock(CGFn_create_Block_Impl(nullptr, codeBlock, table, 1), subgraphBlock, subgraph)
        .GNX::Block::ConstructCode();
}

GNXHXSubgraphBlock::GNXHXSubgraphBlock(CGFn_Block* handle, const KRBlock& subgraphBlock,
                                       const HXExecSubgraph& subgraph)
    : GNX::Block(handle), subgraphBlock_(subgraphBlock), subgraph_(subgraph)
{
}

GNX::Function GNXHXSubgraphBlock::RunTimeFunction(const char* name, const std::vector<GNX::Type>& arguments)
{
    // Just declares the function; a call appears in the program when the caller uses Call on the
    // result.
    return GNX::Function::External(name, kRunTimeHeader, GNX::Type::Void(), arguments);
}

void GNXHXSubgraphBlock::EmitStartCode()
{
    gtcFunction("hxRuntimeSetupCode", GNX::Type::Void(), {GNX::Type::String()})
        .Call(GNX::Value::Text(subgraphBlock_.getGrName()));
    // Makes the first run of the output code enter the initial-value branch.
    DWork(kIsFirstHit).Assign(GNX::Value::Boolean(true));
}

void GNXHXSubgraphBlock::EmitInitializeCode() { RunTimeFunction("hxInitialize", {}).Call(); }

void GNXHXSubgraphBlock::EmitTerminateCode() { RunTimeFunction("hxTerminate", {}).Call(); }

void GNXHXSubgraphBlock::EmitOutputCode()
{
    const int numInputs = static_cast<int>(subgraph_.GetDataInputGateways().size());
    // The clock first, so that the input updates schedule their events at this hit's time.
    RunTimeFunction("hxSetTime", {Double()}).Call(Time());

    const GNX::Reference isFirstHit = DWork(kIsFirstHit);
    BeginIf(GNX::Value::Of(isFirstHit));
    RunTimeFunction("hxIvSetup", {UInt32()}).Call(GNX::Value::UInt32(1));
    // The copies come before the reactive code, so that whatever the announcements set off finds
    // the current inputs in the gateways.
    EmitGatewayInputCopies();
    for (int i = 0; i < numInputs; ++i)
        EmitInputReactiveCode(i);
    RunTimeFunction("hxIV", {UInt32(), isFirstHit.GetType().PointerTo()})
        .Call(GNX::Value::UInt32(1), isFirstHit.AddressOf());
    EndIf();

    // Emitted a second time outside the branch, because later hits skip the one above. At the
    // first hit both run.
    EmitGatewayInputCopies();
    const std::vector<std::int32_t>& sampleTimes = subgraph_.GetSampleTimeIndexes();
    for (int i = 0; i < numInputs; ++i) {
        const GNX::Function isSampleHit = gtcFunction("LibIsSampleHit", Boolean(), {Int32()});
        isSampleHit.SetPure(true);
        // An input beyond the end of the list gets task -1. With two gateways and sample times
        // {3}, input 0 asks for a hit of task 3 and input 1 for one of task -1.
        const std::int32_t task = i < static_cast<int>(sampleTimes.size()) ? sampleTimes[i] : -1;
        BeginIf(isSampleHit.Call(GNX::Value::Int32(task)));
        EmitInputReactiveCode(i);
        EndIf();
    }

    // A variable of the generated program, filled by hxOutput through its address; it must be read
    // after that call.
    const GNX::Reference next = CreateLocal(Double());
    const GNX::Function output =
        GNX::Function::External("hxOutput", kRunTimeHeader, Int32(), {Double(), Double().PointerTo()});
    // The integer result is the condition of the branch below, so anything but 0 counts as
    // failure.
    const GNX::Value failed = output.Call(Time(), next.AddressOf());
    const GNX::Function setNextHit =
        gtcFunction("RTMSetVarNextHitTimeTNextMin", GNX::Type::Void(), {Int32(), Double()});
    // Looked up during generation and written into the program as a constant. A block without a
    // variable sample time therefore fails here, and not when the program runs.
    const GNX::Value task = GNX::Value::Int32(VariableTask(subgraphBlock_));
    // A failed run-time stops the program: the target refuses a next hit that is no number.
    BeginIf(failed);
    setNextHit.Call(task, GNX::Value::Double(std::numeric_limits<double>::quiet_NaN()));
    EndIf();
    setNextHit.Call(task, GNX::Value::Of(next));
}

void GNXHXSubgraphBlock::EmitGatewayInputCopies()
{
    const std::vector<HXExecBlock*>& gateways = subgraph_.GetDataInputGateways();
    for (std::size_t i = 0; i < gateways.size(); ++i) {
        // Gateway i belongs to input port i of the subgraph block, so the order of the gateway
        // list must match the port order. With no gateways nothing is emitted.
        knGNXBlock* gatewayCode = kneGetGNXBlockForKRBlock(&HostBlockOf(*gateways[i]));
        if (gatewayCode == nullptr)
            GNX::ThrowLastCGFnError();
        const GNX::Value output(CGFn_GNXBlock_outputVariable_i(gatewayCode, 0));
        output.Dereference().Assign(GNX::Value::Of(Input(static_cast<int>(i))));
    }
}

void GNXHXSubgraphBlock::EmitInputReactiveCode(int input)
{
    // at() throws std::out_of_range for an index outside the gateway list.
    const HXExecBlock& gateway = *subgraph_.GetDataInputGateways().at(static_cast<std::size_t>(input));
    // One propagation per signal output of the gateway. EmitOutputCode calls this twice for each
    // input, so the same code stands in both the first-hit branch and the sample-hit branch.
    for (const auto& [number, port] : gateway.GetSignalOutports())
        SignalPropagationCode(*this, kCalledOutputBits).Emit(*port);
}
