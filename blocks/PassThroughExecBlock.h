// The run-time side of a block that stores no entity and forwards its entity input to its
// output: upstream's question whether it is blocked gets downstream's answer, an arrival is
// delivered downstream in the same call, pulls and peeks from downstream go upstream, and so
// do notices when the block forwards them. A block that is not passing (a closed gate)
// answers blocked and forwards nothing.
//
// A delivery that downstream refuses (it answers blocked and keeps nothing) leaves the event
// with the sender: this block then answers blocked and runs no after-delivery work, so
// nothing is counted for an entity that did not pass.
//
// A loop of entity lines through such blocks alone would pass an entity round for ever inside
// one call; it is refused when the blocks connect ("Halvex:EntityLoopWithoutStorage").
//
// Ports: entity input 0 and output 0, named by the block.
#pragma once

#include "core/DesInport.h"
#include "core/DesOutport.h"
#include "core/HXExecBlock.h"

#include <boost/shared_ptr.hpp>

class PassThroughExecBlock : public HXExecBlock {
public:
    void ConnectPorts() override;

protected:
    enum class Notices { kForward, kDrop };

    PassThroughExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                         KRExecBlock* hostExecBlock, const char* inName, const char* outName,
                         Notices notices);

    // Hooks. Upstream's questions, downstream's pulls and peeks pass only while IsPassing.
    virtual bool IsPassing() const { return true; }
    virtual bool ForwardsPulls() const { return IsPassing(); }
    // Around each delivery: before it, with the arriving event; after it, only when
    // downstream took the entity. BeforeDelivery may raise (a run-time error): the arriving
    // event is then deleted with its entity.
    virtual void BeforeDelivery(DesEvent& /*event*/) {}
    virtual void AfterDelivery() {}
    // What downstream is shown of an entity it is asked about, and of upstream's pending one
    // it peeks at (every peek while passing, found or not). A block that changes entities on
    // their way shows them as they would leave; the defaults show the entity itself.
    virtual bool IsBlockedDownstream(DesEvent*& event) { return out_.IsBlocked(event); }
    virtual PeekResult ShowPeeked(const PeekResult& peeked) { return peeked; }

    // The walk both gates make: peeks at upstream's pending entities in order until one is
    // found that downstream accepts, then pulls once. False when none was found; the walk
    // then rewinds upstream's peek cursor. The pulled entity arrives through Receive.
    bool PullFirstAccepted();

    DesInport& In() { return in_; }
    DesOutport& Out() { return out_; }

private:
    bool IsOnLoopWithoutStorage() const;
    bool IsBlocked(DesEvent*& event, int port);
    bool Receive(DesEvent*& event, int port);
    void OnEntityRequest(DesEvent*& event, int port);
    void NotifyUpstream(DesEvent*& event, int port);
    PeekResult PeekPending(int& mode, int port);

    DesInport in_;
    DesOutport out_;
};
