/*
 * Gives blocks their common run-time services: registering ports, connecting them, scheduling
 * events and making entities. Ports are first given their owner, name and number and filed in maps
 * by number; connecting them is then passed to the exec context, which also translates logical
 * port indices into graphical ones. Scheduling and entity creation need the subgraph instead, so
 * they work only after SetSubgraph and raise a diagnostic before it. The connection reports at the
 * end read the peers back from the filed ports, so they show only what has been filed and
 * connected by then.
 */
#include "core/HXExecBlock.h"

#include "core/DesEvent.h"
#include "core/DesSignalInport.h"
#include "core/DesSignalOutport.h"
#include "core/EngineError.h"
#include "core/EntityList.h"
#include "core/EventCallback.h"
#include "core/HXExecContext.h"
#include "core/HXExecSubgraph.h"
#include "core/InputControlPolicy.h"
#include "core/OutputControlPolicy.h"

HXExecBlock::HXExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                         KRExecBlock* hostExecBlock)
    : hostExecBlock_(hostExecBlock), context_(context), params_(std::move(params))
{
    // Runs while only this base part exists: the context receives a block whose derived members
    // are not constructed yet, so it can rely on nothing beyond the base. The name is a copy that
    // SetName may replace later.
    name_ = context_->GetBlockName(this);
}

// Drops the block's shares in madePolicies_. Ports and policies held by plain pointer are not
// deleted here; their owners do that.
HXExecBlock::~HXExecBlock() = default;

void HXExecBlock::ConnectPorts()
{
    for (InputControlPolicy* policy : inputPolicies_)
        policy->Connect();
    for (OutputControlPolicy* policy : outputPolicies_)
        policy->Connect();
}

void HXExecBlock::Terminate() {}
void HXExecBlock::Pause() {}
void HXExecBlock::Continue() {}
void HXExecBlock::PropagateInput(int /*index*/) {}
void HXExecBlock::LatchInput() {}
void HXExecBlock::CreatePolicies(KRBlock* /*hostBlock*/) {}
void HXExecBlock::Start() {}

// Out of line, so that building the message costs the inline scheduling path nothing
// (bench/engine_bench.cpp).
void HXExecBlock::RefuseOutsideSubgraph(DesEvent* event) const
{
    const EventCallback* callback = event->GetCallback();
    // Taken as a copy before the delete, because the callback is reached through the event.
    const std::string what = callback != nullptr ? callback->GetName() : "unknown";
    // Has to come before the raise, which does not return: nothing after it would run to free the
    // event.
    delete event;
    RaiseEngineError("Halvex:BlockNotInSubgraph", "Block '" + name_ + "' scheduled the event '" +
                                                      what + "' before it belongs to a subgraph.");
}

DesEvent* HXExecBlock::ScheduleEventNow(std::int32_t priority, EventCallback* callback,
                                        DesEntity* entity)
{
    // Without a subgraph there is no clock to read. Zero merely lets the call reach
    // ScheduleEventAt, which refuses the event and deletes it with its entity, so the caller has
    // nothing to clean up.
    const double now = subgraph_ != nullptr ? subgraph_->GetCurrentTime() : 0.0;
    return ScheduleEventAt(now, priority, callback, entity);
}

HXExecSubgraph& HXExecBlock::GetSubgraphOrRaise(const char* what) const
{
    // The dereference below relies on the raise not returning. The text in what must read as a
    // verb phrase after the block's name: "asked for a new entity" gives "Block 'A' asked for a
    // new entity before it belongs to a subgraph."
    if (subgraph_ == nullptr)
        RaiseEngineError("Halvex:BlockNotInSubgraph", "Block '" + name_ + "' " + what +
                                                          " before it belongs to a subgraph.");
    return *subgraph_;
}

EntityList& HXExecBlock::Entities() const
{
    return *GetSubgraphOrRaise("asked for a new entity").GetEntityList();
}

DesEntity* HXExecBlock::NewBlankEntity() { return Entities().NewBlankEntity(); }
DesEntity* HXExecBlock::NewStandardEntity() { return Entities().NewStandardEntity(); }
DesEntity* HXExecBlock::NewEntity(const std::string& typeName, bool reset)
{
    return Entities().NewEntity(typeName, reset);
}

