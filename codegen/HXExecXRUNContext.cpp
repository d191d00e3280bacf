/*
 * Builds parameter sets from text and wires the ports of rebuilt blocks by asking the block's
 * subgraph. HXRTEngine::BuildBlocks calls CreateBlockParamsFromStrings while it makes a block; the
 * connect methods need the engine to know its blocks and port records first, because the peer or
 * record is looked up at the moment of the call. Entity ports go through the subgraph's peer
 * lookup, signal ports through the engine's records. A port that is already connected keeps its
 * connection on both paths.
 */
#include "codegen/HXExecXRUNContext.h"

#include "codegen/HXRTEngine.h"

#include "core/DesInport.h"
#include "core/DesOutport.h"
#include "core/DesSignalInport.h"
#include "core/DesSignalOutport.h"
#include "core/HXExecBlock.h"
#include "framework/BlockParamExe.h"
#include "framework/HXBlockParamDefList.h"
#include "framework/HXBlockParamsExe.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <memory>

namespace {
[[noreturn]] void RaiseMismatch(const std::string& message)
{
    knsvThrowIExceptionFromDiagnostic(
        knsvCreateDiagnosticFromIdAndMsg("Halvex:XrunParameterMismatch", message.c_str()),
        nullptr);
}

// The result is a raw new object that the caller must own at once. A kind without a case raises,
// so a new kind needs its case here before a generated program can read it.
BlockParamBase* ParamFromText(const HXBlockParamDef& definition, const std::string& text,
                              int index)
{
    switch (definition.GetKind()) {
    case kCheckbox:
        return new BlockParamExe<bool>(text, index);
    case kPopup:
        return new BlockParamExe<int>(text, index);
    case kEdit:
        return new BlockParamExe<DesData>(text, index);
    case kLiteral:
        return new BlockParamExe<std::string>(text, index);
    default:
        RaiseMismatch("Parameter '" + definition.GetName() +
                      "' is evaluated in host simulation only and cannot be read from text.");
    }
}

// Signal ports are bound through the block's own engine; a block outside one has no records.
HXRTEngine* EngineOf(const HXExecBlock* block)
{
    // The cast gives null both for a block with no subgraph and for one whose subgraph is of
    // another class; InputRecord and OutputRecord turn that into no record.
    return dynamic_cast<HXRTEngine*>(block->GetSubgraph());
}

const RTPortRecord* InputRecord(const HXExecBlock* block, int index)
{
    HXRTEngine* engine = EngineOf(block);
    return engine != nullptr ? engine->FindInputPortRecord({block->GetHandle(), index})
                             : nullptr;
}

const RTPortRecord* OutputRecord(const HXExecBlock* block, int index)
{
    HXRTEngine* engine = EngineOf(block);
    return engine != nullptr ? engine->FindOutputPortRecord({block->GetHandle(), index})
                             : nullptr;
}

// The peer's port that the block's subgraph names, or none: a port is connected either way.
template <class Port, class PeerPort>
void ConnectToTablePeer(Port* port, HXExecBlock* block, int index,
                        PortPeer (HXExecSubgraph::*peerOf)(HXExecBlock*, int),
                        PeerPort* (HXExecBlock::*portOf)(int) const)
{
    if (port->IsConnected())
        return;
    const PortPeer peer = (block->GetSubgraphOrRaise("connects a port").*peerOf)(block, index);
    // A peer block without a port of that number counts as no peer, and the port is then connected
    // to an empty list.
    PeerPort* peerPort = peer.block != nullptr ? (peer.block->*portOf)(peer.number) : nullptr;
    port->Connect(peerPort != nullptr ? std::vector<PeerPort*>{peerPort} : std::vector<PeerPort*>{});
}

template <class Port>
double* PortOrRecordBuffer(const Port* port, const RTPortRecord* record)
{
    // A connected port is asked first; the record serves while the port is still unconnected or
    // when the block has no such port.
    if (port != nullptr && port->IsConnected())
        return port->GetBuffer();
    return record != nullptr ? static_cast<double*>(record->buffer) : nullptr;
}
}  // namespace

HXExecXRUNContext& HXExecXRUNContext::GetInstance()
{
    // The static is only a pointer, so no destructor runs at exit, and the language initialises it
    // once even when threads race for the first call.
    static HXExecXRUNContext* const instance = new HXExecXRUNContext;
    return *instance;
}

