// The run-time side of a discrete-event block, or of a host block that a subgraph wraps.
// Block classes derive from it, create their ports and callbacks in their constructors and
// react to events and entity arrivals through members bound to callbacks. The block owns none
// of its ports: block classes own the port objects and register them here by number.
#pragma once

#include "core/DesInport.h"
#include "core/DesOutport.h"
#include "core/PortCallback.h"
#include "core/PortPeer.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class ControlPolicy;
class DesEntity;
class DesEvent;
class DesSignalInport;
class DesSignalOutport;
class DiscreteBlockExecWrapper;
class EntityList;
class EventCallback;
class HXBlockParams;
class HXExecContext;
class HXExecSubgraph;
class InputControlPolicy;
class KRBlock;
class KRExecBlock;
class OutputControlPolicy;
class ReactiveInportPolicy;

class HXExecBlock {
public:
    // Asks the context for the block's name.
    HXExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                KRExecBlock* hostExecBlock);
    HXExecBlock(const HXExecBlock&) = delete;
    HXExecBlock& operator=(const HXExecBlock&) = delete;
    virtual ~HXExecBlock();

    // Connects every input policy, then every output policy, in creation order. Blocks with
    // entity ports override it, connect those and call this too.
    virtual void ConnectPorts();
    // Life cycle, driven by the subgraph's passes; the defaults do nothing.
    virtual void Terminate();
    virtual void Pause();
    virtual void Continue();
    // index: the function-call input's number among the function-call inputs.
    virtual void PropagateInput(int index);
    virtual void LatchInput();
    // Called once, after the block is filed in its subgraph.
    virtual void CreatePolicies(KRBlock* hostBlock);
    // Called once at the first hit when the start flag is set.
    virtual void Start();

    // New event in the subgraph's calendar; it takes the entity (may be null). A refused
    // event (NaN time, no callback, block not in a subgraph) is deleted with its entity and
    // raises a host diagnostic. Inline, in core/HXExecSubgraph.h: the run loop's hot path.
    inline DesEvent* ScheduleEventAt(double time, std::int32_t priority, EventCallback* callback,
                                     DesEntity* entity);
    // The same at the subgraph's clock.
    DesEvent* ScheduleEventNow(std::int32_t priority, EventCallback* callback, DesEntity* entity);

    // New entities from the subgraph's entity list; a block outside a subgraph raises.
    DesEntity* NewBlankEntity();
    DesEntity* NewStandardEntity();
    DesEntity* NewEntity(const std::string& typeName, bool reset);

    // Entity ports; a negative number leaves the maps alone, a used number is taken over.
    void AddEntityInport(DesInport& port, int number, IsBlockedCallback isBlocked,
                         ReceiveCallback receive, std::string name);
    void AddEntityOutport(DesOutport& port, int number, NotifyUpstreamCallback notifyUpstream,
                          EntityRequestCallback onEntityRequest, PeekPendingCallback peekPending,
                          std::string name);
    DesInport* GetEntityInport(int number) const;    // null when none is filed
    DesOutport* GetEntityOutport(int number) const;

    // Signal ports: owner, name and number set; filed like the entity ports. The ...At forms
    // number the port by the graphical index of a logical one, which files nothing for a
    // port hidden on the block.
    void AddSignalInport(DesSignalInport& port, int number, std::string name);
    void AddSignalOutport(DesSignalOutport& port, int number, std::string name);
    void AddSignalInportAt(DesSignalInport& port, int logicalIndex, std::string name);
    void AddSignalOutportAt(DesSignalOutport& port, int logicalIndex, std::string name);
    DesSignalInport* GetSignalInport(int number) const;  // null when none is filed
    DesSignalOutport* GetSignalOutport(int number) const;
    // Every filed signal port, by number.
    const std::map<int, DesSignalInport*>& GetSignalInports() const { return signalInports_; }
    const std::map<int, DesSignalOutport*>& GetSignalOutports() const { return signalOutports_; }
    // Through the exec context, by logical index; nothing for a hidden port.
    void ConnectSignalInport(DesSignalInport& port, int logicalIndex);
    void ConnectSignalOutport(DesSignalOutport& port, int logicalIndex);
    // The environment's value buffers, by graphical index; null when there is none.
    double* GetInputSignal(int index);
    double* GetOutputSignal(int index);

    // Connection through the exec context; the ...At forms map a logical index first and
    // connect nothing for a port hidden on the block.
    void ConnectEntityInport(DesInport& port, int index);
    void ConnectEntityOutport(DesOutport& port, int index);
    void ConnectEntityInportAt(DesInport& port, int logicalIndex);
    void ConnectEntityOutportAt(DesOutport& port, int logicalIndex);
    void ConnectEntityInportRange(const DesInportArray& ports, int firstIndex);
    void ConnectEntityOutportRange(const DesOutportArray& ports, int firstIndex);
    int GetGraphicalInportIndex(int logicalIndex);
    int GetGraphicalOutportIndex(int logicalIndex);
    int GetNumEntityInports();
    int GetNumEntityOutports();
    int GetNumSignalInports();
    int GetNumSignalOutports();

    // For the code generator: per entity port in number order, its first peer, {null, -1}
    // without one; as many entries as the context counts ports.
    std::vector<PortPeer> GetEntityInportConnections();
    std::vector<PortPeer> GetEntityOutportConnections();
    // Per signal port in number order: each peer block with the number of its port met first.
    std::vector<std::map<HXExecBlock*, int>> GetSignalInportConnections();
    std::vector<std::map<HXExecBlock*, int>> GetSignalOutportConnections();

    // Policies made for this block, in creation order. Block classes own the ones they make
    // themselves; the lists only point to them.
    void AddInputPolicy(InputControlPolicy* policy) { inputPolicies_.push_back(policy); }
    void AddOutputPolicy(OutputControlPolicy* policy) { outputPolicies_.push_back(policy); }
    void AddReactivePort(ReactiveInportPolicy* policy) { reactivePorts_.push_back(policy); }
    const std::vector<InputControlPolicy*>& GetInputPolicies() const { return inputPolicies_; }
    const std::vector<OutputControlPolicy*>& GetOutputPolicies() const { return outputPolicies_; }
    const std::vector<ReactiveInportPolicy*>& GetReactivePorts() const { return reactivePorts_; }
    // A share of a policy the exec context made for the block, so that it lives as long as
    // the block whatever the block class keeps.
    void KeepPolicy(boost::shared_ptr<ControlPolicy> policy) { madePolicies_.push_back(std::move(policy)); }

    HXExecSubgraph* GetSubgraph() const { return subgraph_; }
    // The subgraph; a block in none raises "Halvex:BlockNotInSubgraph", saying that it did
    // what (e.g. "creates a policy") too early.
    HXExecSubgraph& GetSubgraphOrRaise(const char* what) const;
    void SetSubgraph(HXExecSubgraph* subgraph) { subgraph_ = subgraph; }
    HXExecContext* GetExecContext() const { return context_; }
    const boost::shared_ptr<HXBlockParams>& GetParams() const { return params_; }
    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool GetStartFlag() const { return startFlag_; }
    void SetStartFlag(bool start) { startFlag_ = start; }
    KRExecBlock* GetHostExecBlock() const { return hostExecBlock_; }
    DiscreteBlockExecWrapper* GetDiscreteWrapper() const { return discreteWrapper_; }
    void SetDiscreteWrapper(DiscreteBlockExecWrapper* wrapper) { discreteWrapper_ = wrapper; }
    double GetHandle() const { return handle_; }
    void SetHandle(double handle) { handle_ = handle; }