void HXExecBlock::AddEntityInport(DesInport& port, int number, IsBlockedCallback isBlocked,
                                  ReceiveCallback receive, std::string name)
{
    // Done for a negative number too, so a port that is not filed still has its owner, callbacks
    // and name; it just cannot be found by number. The map keeps the port's address, so the port
    // must stay in place while the block can look it up.
    port.Init(this, isBlocked, receive, std::move(name));
    port.SetNumber(number);
    if (number >= 0)
        entityInports_[number] = &port;
}

void HXExecBlock::AddEntityOutport(DesOutport& port, int number,
                                   NotifyUpstreamCallback notifyUpstream,
                                   EntityRequestCallback onEntityRequest,
                                   PeekPendingCallback peekPending, std::string name)
{
    port.Init(this, notifyUpstream, onEntityRequest, peekPending, std::move(name));
    port.SetNumber(number);
    if (number >= 0)
        entityOutports_[number] = &port;
}

namespace {
template <class Port>
Port* FindPort(const std::map<int, Port*>& ports, int number)
{
    // Uses find because operator[] would file a null entry for an unknown number, and the
    // connection reports would then dereference it.
    auto at = ports.find(number);
    return at == ports.end() ? nullptr : at->second;
}

// Entries go by rank, not by port number: with ports 0 and 2 filed and a count of 3, entry 0
// describes port 0, entry 1 describes port 2 and entry 2 keeps its default. Ports beyond the count
// are left out, and a count of zero or less gives an empty list.
template <class Port>
std::vector<PortPeer> FirstPeers(const std::map<int, Port*>& ports, int count)
{
    std::vector<PortPeer> peers(count > 0 ? count : 0);
    auto port = ports.begin();
    for (std::size_t i = 0; i < peers.size() && port != ports.end(); ++i, ++port)
        if (port->second->GetNumPeers() > 0)
            peers[i] = {port->second->GetPeerOwner(0), port->second->GetPeerNumber(0)};
    return peers;
}
}  // namespace

DesInport* HXExecBlock::GetEntityInport(int number) const
{
    return FindPort(entityInports_, number);
}

DesOutport* HXExecBlock::GetEntityOutport(int number) const
{
    return FindPort(entityOutports_, number);
}

void HXExecBlock::ConnectEntityInport(DesInport& port, int index)
{
    // The index is passed on without a check here; a logical index that may belong to a hidden
    // port goes through ConnectEntityInportAt.
    context_->ConnectEntityInport(this, &port, index);
}

void HXExecBlock::ConnectEntityOutport(DesOutport& port, int index)
{
    context_->ConnectEntityOutport(this, &port, index);
}

void HXExecBlock::ConnectEntityInportAt(DesInport& port, int logicalIndex)
{
    const int index = GetGraphicalInportIndex(logicalIndex);
    if (index >= 0)
        ConnectEntityInport(port, index);
}

void HXExecBlock::ConnectEntityOutportAt(DesOutport& port, int logicalIndex)
{
    const int index = GetGraphicalOutportIndex(logicalIndex);
    if (index >= 0)
        ConnectEntityOutport(port, index);
}

// Takes graphical indices and maps nothing: three ports with firstIndex 2 are connected at 2, 3
// and 4, in array order.
void HXExecBlock::ConnectEntityInportRange(const DesInportArray& ports, int firstIndex)
{
    for (std::size_t i = 0; i < ports.size(); ++i)
        ConnectEntityInport(*ports[i], firstIndex + static_cast<int>(i));
}

void HXExecBlock::ConnectEntityOutportRange(const DesOutportArray& ports, int firstIndex)
{
    for (std::size_t i = 0; i < ports.size(); ++i)
        ConnectEntityOutport(*ports[i], firstIndex + static_cast<int>(i));
}

int HXExecBlock::GetGraphicalInportIndex(int logicalIndex)
{
    return context_->GetGraphicalInportIndex(this, logicalIndex);
}

int HXExecBlock::GetGraphicalOutportIndex(int logicalIndex)
{
    return context_->GetGraphicalOutportIndex(this, logicalIndex);
}

