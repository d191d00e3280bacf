// The Time-Based Entity Generator at run time. Start schedules the first "EntityGeneration"
// event (priority: the PriorityEntityGeneration parameter); each generation event makes a
// blank entity and pushes it out of "entOut", then schedules the next one after a drawn
// intergeneration time (dialog period, seeded uniform or exponential draws, or a pull of
// signal input 0 "t"). When downstream is blocked the block either holds the entity in its
// pending store until downstream pulls ("Pause generation") or reports a run-time error
// ("Error"). After a pull it restarts at once, or ("Delayed restart") after the last
// intergeneration time with a "DelayedRestart" event that carries the held entity.
//
// Statistic outputs: 0 "#d" departures, 1 "pe" entity pending, 2 "w" mean time between
// departures (the interval before the first departure never counts).
//
// No run may hang on a generator: a positive intergeneration time too small to move the clock
// is a run-time error, and so is the 100001st generation at one instant in a row (zeros from
// port "t" are kept as they are up to there).
#pragma once

#include "blocks/BlockStatistic.h"

#include "core/DesOutport.h"
#include "core/EventCallback.h"
#include "core/EventQueue.h"
#include "core/HXExecBlock.h"

#include <boost/shared_ptr.hpp>

#include <string>

class ControlPolicy;

class TimeBasedEntityGenExecBlock : public HXExecBlock {
public:
    TimeBasedEntityGenExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                                KRExecBlock* hostExecBlock);
    ~TimeBasedEntityGenExecBlock() override;

    void ConnectPorts() override;
    void CreatePolicies(KRBlock* hostBlock) override;
    void Start() override;

    double GetLastIntergenerationTime() const { return lastIntergeneration_; }
    bool IsHoldingEntity() const { return pending_->GetCount() > 0; }

private:
    using BlockedResponse = void (TimeBasedEntityGenExecBlock::*)(DesEvent*);

    EventResult GenerateEntity(DesEvent* event);
    void HoldPendingEntity(DesEvent* event);
    void RejectBlockedEntity(DesEvent* event);
    void OnEntityRequest(DesEvent*& event, int port);
    PeekResult PeekPending(int& mode, int port);
    // After a departure now: the next generation. A negative draw reported to a context that
    // carries on stops generation.
    void ScheduleNextAfterDeparture(bool zeroAtStartIsTiny);
    // A draw from the intergeneration source; false after reporting a negative one.
    bool Draw(double& time);
    // Schedules a generation after interval; false after reporting one that cannot move the
    // clock (a positive interval lost to rounding, or zeros at one instant without end). It
    // takes the entity (may be null) either way.
    bool ScheduleGenerationAfter(double interval, EventCallback* callback, DesEntity* entity,
                                 DesEvent** scheduled = nullptr);
    bool RefuseGeneration(DesEntity* entity, const char* identifier, const std::string& message);
    double Now() const;

    BlockedResponse blockedResponse_ = &TimeBasedEntityGenExecBlock::HoldPendingEntity;
    boost::shared_ptr<ControlPolicy> intergeneration_;  // dialog, random numbers or port "t"
    BlockStatistic departed_;         // "#d"
    BlockStatistic pendingPresent_;   // "pe"
    BlockStatistic averageInterval_;  // "w"
    DesOutport out_;                  // "entOut"
    // Holds the one held entity's event. It owns that event except while it is also the
    // pending "DelayedRestart" event, which the calendar holds.
    boost::shared_ptr<EventQueue> pending_;
    EventCallback generation_;        // "EntityGeneration"
    EventCallback restart_;           // "DelayedRestart"
    DesEvent* restartEvent_ = nullptr;  // in the calendar and the store; null when none
    double lastIntergeneration_ = -1.0;
    std::int32_t priority_ = 0;       // of generations; not tunable, so read once
    double lastDeparture_ = 0.0;      // or the start time before the first departure
    double instant_ = -1.0;           // of the generations scheduled last
    std::uint64_t atInstant_ = 0;     // generations scheduled at instant_, one after another
};
