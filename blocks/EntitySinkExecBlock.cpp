/*
 * Consumes arriving entities: the constructor ties the two callbacks to the inport, and
 * CreatePolicies reads the path switch from which IsBlocked answers.
 */
#include "blocks/EntitySinkExecBlock.h"

#include "core/ControlAlgorithm.h"
#include "core/DesEvent.h"
#include "core/StatisticMode.h"
#include "framework/HXBlockParams.h"

namespace {
enum Param { kPathOpen = 0, kStatNumberArrived = 1 };
}  // namespace

EntitySinkExecBlock::EntitySinkExecBlock(HXExecContext* context,
                                         boost::shared_ptr<HXBlockParams> params,
                                         KRExecBlock* hostExecBlock)
    : HXExecBlock(context, std::move(params), hostExecBlock)
{
    AddEntityInport(in_, 0, &EntitySinkExecBlock::IsBlocked, &EntitySinkExecBlock::Receive,
                    "entIn");
}

void EntitySinkExecBlock::ConnectPorts()
{
    HXExecBlock::ConnectPorts();
    ConnectEntityInport(in_, 0);
}

void EntitySinkExecBlock::CreatePolicies(KRBlock*)
{
    pathOpen_ = GetParams()->GetBool(kPathOpen);
    // Receive increments arrived_ without testing the path, so the statistic is created either
    // way; a closed path only forces its mode to kStatisticOff.
    const int mode = pathOpen_ ? GetParams()->GetInt(kStatNumberArrived) : kStatisticOff;
    arrived_.Create(*this, 0, new Counter, mode);
}

bool EntitySinkExecBlock::IsBlocked(DesEvent*&, int) { return !pathOpen_; }

bool EntitySinkExecBlock::Receive(DesEvent*& event, int)
{
    delete event;
    // The pointer is the caller's own, passed by reference; null tells it that the event was taken
    // and must not be used again.
    event = nullptr;
    arrived_.Increment();
    return false;
}