// These counts come from the context, not from the maps, so they can differ from the number of
// ports filed. That is why the report loops stop at whichever ends first.
int HXExecBlock::GetNumEntityInports() { return context_->GetNumEntityInports(this); }
int HXExecBlock::GetNumEntityOutports() { return context_->GetNumEntityOutports(this); }
int HXExecBlock::GetNumSignalInports() { return context_->GetNumSignalInports(this); }
int HXExecBlock::GetNumSignalOutports() { return context_->GetNumSignalOutports(this); }

std::vector<PortPeer> HXExecBlock::GetEntityInportConnections()
{
    return FirstPeers(entityInports_, GetNumEntityInports());
}

std::vector<PortPeer> HXExecBlock::GetEntityOutportConnections()
{
    return FirstPeers(entityOutports_, GetNumEntityOutports());
}

namespace {
template <class Port>
void FileSignalPort(std::map<int, Port*>& ports, Port& port, HXExecBlock* owner, int number,
                    std::string name)
{
    port.SetOwnerAndName(owner, std::move(name));
    port.SetNumber(number);
    if (number >= 0)
        ports[number] = &port;
}

// Ranks ports as FirstPeers does, but gathers every peer. Since emplace leaves an existing key
// alone, a block met first through its port 2 and again through its port 0 is reported with 2.
template <class Port>
std::vector<std::map<HXExecBlock*, int>> PeersByBlock(const std::map<int, Port*>& ports,
                                                      int count)
{
    std::vector<std::map<HXExecBlock*, int>> peers(count > 0 ? count : 0);
    auto port = ports.begin();
    for (std::size_t i = 0; i < peers.size() && port != ports.end(); ++i, ++port)
        for (std::size_t k = 0; k < port->second->GetNumPeers(); ++k)
            peers[i].emplace(port->second->GetPeerOwner(k), port->second->GetPeerNumber(k));
    return peers;
}
}  // namespace

void HXExecBlock::AddSignalInport(DesSignalInport& port, int number, std::string name)
{
    FileSignalPort(signalInports_, port, this, number, std::move(name));
}

void HXExecBlock::AddSignalOutport(DesSignalOutport& port, int number, std::string name)
{
    FileSignalPort(signalOutports_, port, this, number, std::move(name));
}

void HXExecBlock::AddSignalInportAt(DesSignalInport& port, int logicalIndex, std::string name)
{
    // A hidden port arrives with a negative number: it gets its owner and name but stays out of
    // the map, so GetSignalInport and the connection reports do not see it.
    AddSignalInport(port, GetGraphicalInportIndex(logicalIndex), std::move(name));
}

void HXExecBlock::AddSignalOutportAt(DesSignalOutport& port, int logicalIndex, std::string name)
{
    AddSignalOutport(port, GetGraphicalOutportIndex(logicalIndex), std::move(name));
}

DesSignalInport* HXExecBlock::GetSignalInport(int number) const
{
    return FindPort(signalInports_, number);
}

DesSignalOutport* HXExecBlock::GetSignalOutport(int number) const
{
    return FindPort(signalOutports_, number);
}

void HXExecBlock::ConnectSignalInport(DesSignalInport& port, int logicalIndex)
{
    // Maps the index itself, unlike ConnectEntityInport, so callers must pass the logical index; a
    // graphical one would be mapped a second time.
    const int index = GetGraphicalInportIndex(logicalIndex);
    if (index >= 0)
        context_->ConnectSignalInport(this, &port, index);
}

void HXExecBlock::ConnectSignalOutport(DesSignalOutport& port, int logicalIndex)
{
    const int index = GetGraphicalOutportIndex(logicalIndex);
    if (index >= 0)
        context_->ConnectSignalOutport(this, &port, index);
}

// No mapping happens here: a caller holding a logical index has to convert it with
// GetGraphicalInportIndex first.
double* HXExecBlock::GetInputSignal(int index) { return context_->GetInputSignal(this, index); }
double* HXExecBlock::GetOutputSignal(int index) { return context_->GetOutputSignal(this, index); }

std::vector<std::map<HXExecBlock*, int>> HXExecBlock::GetSignalInportConnections()
{
    // A port with no peers leaves its map empty but keeps its entry, so later ports do not shift.
    return PeersByBlock(signalInports_, GetNumSignalInports());
}

std::vector<std::map<HXExecBlock*, int>> HXExecBlock::GetSignalOutportConnections()
{
    return PeersByBlock(signalOutports_, GetNumSignalOutports());
}
