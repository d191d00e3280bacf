/*
 * Turns the generated tables into live blocks and then runs their events. Setup resolves the index
 * fields to pointers and BuildBlocks makes the blocks; the generated code adds its port records,
 * and Initialize then connects the ports, which is when peers and records are looked up. SetupIV
 * and FinishIV bracket the initial values, after which Output advances time and UpdateInput passes
 * on changed signals. Handles are the shared key: blocks, nodes, port records and reactive inputs
 * are found by them, compared exactly as doubles.
 */
#include "codegen/HXRTEngine.h"

#include "codegen/HXExecXRUNContext.h"
#include "codegen/RebuildableBlockTypes.h"

#include "core/DesSignalInport.h"
#include "core/HXExecBlock.h"
#include "core/ReactiveInportPolicy.h"
#include "framework/HXBlockParamDefList.h"
#include "framework/HXBlockParams.h"
#include "framework/HXBlockParamsExe.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <string>

namespace {
[[noreturn]] void RaiseSetupError(const std::string& message)
{
    knsvThrowIExceptionFromDiagnostic(
        knsvCreateDiagnosticFromIdAndMsg("Halvex:XrunSetupError", message.c_str()), nullptr);
}

std::string NodeName(const RTHxNode& node)
{
    return node.BLK_NAME != nullptr ? node.BLK_NAME : "";
}

// A slice of count records from index in table; a slice of a missing table is refused.
template <class Record>
Record* Slice(Record* table, std::size_t index, std::size_t count, const RTHxNode& node,
              const char* what)
{
    // A missing table is accepted for a node that lists nothing from it; the index is then ignored
    // and the slice is null.
    if (table == nullptr) {
        if (count != 0)
            RaiseSetupError("Block '" + NodeName(node) + "' lists " + std::to_string(count) +
                            " " + what + ", but the table of " + what + " is empty.");
        return nullptr;
    }
    return table + index;
}

// Needs the PTR_BPARAMS that Setup fills in. With a count of 0 the loop does not touch the
// pointer, which may be null then.
std::vector<std::string> ParamTexts(const RTHxNode& node)
{
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < node.NUM_BPARAMS; ++i) {
        if (node.PTR_BPARAMS[i] == nullptr)
            RaiseSetupError("Block '" + NodeName(node) + "' has no text for parameter " +
                            std::to_string(i) + ".");
        texts.emplace_back(node.PTR_BPARAMS[i]);
    }
    return texts;
}
}  // namespace

HXRTEngine::~HXRTEngine() { Terminate(); }

void HXRTEngine::Setup(int numNodes, RTHxNode* nodes, const char** params, InHxConn* inHxConn,
                       OutHxConn* outHxConn, InKrConn* inKrConn, OutKrConn* outKrConn)
{
    if (nodes_ != nullptr)
        RaiseSetupError("The discrete-event subgraph is set up already.");
    if (numNodes < 0 || (numNodes > 0 && nodes == nullptr))
        RaiseSetupError("The table of blocks is missing.");
    // Each pointer is computed from a table and an index: with IDX_INHXCONN 4 and NUM_INHXCONN 2,
    // the node's slice starts at inHxConn[4] and covers records 4 and 5.
    for (int k = 0; k < numNodes; ++k) {
        RTHxNode& node = nodes[k];
        node.PTR_BPARAMS = Slice(params, node.IDX_BPARAMS, node.NUM_BPARAMS, node, "parameters");
        node.PTR_INHXCONN =
            Slice(inHxConn, node.IDX_INHXCONN, node.NUM_INHXCONN, node, "entity inputs");
        node.PTR_OUTHXCONN =
            Slice(outHxConn, node.IDX_OUTHXCONN, node.NUM_OUTHXCONN, node, "entity outputs");
        node.PTR_INKRCONN =
            Slice(inKrConn, node.IDX_INKRCONN, node.NUM_INKRCONN, node, "signal input connections");
        node.PTR_OUTKRCONN = Slice(outKrConn, node.IDX_OUTKRCONN, node.NUM_OUTKRCONN, node,
                                   "signal output connections");
    }
    // Set before the build, so if a block cannot be built, a further Setup is refused until
    // Terminate clears it.
    nodes_ = nodes;
    BuildBlocks(nodes, numNodes);
}

