/*
 * Tells the shared server code where its parameters are and picks which waiting entity a
 * downstream pull takes.
 */
#include "blocks/InfiniteServerExecBlock.h"

// The indices are positions in the parameter list. Position 3, EnableTOPort, is not passed on,
// which is why the statistics start at 4 and not right after the priority.
InfiniteServerExecBlock::InfiniteServerExecBlock(HXExecContext* context,
                                                 boost::shared_ptr<HXBlockParams> params,
                                                 KRExecBlock* hostExecBlock)
    : BasicServerExecBlock(context, std::move(params), hostExecBlock,
                           {.serviceTimeFrom = 0, .serviceTime = 1, .eventPriority = 2,
                            .firstStatistic = 4})
{
}

DesEvent* InfiniteServerExecBlock::ChoosePending() const
{
    DesEvent* atCursor = Pending().GetPeekEvent();
    return atCursor != nullptr ? atCursor : Pending().Front();
}
