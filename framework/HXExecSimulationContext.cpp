/*
 * Answers what exec blocks ask about their ports, signals, names and connections during host
 * simulation, by going through the block's execution object to its host block. Connections are
 * made by asking the host which ports lie at the other end, translating each into the exec block
 * filed for it in the same subgraph, and handing the resulting list to the port. Signal reads
 * check the index first and then choose the buffer by block kind. A question about a block with no
 * host block raises instead of returning a made-up answer.
 */
#include "framework/HXExecSimulationContext.h"

#include "core/DesInport.h"
#include "core/DesOutport.h"
#include "core/DesSignalInport.h"
#include "core/DesSignalOutport.h"
#include "core/HXExecBlock.h"
#include "core/HXExecSubgraph.h"
#include "blocks/NServerBlock.h"
#include "framework/HXBlockParamsSim.h"

#include <korrin/diagnostics/kn_diagnostics.h>
#include <korrin/block/kr_block.h>
#include <korrin/sim/kr_exec_block.h>

#include <vector>

namespace {
// Host block-type codes whose signal buffers the host keeps elsewhere than on the execution
// object's pointers.
constexpr int kElementBufferBlockCode = 105;
constexpr int kSubsystemOutputBlockCode = 118;

[[noreturn]] void RaiseBlockError(const KRBlock* block, const std::string& message)
{
    // Without a block the handle count is 0, so the message is tied to no block.
    const knBlockHandle handle = block != nullptr ? block->getHandle() : nullptr;
    knsvThrowIExceptionFromDiagnostic(
        knsvCreateDiagnosticFromIdAndMsg(&handle, block != nullptr ? 1 : 0,
                                         "HalvexDDv2:BlockError", message),
        nullptr);
}

// Every question goes to the host block behind the block's execution object; an exec block
// made without one cannot be answered.
KRBlock& HostBlockOf(const HXExecBlock* block)
{
    const KRExecBlock* execBlock = block->GetHostExecBlock();
    KRBlock* hostBlock = execBlock != nullptr ? execBlock->getBlock() : nullptr;
    if (hostBlock == nullptr)
        RaiseBlockError(nullptr, "The exec block '" + block->GetName() +
                                     "' has no host block to answer for it.");
    return *hostBlock;
}

const KRExecBlock& HostExecBlockOf(const HXExecBlock* block)
{
    // Called for its check alone: it raises unless the execution object exists, which the
    // dereference below needs.
    HostBlockOf(block);
    return *block->GetHostExecBlock();
}

bool HasRemapTable(const KRBlock& block)
{
    return (block.getOptions(KROptionWord::DialogInfo) & KR_DIALOG_INFO_HAS_PORT_REMAP) != 0 &&
           block.hasPortRemapTable();
}

bool IsSubsystem(const KRBlock& block)
{
    return DomainBlockBase::IsAtomicSubsystem(&block) ||
           DomainBlockBase::IsFcnCallSubsystem(&block);
}

// Serving another port's buffer would let a block read or write the wrong signal.
void CheckSignalIndex(const KRBlock& block, int index, int numPorts, const char* side)
{
    // With two ports, 0 and 1 pass while -1 and 2 raise.
    if (index < 0 || index >= numPorts)
        RaiseBlockError(&block, "Block '" + block.getFullPath() + "' has no signal " + side +
                                    " " + std::to_string(index) + ".");
}

double* SignalPointer(const KRExecBlock& execBlock, int index, bool input, int multiFlag)
{
    // With the flag set, index 2 reads pointer 2. Without it, index 0 reads the single pointer and
    // index 2 gives null, which callers must expect even though the index passed the range check.
    const bool onePerPort = (execBlock.getSignalPtrFlags() & multiFlag) != 0;
    // With one pointer for all ports only port 0 has a buffer of its own.
    if (!onePerPort && index != 0)
        return nullptr;
    void* pointer = input ? execBlock.getInputSignalPtr(onePerPort ? index : 0)
                          : execBlock.getOutputSignalPtr(onePerPort ? index : 0);
    return static_cast<double*>(pointer);
}

// The exec block filed in the same subgraph for a host block; null for blocks outside it.
HXExecBlock* PeerInSubgraph(const HXExecBlock* block, KRBlock* peerHostBlock)
{
    const HXExecSubgraph* subgraph = block->GetSubgraph();
    return subgraph != nullptr && peerHostBlock != nullptr
               ? subgraph->FindExecBlock(peerHostBlock)
               : nullptr;
}

template <class Port, class Lookup>
std::vector<Port*> EntityPeers(const HXExecBlock* block, const knPort_tag* connectionPort,
                               Lookup lookup)
{
    std::vector<Port*> peers;
    if (connectionPort == nullptr)
        return peers;
    // Ends outside the subgraph, and peers that lack the numbered port, are left out, so the
    // result may be shorter than the host's list; what remains keeps the host's order.
    for (const knPort_tag* hostPort : DomainBlockBase::GetActPortsConnectedToConnPort(connectionPort)) {
        HXExecBlock* peer = PeerInSubgraph(block, hostPort->getBlock());
        Port* port = peer != nullptr ? lookup(*peer, hostPort->index) : nullptr;
        if (port != nullptr)
            peers.push_back(port);
    }
    return peers;
}

template <class Port, class Lookup>
std::vector<Port*> SignalPeers(const HXExecBlock* block, const std::vector<knBoundedPort>& ends,
                               Lookup lookup)
{
    std::vector<Port*> peers;
    // The same filter as in EntityPeers, but the host gives block and port number together instead
    // of a port object.
    for (const knBoundedPort& end : ends) {
        HXExecBlock* peer = PeerInSubgraph(block, end.block);
        Port* port = peer != nullptr ? lookup(*peer, end.port) : nullptr;
        if (port != nullptr)
            peers.push_back(port);
    }
    return peers;
}
}  // namespace

