// The discrete-event subgraph of a generated executable, rebuilt from the tables of its
// generated file. It owns the rebuilt exec blocks, answers their entity connections from the
// tables, and keeps the signal-port records the generated code registers, through which the
// XRUN context binds the blocks' signal ports. The nodes stay in the generated file: the
// engine only fills their pointer fields and reads them.
//
// Every map keeps the first entry of a key: a second registration of a port changes nothing.
#pragma once

#include "codegen/hx_cg_defs.h"

#include "core/HXExecSubgraph.h"
#include "core/RTPortRecord.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class HXExecBlock;
class ReactiveInportPolicy;

// A signal port towards the generated code: the block's handle and the port's number.
using RTPortKey = std::pair<double, std::int32_t>;

class HXRTEngine final : public HXExecSubgraph {
public:
    HXRTEngine() = default;
    ~HXRTEngine() override;  // terminates first

    // Set-up: fills every node's pointers from its index fields and the tables (an empty
    // table is null), then builds the blocks. Raises "Halvex:XrunSetupError" for a second
    // set-up, a node whose slice points into a missing table, or a block type the executable
    // cannot rebuild; a parameter mismatch or unreadable text raises its own error.
    void Setup(int numNodes, RTHxNode* nodes, const char** params, InHxConn* inHxConn,
               OutHxConn* outHxConn, InKrConn* inKrConn, OutKrConn* outKrConn);
    void BuildBlocks(RTHxNode* nodes, int numNodes);

    // Port records of the generated code, before Initialize binds the ports to them.
    void RegisterOutputPort(void* buffer, RTPortNotifier notifier, double handle,
                            std::int32_t port);
    void RegisterInputPort(void* buffer, double handle, std::int32_t port);
    const RTPortRecord* FindOutputPortRecord(const RTPortKey& key) const;  // null when none
    const RTPortRecord* FindInputPortRecord(const RTPortKey& key) const;

    // The run, in the order the generated code calls it.
    void Initialize();                // connects every block, then clears the calendar
    void SetupIV();                   // mutes the reactive inputs
    void FinishIV(char* isFirstHit);  // statistics' first values, inputs back, start; *flag 0
    // Runs every event due by t; the next event time, +infinity when none is pending.
    double Output(double t);
    // The reactive input of (handle, port) re-reads its value and reacts; nothing without one.
    void UpdateInput(double handle, std::int32_t port);
    // Binds pointer k to run-time index k of the block's parameters; nothing for an unknown
    // handle, and an index bound already keeps its pointer.
    void RegisterRunTimeParams(double handle, int count, const double* const* values);
    // Pending events first, then the blocks; records, reactive ports and nodes forgotten.
    void Terminate();

    // Connections as the tables give them: {null, -1} without a peer, for a block without a
    // node, or a port beyond its slice.
    PortPeer GetEntityInportSource(HXExecBlock* block, int port) override;
    PortPeer GetEntityOutportDestination(HXExecBlock* block, int port) override;
    PortPeer GetSignalInportSource(HXExecBlock* block, int port) override;
    PortPeer GetSignalOutportDestination(HXExecBlock* block, int port) override;
    double* GetOutputBuffer(HXExecBlock* block, int port) override;

    HXExecBlock* FindBlock(double handle) const;  // null when none was built
    const std::vector<std::unique_ptr<HXExecBlock>>& GetBlocks() const { return blocks_; }

private:
    const RTHxNode* NodeOf(const HXExecBlock* block) const;
    PortPeer PeerOf(const InHxConn* slice, std::size_t count, int port) const;

    std::vector<std::unique_ptr<HXExecBlock>> blocks_;   // owned, in node order
    std::map<double, HXExecBlock*> blocksByHandle_;      // into blocks_
    std::map<double, const RTHxNode*> nodesByHandle_;    // into the generated tables
    std::map<RTPortKey, RTPortRecord> outputRecords_;
    std::map<RTPortKey, RTPortRecord> inputRecords_;
    std::map<RTPortKey, ReactiveInportPolicy*> reactivePorts_;  // owned by their blocks
    RTHxNode* nodes_ = nullptr;  // the generated node table; null before set-up and after terminate
};