private:
    EntityList& Entities() const;
    // Deletes the event with its entity and raises: the block is in no subgraph.
    [[noreturn]] void RefuseOutsideSubgraph(DesEvent* event) const;

    std::map<int, DesInport*> entityInports_;    // by port number; ports owned by the block class
    std::map<int, DesOutport*> entityOutports_;  // likewise
    std::vector<InputControlPolicy*> inputPolicies_;    // not owned
    std::vector<OutputControlPolicy*> outputPolicies_;  // not owned
    std::vector<ReactiveInportPolicy*> reactivePorts_;  // not owned; also in inputPolicies_
    std::vector<boost::shared_ptr<ControlPolicy>> madePolicies_;  // by the exec context
    std::map<int, DesSignalInport*> signalInports_;    // by port number; not owned
    std::map<int, DesSignalOutport*> signalOutports_;  // likewise
    HXExecSubgraph* subgraph_ = nullptr;         // owner and scheduler; null until filed
    KRExecBlock* hostExecBlock_;                 // the host's run-time object; not owned
    DiscreteBlockExecWrapper* discreteWrapper_ = nullptr;  // owned by the subgraph
    HXExecContext* context_;                     // process-wide singleton; not owned
    double handle_ = -1.0;                       // id in the generated tables; -1: none
    std::string name_;
    bool startFlag_ = false;                     // Start runs at the first hit
    boost::shared_ptr<HXBlockParams> params_;    // evaluated parameters; may be empty
};