HXExecSimulationContext& HXExecSimulationContext::GetInstance()
{
    // Allocated once and never deleted, so the object is still there while other statics are
    // destroyed at exit.
    static HXExecSimulationContext* const instance = new HXExecSimulationContext;
    return *instance;
}

int HXExecSimulationContext::GetGraphicalInportIndex(HXExecBlock* block, int logicalIndex)
{
    const KRBlock& host = HostBlockOf(block);
    // Without a remap table the two numberings agree: logical port 2 is graphical port 2.
    return HasRemapTable(host) ? host.getGrInpPortIdxFromLogicalInpPortIdx(logicalIndex)
                               : logicalIndex;
}

int HXExecSimulationContext::GetGraphicalOutportIndex(HXExecBlock* block, int logicalIndex)
{
    const KRBlock& host = HostBlockOf(block);
    return HasRemapTable(host) ? host.getGrOutPortIdxFromLogicalOutPortIdx(logicalIndex)
                               : logicalIndex;
}

int HXExecSimulationContext::GetNumEntityInports(HXExecBlock* block)
{
    // Entity inports are the host's left connection ports and outports its right ones; the Connect
    // methods follow the same sides.
    return HostBlockOf(block).getGrNumLeftConnectionPorts();
}

int HXExecSimulationContext::GetNumEntityOutports(HXExecBlock* block)
{
    return HostBlockOf(block).getGrNumRightConnectionPorts();
}

int HXExecSimulationContext::GetNumSignalInports(HXExecBlock* block)
{
    // Counted on the graphical side, whereas GetInputSignal checks its index against the compiled
    // count.
    return HostBlockOf(block).getGrNumInputPorts();
}

int HXExecSimulationContext::GetNumSignalOutports(HXExecBlock* block)
{
    return HostBlockOf(block).getGrNumOutputPorts();
}

std::string HXExecSimulationContext::GetBlockName(HXExecBlock* block)
{
    return HostBlockOf(block).getGrName();
}

HXBlockParams* HXExecSimulationContext::CreateBlockParamsFromDialog(KRPrmDescList* descriptors,
                                                                    HXBlock* block)
{
    // The set comes back as a plain pointer that the caller must take over, as
    // CreateMemberExecBlock does with a shared_ptr.
    return HXBlockParamsSim::CreateFromDialog(descriptors, block);
}

void HXExecSimulationContext::ConnectEntityOutport(HXExecBlock* block, DesOutport* port,
                                                   int index)
{
    // The first connection stands: once the port is connected, a further call neither asks the
    // host again nor replaces the peers.
    if (port->IsConnected())
        return;
    const KRBlock& host = HostBlockOf(block);
    // An outport's peers are inports, found at the other end of the right connection port; the
    // lambda picks the numbered port on each peer.
    port->Connect(EntityPeers<DesInport>(
        block, host.getGrRightConnectionPort(index),
        [](const HXExecBlock& peer, int number) { return peer.GetEntityInport(number); }));
}

