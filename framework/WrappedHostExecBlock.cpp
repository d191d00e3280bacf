/*
 * Hands the base class the host block and a null parameter pointer.
 */
#include "framework/WrappedHostExecBlock.h"

WrappedHostExecBlock::WrappedHostExecBlock(HXExecContext* context, KRExecBlock* hostExecBlock)
    : HXExecBlock(context, boost::shared_ptr<HXBlockParams>(), hostExecBlock)
{
}
