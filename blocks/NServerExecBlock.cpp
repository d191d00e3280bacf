/*
 * Adds a capacity limit to the basic server and refills freed places by an event. OnLeaving
 * schedules the pull while the block still counts as full, and PullFromUpstream tests the room
 * again when the event runs.
 */
#include "blocks/NServerExecBlock.h"

#include "core/DesEvent.h"
#include "framework/HXBlockParams.h"

#include <cstdint>

namespace {
constexpr int kNumberOfServers = 0;
}  // namespace

NServerExecBlock::NServerExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                                   KRExecBlock* hostExecBlock)
    : BasicServerExecBlock(context, std::move(params), hostExecBlock,
                           {.serviceTimeFrom = 1, .serviceTime = 2, .eventPriority = 3,
                            .firstStatistic = 5})
{
    pull_.Init(this, &NServerExecBlock::PullFromUpstream, "ServiceCompletion");
}

void NServerExecBlock::CreatePolicies(KRBlock* hostBlock)
{
    BasicServerExecBlock::CreatePolicies(hostBlock);
    servers_ = GetParams()->GetDouble(kNumberOfServers);
}

bool NServerExecBlock::HasRoom() const
{
    const auto inBlock = static_cast<std::int32_t>(GetNumberInService() + GetNumberPending());
    // With N = 5, three in service and one pending give 5 > 4, so there is room; one more gives 5
    // > 5, which is false.
    return servers_ > static_cast<double>(inBlock);
}

void NServerExecBlock::OnLeaving()
{
    if (!HasRoom())
        pull_.Schedule(*this);
}

EventResult NServerExecBlock::PullFromUpstream(DesEvent* event)
{
    delete event;
    // The place may not be free after all, for instance when a finished entity only moved from
    // service to pending.
    if (HasRoom())
        pull_.RequestFrom(In());
    return EventResult::Empty();
}