int HXExecXRUNContext::GetGraphicalInportIndex(HXExecBlock*, int logicalIndex) { return logicalIndex; }
int HXExecXRUNContext::GetGraphicalOutportIndex(HXExecBlock*, int logicalIndex) { return logicalIndex; }
int HXExecXRUNContext::GetNumEntityInports(HXExecBlock*) { return 0; }
int HXExecXRUNContext::GetNumEntityOutports(HXExecBlock*) { return 0; }
int HXExecXRUNContext::GetNumSignalInports(HXExecBlock*) { return 0; }
int HXExecXRUNContext::GetNumSignalOutports(HXExecBlock*) { return 0; }

std::string HXExecXRUNContext::GetBlockName(HXExecBlock*)
{
    return "TempName__Name_Should_Be_Set_By_DeSerializer";
}

HXBlockParams* HXExecXRUNContext::CreateBlockParamsFromStrings(
    HXBlockParamDefList* definitions, const std::vector<std::string>& texts)
{
    // Checked before the loop because texts[i] is read there without a bound of its own.
    if (static_cast<std::size_t>(definitions->GetCount()) != texts.size())
        RaiseMismatch("The block type has " + std::to_string(definitions->GetCount()) +
                      " parameters, but its node has " + std::to_string(texts.size()) + ".");
    auto params = std::make_unique<HXBlockParamsExe>();
    // Counts tunable definitions alone, so it can lag behind i: with definitions tunable, fixed,
    // tunable, the parameters at positions 0 and 2 get run-time indexes 0 and 1.
    // HXRTEngine::RegisterRunTimeParams binds its pointers by this number, so a change in the
    // order of the definitions changes which pointer belongs to which parameter.
    int runTimeIndex = 0;
    for (int i = 0; i < definitions->GetCount(); ++i) {
        const HXBlockParamDef& definition = (*definitions)[i];
        // Held by a unique_ptr until Add, so the parameter is freed if a setter raises; the set is
        // freed likewise when a later text cannot be read.
        std::unique_ptr<BlockParamBase> param(ParamFromText(definition, texts[i], i));
        param->SetName(definition.GetName());
        param->SetTypeCode(definition.GetKind());
        if (definition.IsTunable()) {
            param->SetTunable(true);
            param->SetRunTimeIndex(runTimeIndex++);
        }
        params->Add(param.release());
    }
    return params.release();
}

void HXExecXRUNContext::ConnectEntityOutport(HXExecBlock* block, DesOutport* port, int index)
{
    ConnectToTablePeer(port, block, index, &HXExecSubgraph::GetEntityOutportDestination,
                       &HXExecBlock::GetEntityInport);
}

void HXExecXRUNContext::ConnectEntityInport(HXExecBlock* block, DesInport* port, int index)
{
    ConnectToTablePeer(port, block, index, &HXExecSubgraph::GetEntityInportSource,
                       &HXExecBlock::GetEntityOutport);
}

void HXExecXRUNContext::ConnectSignalOutport(HXExecBlock* block, DesSignalOutport* port, int index)
{
    if (port->IsConnected())
        return;
    // The record must be registered before this runs; a later registration does not reach the port
    // unless connecting is tried again.
    if (const RTPortRecord* record = OutputRecord(block, index))
        port->ConnectToRunTime(*record);
}

void HXExecXRUNContext::ConnectSignalInport(HXExecBlock* block, DesSignalInport* port, int index)
{
    if (port->IsConnected())
        return;
    if (const RTPortRecord* record = InputRecord(block, index))
        port->ConnectToRunTime(*record);
}

double* HXExecXRUNContext::GetInputSignal(HXExecBlock* block, int index)
{
    return PortOrRecordBuffer(block->GetSignalInport(index), InputRecord(block, index));
}

double* HXExecXRUNContext::GetOutputSignal(HXExecBlock* block, int index)
{
    return PortOrRecordBuffer(block->GetSignalOutport(index), OutputRecord(block, index));
}

ExecEnvironment HXExecXRUNContext::GetExecEnvironment() { return kEnvGeneratedExecutable; }

void HXExecXRUNContext::ReportRuntimeError(HXExecBlock*, const std::string&, const std::string&) {}

bool HXExecXRUNContext::IsInteractive() { return false; }
