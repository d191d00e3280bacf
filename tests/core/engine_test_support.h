// Exec context, blocks and helpers shared by the engine tests.
#pragma once

#include "core/DesEntity.h"
#include "core/EngineError.h"
#include "core/EntityList.h"
#include "core/DesEvent.h"
#include "core/DesInport.h"
#include "core/DesOutport.h"
#include "core/EventCallback.h"
#include "core/EventQueue.h"
#include "core/HXExecBlock.h"
#include "core/HXExecContext.h"
#include "core/HXExecSubgraph.h"
#include "framework/HXBlockParams.h"

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace enginetest {

inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// An entity for events made outside a block; its list lives as long as the test program and
// is never destroyed: its values would go back to pools that a pool test may have released.
inline DesEntity* NewTestEntity()
{
    static EntityList* const entities = new EntityList;
    return entities->NewBlankEntity();
}

// A line from output outIndex of one block to input inIndex of another.
struct PortLink {
    HXExecBlock* from;
    int outIndex;
    HXExecBlock* to;
    int inIndex;
};

// A parameter set of doubles, read live: a test may change them between reads.
class DoubleParams : public HXBlockParams {
public:
    explicit DoubleParams(std::vector<double> doubles = {}) : values(std::move(doubles)) {}

    int GetInt(int i) const override { return static_cast<int>(values.at(i)); }
    double GetDouble(int i) const override { return values.at(i); }
    DesData GetDesData(int i) const override { return DesData(values.at(i)); }

    std::vector<double> values;  // parameter i
};

// Ports a block needs for the links that start (outputs) or end at it: one past the highest.
inline int CountLinkEnds(const std::vector<PortLink>& links, HXExecBlock* block, bool outputs)
{
    int most = -1;
    for (const auto& link : links) {
        if (outputs && link.from == block && link.outIndex > most)
            most = link.outIndex;
        if (!outputs && link.to == block && link.inIndex > most)
            most = link.inIndex;
    }
    return most + 1;
}

// Connects entity ports from a table of links; hidden logical ports map to -1.
class TestContext : public HXExecContext {
public:
    void Link(HXExecBlock* from, int outIndex, HXExecBlock* to, int inIndex)
    {
        links_.push_back({from, outIndex, to, inIndex});
    }
    void Hide(HXExecBlock* block, int logicalIndex) { hidden_[block].push_back(logicalIndex); }

    int GetGraphicalInportIndex(HXExecBlock* block, int logicalIndex) override
    {
        return IsHidden(block, logicalIndex) ? -1 : logicalIndex;
    }
    int GetGraphicalOutportIndex(HXExecBlock* block, int logicalIndex) override
    {
        return IsHidden(block, logicalIndex) ? -1 : logicalIndex;
    }
    int GetNumEntityInports(HXExecBlock* block) override
    {
        return CountLinkEnds(links_, block, false);
    }
    int GetNumEntityOutports(HXExecBlock* block) override
    {
        return CountLinkEnds(links_, block, true);
    }
    int GetNumSignalInports(HXExecBlock*) override { return 0; }
    int GetNumSignalOutports(HXExecBlock*) override { return 0; }
    std::string GetBlockName(HXExecBlock*) override { return "block" + std::to_string(++made_); }

    void ConnectEntityOutport(HXExecBlock* block, DesOutport* port, int index) override
    {
        std::vector<DesInport*> peers;
        for (const auto& link : links_)
            if (link.from == block && link.outIndex == index)
                peers.push_back(link.to->GetEntityInport(link.inIndex));
        port->Connect(peers);
    }
    void ConnectEntityInport(HXExecBlock* block, DesInport* port, int index) override
    {
        std::vector<DesOutport*> peers;
        for (const auto& link : links_)
            if (link.to == block && link.inIndex == index)
                peers.push_back(link.from->GetEntityOutport(link.outIndex));
        port->Connect(peers);
    }
    // Signals: nothing connected, no buffers.
    void ConnectSignalOutport(HXExecBlock*, DesSignalOutport*, int) override {}
    void ConnectSignalInport(HXExecBlock*, DesSignalInport*, int) override {}
    double* GetInputSignal(HXExecBlock*, int) override { return nullptr; }
    double* GetOutputSignal(HXExecBlock*, int) override { return nullptr; }
    ExecEnvironment GetExecEnvironment() override { return environment; }
    // Raises, as the host does.
    void ReportRuntimeError(HXExecBlock*, const std::string& identifier,
                            const std::string& message) override
    {
        RaiseEngineError(identifier.c_str(), message);
    }
    bool IsInteractive() override { return environment == kEnvHostSimulation; }

    ExecEnvironment environment = kEnvHostSimulation;  // the port variant the factories make

private:
    bool IsHidden(HXExecBlock* block, int logicalIndex) const
    {
        auto at = hidden_.find(block);
        if (at == hidden_.end())
            return false;
        for (int hidden : at->second)
            if (hidden == logicalIndex)
                return true;
        return false;
    }

    std::vector<PortLink> links_;
    std::map<HXExecBlock*, std::vector<int>> hidden_;
    int made_ = 0;
};

// An event that counts its deletions, to see who deletes events.
class CountedEvent : public DesEvent {
public:
    CountedEvent(double time, std::int32_t priority, EventCallback* callback, int& deleted,
                 DesEntity* entity = nullptr)
        : DesEvent(time, priority, callback, entity), deleted_(deleted)
    {
    }
    ~CountedEvent() override { ++deleted_; }

private:
    int& deleted_;
};

// A block whose events record their tag, priority and the clock they saw, then die.
class RecorderBlock : public HXExecBlock {
public:
    struct Run {
        std::string tag;
        std::int32_t priority;
        double clock;
        bool operator==(const Run&) const = default;
    };

    explicit RecorderBlock(HXExecContext* context) : HXExecBlock(context, {}, nullptr)
    {
        record_.Set(this, &RecorderBlock::Record, "Record");
    }

    // Schedules an event whose run is logged under tag.
    DesEvent* Schedule(double time, std::int32_t priority, std::string tag)
    {
        DesEvent* event = ScheduleEventAt(time, priority, &record_, nullptr);
        tags_[event] = std::move(tag);
        return event;
    }
    // When the event tagged trigger runs, it schedules these at the current time.
    void OnRun(std::string trigger, std::vector<std::pair<std::int32_t, std::string>> follow)
    {
        follow_[std::move(trigger)] = std::move(follow);
    }

    EventCallback* GetRecordCallback() { return &record_; }
    const std::vector<Run>& Runs() const { return runs_; }

    void LatchInput() override { log_.push_back(GetName() + ".latch"); }
    void PropagateInput(int) override { log_.push_back(GetName() + ".propagate"); }
    void Start() override { log_.push_back(GetName() + ".start"); }
    static std::vector<std::string>& Log() { return log_; }

private:
    EventResult Record(DesEvent* event)
    {
        const std::string tag = tags_[event];
        tags_.erase(event);
        runs_.push_back({tag, event->GetPriority(), GetSubgraph()->GetCurrentTime()});
        delete event;
        auto follow = follow_.find(tag);
        if (follow != follow_.end())
            for (const auto& [priority, next] : follow->second) {
                DesEvent* now = ScheduleEventNow(priority, &record_, nullptr);
                tags_[now] = next;
            }
        return EventResult::Empty();
    }

    EventCallback record_;
    std::map<DesEvent*, std::string> tags_;
    std::map<std::string, std::vector<std::pair<std::int32_t, std::string>>> follow_;
    std::vector<Run> runs_;
    static inline std::vector<std::string> log_;
};

// Makes entities on its "EntityGeneration" events and pushes them out; entities that find
// the output blocked wait, in order, for pulls.
class SourceBlock : public HXExecBlock {
public:
    explicit SourceBlock(HXExecContext* context) : HXExecBlock(context, {}, nullptr)
    {
        generate_.Set(this, &SourceBlock::Generate, "EntityGeneration");
        AddEntityOutport(out_, 0, {}, &SourceBlock::OnEntityRequest, &SourceBlock::PeekPending,
                         "OUT");
    }
    ~SourceBlock() override
    {
        while (DesEvent* event = pending_.PopFront())
            delete event;
    }

    void ConnectPorts() override { ConnectEntityOutportAt(out_, 0); }
    void GenerateAt(double time) { ScheduleEventAt(time, 1, &generate_, NewBlankEntity()); }

    DesOutport& Out() { return out_; }
    std::size_t Pending() const { return pending_.GetCount(); }

private:
    EventResult Generate(DesEvent* event)
    {
        if (pending_.GetCount() > 0 || out_.IsBlocked(event))
            pending_.Push(event);
        else
            out_.Deliver(event);
        return EventResult::Empty();
    }
    void OnEntityRequest(DesEvent*&, int)
    {
        DesEvent* event = pending_.PopFront();
        if (event != nullptr)
            out_.Deliver(event);
    }
    PeekResult PeekPending(int& mode, int)
    {
        return mode == kPeekFirst ? PeekResult{pending_.Front(), pending_.GetCount() > 1}
                                  : PeekResult::Empty();
    }

    EventCallback generate_;
    DesOutport out_;
    EventQueue pending_{kInf};  // owns the entities waiting for downstream room
};

// A bounded first-in-first-out store: pushes on when downstream is free, and pulls from
// upstream with an "EntityRequest" event when a departure leaves room.
class StoreBlock : public HXExecBlock {
public:
    StoreBlock(HXExecContext* context, double capacity)
        : HXExecBlock(context, {}, nullptr), store_(capacity)
    {
        request_.Set(this, &StoreBlock::Request, "EntityRequest");
        AddEntityInport(in_, 0, &StoreBlock::IsBlocked, &StoreBlock::Receive, "IN");
        AddEntityOutport(out_, 0, {}, &StoreBlock::OnEntityRequest, &StoreBlock::PeekPending,
                         "OUT");
    }
    ~StoreBlock() override
    {
        while (DesEvent* event = store_.PopFront())
            delete event;
    }

    void ConnectPorts() override
    {
        ConnectEntityInportAt(in_, 0);
        ConnectEntityOutportAt(out_, 0);
    }
    const EventQueue& Store() const { return store_; }

private:
    bool Full() const { return !(store_.GetCapacity() > static_cast<double>(store_.GetCount())); }
    bool IsBlocked(DesEvent*&, int) { return Full(); }
    bool Receive(DesEvent*& event, int)
    {
        const std::size_t before = store_.GetCount();
        if (store_.Push(event) == before)
            return true;  // full: the sender did not ask IsBlocked and keeps the event
        event = nullptr;
        Forward();
        return Full();
    }
    void Forward()
    {
        while (DesEvent* front = store_.Front()) {
            if (out_.IsBlocked(front))
                return;
            Depart();
        }
    }
    void Depart()
    {
        const bool wasFull = Full();
        DesEvent* event = store_.PopFront();
        out_.Deliver(event);
        if (wasFull)
            ScheduleEventNow(-1, &request_, nullptr);
    }
    void OnEntityRequest(DesEvent*&, int)
    {
        if (store_.Front() != nullptr)
            Depart();
    }
    EventResult Request(DesEvent* event)
    {
        delete event;
        DesEvent* none = nullptr;
        if (!Full())
            in_.RequestFromPeers(none);
        return EventResult::Empty();
    }
    PeekResult PeekPending(int& mode, int)
    {
        if (mode == kPeekFirst || mode == kPeekRewind)
            store_.RefreshCache();
        if (mode == kPeekRewind)
            return PeekResult::Empty();
        if (mode == kPeekNext)
            store_.StepPeekCursor();
        DesEvent* at = store_.GetPeekEvent();
        return {at, at != nullptr && store_.GetPeekRemaining() > 1};
    }

    EventCallback request_;
    DesInport in_;
    DesOutport out_;
    EventQueue store_;  // owns the stored events (see the destructor)
};

// Absorbs entities; while closed its input is blocked, and opening pulls from upstream.
class SinkBlock : public HXExecBlock {
public:
    explicit SinkBlock(HXExecContext* context) : HXExecBlock(context, {}, nullptr)
    {
        request_.Set(this, &SinkBlock::Request, "EntityRequest");
        AddEntityInport(in_, 0, &SinkBlock::IsBlocked, &SinkBlock::Receive, "IN");
    }

    void ConnectPorts() override { ConnectEntityInportAt(in_, 0); }
    void SetOpen(bool open)
    {
        open_ = open;
        if (open)
            ScheduleEventNow(-1, &request_, nullptr);
    }
    DesInport& In() { return in_; }
    int Arrivals() const { return arrivals_; }
    const std::vector<HXExecBlock*>& Holders() const { return holders_; }

private:
    bool IsBlocked(DesEvent*&, int) { return !open_; }
    bool Receive(DesEvent*& event, int)
    {
        ++arrivals_;
        holders_.push_back(event->GetEntity() != nullptr ? event->GetEntity()->GetHolder()
                                                         : nullptr);
        delete event;
        event = nullptr;
        return !open_;
    }
    EventResult Request(DesEvent* event)
    {
        delete event;
        DesEvent* none = nullptr;
        if (open_)
            in_.RequestFromPeers(none);
        return EventResult::Empty();
    }

    EventCallback request_;
    DesInport in_;
    bool open_ = true;
    int arrivals_ = 0;
    std::vector<HXExecBlock*> holders_;  // holder of each arriving entity
};

// Files a new block of type Block in the subgraph under a made-up host block key.
template <class Block, class... Args>
Block& File(HXExecSubgraph& subgraph, Args&&... args)
{
    auto block = std::make_unique<Block>(std::forward<Args>(args)...);
    Block& filed = *block;
    block->SetSubgraph(&subgraph);
    auto* key = reinterpret_cast<KRBlock*>(&filed);  // any distinct key serves
    subgraph.AddExecBlock(key, std::move(block));
    return filed;
}

}  // namespace enginetest
