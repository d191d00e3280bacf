/*
 * Generates the code that ties discrete-event blocks to the run-time: port registrations at start,
 * one notifier function per signal output, and the copy from a data gateway to the subgraph
 * block's output. The static ConstructCode methods build a short-lived block object, and the
 * generator's hooks reach its Emit methods through GNX::Block. A notifier's body comes from a
 * second callback, cgGenerate, which leaves the work to SignalPropagationCode.
 */
#include "codegen/GNXHXBlock.h"

#include "codegen/BlockHandle.h"
#include "codegen/SignalPropagationCode.h"
#include "core/DesSignalInport.h"
#include "core/DesSignalOutport.h"
#include "core/HXExecBlock.h"

#include <cstdint>
#include <cstdio>

namespace {
constexpr const char* kRunTimeHeader = "hx_xrun_api.h";
// Marks of the code generator's attribute word.
constexpr std::uint32_t kNotifierBits = 0x3000000;
constexpr std::uint32_t kCalledOutputBits = 0x800000 | 0x1000;

CGFn_Block* NewBlockImpl(knGNXBlock* codeBlock, const CGFn_BlockFunctionTable* table)
{
    return CGFn_create_Block_Impl(nullptr, codeBlock, table, 1);
}
}  // namespace

void GNXHXBlock::ConstructCode(knGNXBlock* codeBlock, const HXExecBlock& execBlock,
                               const CGFn_BlockFunctionTable* table)
{
    // The temporary lives to the end of this statement, so it is there for all hooks run by the
    // call. The base class name is spelled out because the static ConstructCode of this class
    // hides the inherited one.
    GNXHXBlock(NewBlockImpl(codeBlock, table), execBlock).GNX::Block::ConstructCode();
}

GNXHXBlock::GNXHXBlock(CGFn_Block* handle, const HXExecBlock& execBlock)
    : GNX::Block(handle),
      execBlock_(execBlock),
      outputs_(execBlock.GetSignalOutports()),
      inputs_(execBlock.GetSignalInports())
{
}

void GNXHXBlock::EmitStartCode()
{
    EmitOutputPortRegistrations();
    EmitInputPortRegistrations();
}

void GNXHXBlock::EmitOutputPortRegistrations()
{
    // Two numberings meet here: the map key selects the port in the generated code, the logical
    // index is what the run-time is told. A port with key 2 and logical index 0 takes its storage
    // from Output(2) and is registered as 0.
    for (const auto& [number, port] : outputs_) {
        const int logicalIndex = port->GetLogicalPortIndex();
        const GNX::Value storage = Output(number).AddressOf();
        // The generator holds the address of this local object, which is gone after this pass of
        // the loop; whatever may trigger cgGenerate has to stay inside the pass.
        SHXGOutputs notifier(*this, *port);
        notifier.SetInline(false);
        notifier.SetFullName(SHXGOutputs::NotifierName(execBlock_.GetName(), logicalIndex));
        const GNX::Function notify = notifier.GetFunction();
        notify.SetAttributeBits(kNotifierBits);
        // Declared anew for each port, since the first two parameter types follow the port's
        // storage and its notifier.
        const GNX::Function registration = GNX::Function::External(
            "hxRegisterOutputPort", kRunTimeHeader, GNX::Type::Void(),
            {storage.GetType(), notify.GetType().PointerTo(), GNX::Type::BuiltIn(0), GNX::Type::BuiltIn(6)});
        registration.Call({storage, notify.Address(), GNX::Value::Double(BlockHandleNumber(&execBlock_)),
                           GNX::Value::Int32(logicalIndex)});
    }
}

void GNXHXBlock::EmitInputPortRegistrations()
{
    for (const auto& [number, port] : inputs_) {
        const GNX::Value storage = Input(number).AddressOf();
        const GNX::Function registration = GNX::Function::External(
            "hxRegisterInputPort", kRunTimeHeader, GNX::Type::Void(),
            {storage.GetType(), GNX::Type::BuiltIn(0), GNX::Type::BuiltIn(6)});
        registration.Call({storage, GNX::Value::Double(BlockHandleNumber(&execBlock_)),
                           GNX::Value::Int32(port->GetLogicalPortIndex())});
    }
}

// ---------------------------------------------------------------------------------------------

SHXGOutputs::SHXGOutputs(const GNXHXBlock& owner, const DesSignalOutport& port) : owner_(owner), port_(port) {}

std::string SHXGOutputs::NotifierName(const std::string& blockName, int logicalIndex)
{
    std::string name = "shxg";
    // Unsigned, so that a byte above 127 prints as two hex digits and not as a sign-extended
    // number. The underscore is escaped too, which keeps names apart: "My Block" with index 2
    // gives "shxgMy_20_Block_2", and "a_b" with index 0 gives "shxga_5F_b_0".
    for (unsigned char c : blockName) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            name += static_cast<char>(c);
        } else {
            // Room for an underscore, two hex digits, an underscore and the closing null.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "_%02X_", c);
            name += escaped;
        }
    }
    return name + "_" + std::to_string(logicalIndex);
}

void SHXGOutputs::cgGenerate() { SignalPropagationCode(owner_, kCalledOutputBits).Emit(port_); }

// ---------------------------------------------------------------------------------------------

void GNXHX2KRDataGateway::ConstructCode(knGNXBlock* codeBlock, const KRBlock& subgraphBlock, int outputIndex,
                                        const CGFn_BlockFunctionTable* table)
{
    GNXHX2KRDataGateway(NewBlockImpl(codeBlock, table), subgraphBlock, outputIndex).GNX::Block::ConstructCode();
}

GNXHX2KRDataGateway::GNXHX2KRDataGateway(CGFn_Block* handle, const KRBlock& subgraphBlock, int outputIndex)
    : GNX::Block(handle), subgraphBlock_(subgraphBlock), outputIndex_(outputIndex)
{
}

void GNXHX2KRDataGateway::EmitOutputCode()
{
    knGNXBlock* subgraphCode = kneGetGNXBlockForKRBlock(&subgraphBlock_);
    if (subgraphCode == nullptr)
        GNX::ThrowLastCGFnError();
    const GNX::Value output(CGFn_GNXBlock_outputVariable_i(subgraphCode, outputIndex_));
    // The output variable is used as a pointer: the generated assignment writes through it into
    // the subgraph block's output, reading this gateway's input 0.
    output.Dereference().Assign(GNX::Value::Of(Input(0)));
}
