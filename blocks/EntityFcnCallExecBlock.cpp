/*
 * Ties a function call to an entity pass-through: AfterDelivery publishes through the outport that
 * CreatePolicies makes, so CreatePolicies has to run before the first entity is delivered.
 */
#include "blocks/EntityFcnCallExecBlock.h"

#include "core/HXExecContext.h"
#include "core/OutputToPort.h"

EntityFcnCallExecBlock::EntityFcnCallExecBlock(HXExecContext* context,
                                               boost::shared_ptr<HXBlockParams> params,
                                               KRExecBlock* hostExecBlock)
    : PassThroughExecBlock(context, std::move(params), hostExecBlock, "entIn", "entOut",
                           Notices::kForward)
{
}

void EntityFcnCallExecBlock::CreatePolicies(KRBlock*)
{
    call_ = GetExecContext()->CreateFunctionCallOutport(this, 0);
}

void EntityFcnCallExecBlock::AfterDelivery() { call_->Publish(); }