// Goes through the nodes once, in table order. A raise leaves the blocks of the earlier nodes in
// place until Terminate.
void HXRTEngine::BuildBlocks(RTHxNode* nodes, int numNodes)
{
    HXExecXRUNContext& context = HXExecXRUNContext::GetInstance();
    for (int k = 0; k < numNodes; ++k) {
        const RTHxNode& node = nodes[k];
        const RebuildableBlockType* type =
            FindRebuildableBlockType(node.BLK_TYPE != nullptr ? node.BLK_TYPE : "");
        if (type == nullptr)
            RaiseSetupError("Block '" + NodeName(node) + "' is of type '" +
                            (node.BLK_TYPE != nullptr ? node.BLK_TYPE : "") +
                            "', which a generated program cannot rebuild.");
        std::unique_ptr<HXBlockParamDefList> definitions(type->createDefinitions());
        boost::shared_ptr<HXBlockParams> params(
            context.CreateBlockParamsFromStrings(definitions.get(), ParamTexts(node)));
        std::unique_ptr<HXExecBlock> block = type->createExecBlock(&context, std::move(params));
        // Moving the unique_ptr into blocks_ does not move the block itself, so this pointer stays
        // valid for the maps below.
        HXExecBlock* built = block.get();
        built->SetName(NodeName(node));
        built->SetHandle(node.BLK_ID);
        built->SetSubgraph(this);
        blocks_.push_back(std::move(block));
        blocksByHandle_.emplace(node.BLK_ID, built);
        // Points into the caller's table, not at a copy, so the table must stay where it is until
        // Terminate. If two nodes shared a handle, blocks_ would own both blocks but a lookup by
        // handle would find the first.
        nodesByHandle_.emplace(node.BLK_ID, &node);
        built->CreatePolicies(nullptr);
        for (ReactiveInportPolicy* policy : built->GetReactivePorts())
            reactivePorts_.emplace(RTPortKey{node.BLK_ID, policy->GetLogicalIndex()}, policy);
    }
}

void HXRTEngine::RegisterOutputPort(void* buffer, RTPortNotifier notifier, double handle,
                                    std::int32_t port)
{
    outputRecords_.emplace(RTPortKey{handle, port}, RTPortRecord{handle, port, buffer, notifier});
}

void HXRTEngine::RegisterInputPort(void* buffer, double handle, std::int32_t port)
{
    inputRecords_.emplace(RTPortKey{handle, port}, RTPortRecord{handle, port, buffer, nullptr});
}

const RTPortRecord* HXRTEngine::FindOutputPortRecord(const RTPortKey& key) const
{
    auto found = outputRecords_.find(key);
    return found != outputRecords_.end() ? &found->second : nullptr;
}

const RTPortRecord* HXRTEngine::FindInputPortRecord(const RTPortKey& key) const
{
    auto found = inputRecords_.find(key);
    return found != inputRecords_.end() ? &found->second : nullptr;
}

void HXRTEngine::Initialize()
{
    // Connecting is a pass of its own because PeerOf finds a peer only once it is in
    // blocksByHandle_; done while building, a block could not reach one that comes later in the
    // table.
    for (const auto& block : blocks_)
        block->ConnectPorts();
    ClearEvents();
}

void HXRTEngine::SetupIV() { DeactivateReactiveInports(); }

void HXRTEngine::FinishIV(char* isFirstHit)
{
    // The statistics go out while the reactive inputs are still muted by SetupIV, so their first
    // values set off no reactions; the blocks start only once the inputs are active again.
    OutputStatisticInitialValues();
    ReactivateReactiveInports();
    StartBlocks();
    SetInitialValuesDone(true);
    if (isFirstHit != nullptr)
        *isFirstHit = 0;
}

double HXRTEngine::Output(double t)
{
    // Time is set before the events run. With events at 1.0 and 2.5, Output(2.0) runs the first
    // and returns 2.5, provided the first schedules nothing earlier.
    SetCurrentTime(t);
    RunEventsUntil(t);
    return GetNextEventTime();
}

