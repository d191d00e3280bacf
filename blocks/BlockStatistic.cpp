/*
 * Wraps the raw accumulator in a shared pointer and keeps the policy through which later changes
 * and publications pass.
 */
#include "blocks/BlockStatistic.h"

#include "core/ControlAlgorithm.h"
#include "core/HXExecBlock.h"
#include "core/HXExecContext.h"

void BlockStatistic::Create(HXExecBlock& block, int output, ControlAlgorithm* algorithm, int mode)
{
    policy_ = block.GetExecContext()->CreateStatisticOutport(
        &block, output, boost::shared_ptr<ControlAlgorithm>(algorithm), mode);
}