void HXExecSimulationContext::ConnectEntityInport(HXExecBlock* block, DesInport* port,
                                                  int index)
{
    if (port->IsConnected())
        return;
    // Mirror of the outport case: left connection port, and peers that are outports.
    const KRBlock& host = HostBlockOf(block);
    port->Connect(EntityPeers<DesOutport>(
        block, host.getGrLeftConnectionPort(index),
        [](const HXExecBlock& peer, int number) { return peer.GetEntityOutport(number); }));
}

void HXExecSimulationContext::ConnectSignalOutport(HXExecBlock* block, DesSignalOutport* port,
                                                   int index)
{
    if (port->IsConnected())
        return;
    const KRBlock& host = HostBlockOf(block);
    // Signal peers are the host's destinations of this output; each is kept only if its block is
    // filed in the same subgraph.
    port->ConnectToPorts(SignalPeers<DesSignalInport>(
        block, host.getBoundedDstsOfOutputPort(index),
        [](const HXExecBlock& peer, int number) { return peer.GetSignalInport(number); }));
}

void HXExecSimulationContext::ConnectSignalInport(HXExecBlock* block, DesSignalInport* port,
                                                  int index)
{
    if (port->IsConnected())
        return;
    const KRBlock& host = HostBlockOf(block);
    port->ConnectToPorts(SignalPeers<DesSignalOutport>(
        block, host.getBoundedSrcsOfInputPort(index),
        [](const HXExecBlock& peer, int number) { return peer.GetSignalOutport(number); }));
}

double* HXExecSimulationContext::GetInputSignal(HXExecBlock* block, int index)
{
    const KRBlock& host = HostBlockOf(block);
    const KRExecBlock& execBlock = HostExecBlockOf(block);
    CheckSignalIndex(host, index, host.getCompNumInputPorts(), "input");
    // Tested before the general route, which reads the execution object's pointers and would miss
    // a buffer kept elsewhere.
    if (host.getBlockTypeCode() == kElementBufferBlockCode)
        return static_cast<double*>(DomainBlockBase::GetElRealPtr(&execBlock, index, 0));
    if (IsSubsystem(host))
        return static_cast<double*>(DomainBlockBase::GetVoidInputForSubsystem(&host, index, 0));
    return SignalPointer(execBlock, index, true, KRExecBlock::KR_MULTI_INPUT_PTRS);
}

double* HXExecSimulationContext::GetOutputSignal(HXExecBlock* block, int index)
{
    const KRBlock& host = HostBlockOf(block);
    const KRExecBlock& execBlock = HostExecBlockOf(block);
    CheckSignalIndex(host, index, host.getCompNumOutputPorts(), "output");
    // Chosen by block code alone, unlike the input side, which also asks whether the host block is
    // a subsystem.
    if (host.getBlockTypeCode() == kSubsystemOutputBlockCode)
        return static_cast<double*>(DomainBlockBase::GetVoidOutputForSubsystem(&host, index, 0));
    return SignalPointer(execBlock, index, false, KRExecBlock::KR_MULTI_OUTPUT_PTRS);
}

ExecEnvironment HXExecSimulationContext::GetExecEnvironment()
{
    return kEnvHostSimulation;
}

void HXExecSimulationContext::ReportRuntimeError(HXExecBlock* block,
                                                 const std::string& identifier,
                                                 const std::string& message)
{
    // A block without a host block raises the block error of HostBlockOf here, and the identifier
    // and message passed in are then not reported.
    const knBlockHandle handle = HostBlockOf(block).getHandle();
    knsvThrowIExceptionFromDiagnostic(
        knsvCreateDiagnosticFromIdAndMsg(&handle, 1, identifier.c_str(), message),
        nullptr);
}

bool HXExecSimulationContext::IsInteractive()
{
    return true;
}

HXBlockParamDefList* GetBlockParamDefList(const std::string& typeName)
{
    // Null for every type name but NServer, so the result needs a check before use.
    return typeName == "NServer" ? NServerBlock::CreateParamDefList() : nullptr;
}