void HXRTEngine::UpdateInput(double handle, std::int32_t port)
{
    auto found = reactivePorts_.find({handle, port});
    if (found == reactivePorts_.end())
        return;
    ReactiveInportPolicy& policy = *found->second;
    const double value = policy.GetValue(true);
    policy.GetPort()->Update(&value);
}

void HXRTEngine::RegisterRunTimeParams(double handle, int count, const double* const* values)
{
    HXExecBlock* block = FindBlock(handle);
    auto* params = block != nullptr ? dynamic_cast<HXBlockParamsExe*>(block->GetParams().get())
                                    : nullptr;
    if (params == nullptr)
        return;
    // k counts the tunable parameters in definition order, as CreateBlockParamsFromStrings
    // numbered them. The caller must pass at least count pointers, since values carries no length.
    for (int k = 0; k < count; ++k)
        params->BindValuePointer(k, values[k]);
}

// Also runs from the destructor, so it must cope with an engine that is already emptied.
void HXRTEngine::Terminate()
{
    // Pending events name the blocks they run on and carry entities: they go first.
    ClearEvents();
    // These maps hold bare pointers to policies and blocks, so they are emptied before blocks_
    // destroys what they point at.
    reactivePorts_.clear();
    blocksByHandle_.clear();
    nodesByHandle_.clear();
    blocks_.clear();
    outputRecords_.clear();
    inputRecords_.clear();
    // Lets Setup accept a set of tables again.
    nodes_ = nullptr;
}

HXExecBlock* HXRTEngine::FindBlock(double handle) const
{
    auto found = blocksByHandle_.find(handle);
    return found != blocksByHandle_.end() ? found->second : nullptr;
}

const RTHxNode* HXRTEngine::NodeOf(const HXExecBlock* block) const
{
    auto found = nodesByHandle_.find(block->GetHandle());
    return found != nodesByHandle_.end() ? found->second : nullptr;
}

PortPeer HXRTEngine::PeerOf(const InHxConn* slice, std::size_t count, int port) const
{
    // The port number is the position in the slice: with two records, port 1 reads slice[1] and
    // port 2 has no peer.
    if (slice == nullptr || port < 0 || static_cast<std::size_t>(port) >= count)
        return {};
    const InHxConn& record = slice[port];
    // A block id of -1.0 marks a port without a connection.
    if (record.CONN_BLK_ID == -1.0)
        return {};
    HXExecBlock* peer = FindBlock(record.CONN_BLK_ID);
    return peer != nullptr ? PortPeer{peer, record.CONN_PORT_IDX} : PortPeer{};
}

PortPeer HXRTEngine::GetEntityInportSource(HXExecBlock* block, int port)
{
    const RTHxNode* node = NodeOf(block);
    return node != nullptr ? PeerOf(node->PTR_INHXCONN, node->NUM_INHXCONN, port) : PortPeer{};
}

PortPeer HXRTEngine::GetEntityOutportDestination(HXExecBlock* block, int port)
{
    const RTHxNode* node = NodeOf(block);
    return node != nullptr ? PeerOf(node->PTR_OUTHXCONN, node->NUM_OUTHXCONN, port) : PortPeer{};
}

// A signal port may have several connections and the slice holds one record per connection:
// the answer is the port-th record, which no run-time path relies on.
PortPeer HXRTEngine::GetSignalInportSource(HXExecBlock* block, int port)
{
    const RTHxNode* node = NodeOf(block);
    return node != nullptr ? PeerOf(node->PTR_INKRCONN, node->NUM_INKRCONN, port) : PortPeer{};
}

PortPeer HXRTEngine::GetSignalOutportDestination(HXExecBlock* block, int port)
{
    const RTHxNode* node = NodeOf(block);
    return node != nullptr ? PeerOf(node->PTR_OUTKRCONN, node->NUM_OUTKRCONN, port) : PortPeer{};
}

double* HXRTEngine::GetOutputBuffer(HXExecBlock* block, int port)
{
    const RTPortRecord* record = FindOutputPortRecord({block->GetHandle(), port});
    // The record keeps the buffer untyped, so the storage registered for an output must hold
    // doubles.
    return record != nullptr ? static_cast<double*>(record->buffer) : nullptr;
}
