/*
 * Builds the compiled form of a subgraph block: its ports, sample times, work vector, execution
 * object and generated code. Before compiling, the gateway lists settle the port counts and data
 * types. After propagation the first-hit flag is declared. Code generation needs the execution
 * object already linked to its exec subgraph, because the code is built from that as well as from
 * the compile subgraph.
 */
#include "framework/HXSubgraphBlock.h"

#include "codegen/GNXHXSubgraphBlock.h"
#include "core/HXSubgraphExecBlock.h"
#include "framework/HXCompSubgraph.h"
#include "framework/HostFunctionCall.h"
#include "framework/ZxArrayList.h"

#include <korrin/diagnostics/kn_diagnostics.h>

namespace {
// The host's period for a variable sample time, whose next hit is chosen at run time.
constexpr double kVariablePeriod = -2.0;

void DeclareSignalPort(knBlock& block, bool input, int port, const KrDims& dims, int dataType)
{
    if (input) {
        block.setPreCompInputPortDims(port, dims);
        block.setPreCompInputPortDataType(port, dataType);
        block.setPreCompInputPortComplexSignal(port, -1);
        block.setPreCompInputPortFrameData(port, 0);
        // Feedthrough is declared because an input can affect an output in the same step; it is a
        // property of inputs, so the output branch has no counterpart.
        block.setPreCompInputPortDirectFeedThrough(port, true);
    } else {
        block.setPreCompOutputPortDims(port, dims);
        block.setPreCompOutputPortDataType(port, dataType);
        block.setPreCompOutputPortComplexSignal(port, -1);
        block.setPreCompOutputPortFrameData(port, 0);
    }
}
}  // namespace

KRBlock* HXSubgraphBlock::CreatePrototype(KRBlockContext* context)
{
    auto* block = new HXSubgraphBlock("HXSubgraph", context);
    block->setGrName("HXSubgraph");
    block->setGrNumInputPorts(1);
    block->setGrNumOutputPorts(1);
    block->clearOptionBits(KROptionWord::Block, 0x2000);
    block->setOptionBits(KROptionWord::Block, 0x6100e);
    block->setOptionBits(KROptionWord::DialogInfo, 0x400 | 0x2);
    block->setCompInputPortSampleTimeHook(&setSubgraphBlockCompInputPortSampleTime);
    block->setCompOutputPortSampleTimeHook(&setSubgraphBlockCompOutputPortSampleTime);
    return block;
}

HXSubgraphBlock::HXSubgraphBlock(const std::string& typeName, KRBlockContext* context)
    : DomainSubgraphBlock(typeName, context)
{
}

KRExecBlock* HXSubgraphBlock::CreateExecutionBlock()
{
    return new HXSubgraphExecBlock;
}

KRBlock* HXSubgraphBlock::Copy() const
{
    return new HXSubgraphBlock(*this);
}

void HXSubgraphBlock::DoPostPropagationTasks()
{
    // The count comes first, since the calls below describe slot 0 of it: one Boolean element.
    setCompNumDWork(1);
    setCompDWorkInfo(0, 1, knDataTypeBoolean, 0);
    setCompDWorkGNXIdentifier(0, "gnxIsFirstHit");
    setCompDWorkName(0, "IsFirstHit");
}

void HXSubgraphBlock::InitOrCheckPreCompileData()
{
    const int numDataInputs = static_cast<int>(getDataInputGateways().size());
    const int numDataOutputs = static_cast<int>(getDataOutputGateways().size());
    const int numFcnCallInputs = static_cast<int>(getFcnCallInputGateways().size());
    const int numFcnCallOutputs = static_cast<int>(getFcnCallOutputGateways().size());
    // With 2 data gateways and 1 function-call gateway on the input side, the block gets 3 inputs:
    // ports 0 and 1 inherit their data type and port 2 carries the function call. The counts are
    // set before the loops, which address ports by these indices.
    setGrNumInputPorts(numDataInputs + numFcnCallInputs);
    setGrNumOutputPorts(numDataOutputs + numFcnCallOutputs);
    for (int i = 0; i < numDataInputs; ++i)
        DeclareSignalPort(*this, true, i, KrDims::DYN_DIMS, knDataTypeInherited);
    for (int i = numDataInputs; i < numDataInputs + numFcnCallInputs; ++i)
        DeclareSignalPort(*this, true, i, KrDims::DYN_DIMS, knDataTypeFcnCall);
    for (int i = 0; i < numDataOutputs; ++i)
        DeclareSignalPort(*this, false, i, KrDims::DYN_DIMS, knDataTypeInherited);
    for (int i = numDataOutputs; i < numDataOutputs + numFcnCallOutputs; ++i) {
        // A function-call output has a fixed width of 1, unlike the function-call inputs above,
        // whose dims stay dynamic.
        DeclareSignalPort(*this, false, i, KrDims(std::vector<int>{1}), knDataTypeFcnCall);
        setPreCompOutputPortExplicitFCEnableDisable(i, true);
    }
    setPreCompNumSampleTimes(2);
    setPreCompSampleTime(0, knGetTsZOHContinuous());
    setPreCompSampleTime(1, knCreateSampleTime(kVariablePeriod, 0.0));
    // Fixed in minor step is this host's only mode.
    setPreCompInputScalarExpansion(false);
}

void HXSubgraphBlock::GNXCG(knGNXBlock* codeBlock)
{
    // A dynamic_cast of null gives null, so one test covers an object that is absent and one of
    // the wrong type. The last condition catches an execution object that has no exec subgraph
    // yet.
    const auto* subgraph = dynamic_cast<const HXCompSubgraph*>(getSubgraph());
    const auto* execBlock = dynamic_cast<const HXSubgraphExecBlock*>(getSimBlockForBlock());
    if (subgraph == nullptr || execBlock == nullptr || execBlock->GetSubgraph() == nullptr) {
        const knBlockHandle handle = getHandle();
        knsvThrowIExceptionFromDiagnostic(
            knsvCreateDiagnosticFromIdAndMsg(&handle, 1, "Halvex:CodeGenerationError",
                                             ("The subgraph block '" + getFullPath() +
                                              "' has no linked subgraph to generate code for.").c_str()),
            nullptr);
    }
    subgraph->GenerateCode(getGrName());
    // Build information is the host environment's; a failure to give it stops nothing.
    ZxArrayList arrays;
    // Starts null so that a failed call leaves no stray pointer for the array list to take over.
    zxArray* results[1] = {nullptr};
    CallHostFunctionNoThrow(arrays, 1, results, 0, nullptr, "halvexBuildInfo");
    GNXHXSubgraphBlock::ConstructCode(codeBlock, *this, *execBlock->GetSubgraph());
}
