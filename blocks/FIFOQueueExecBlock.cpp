/*
 * Decides whether an arrival passes straight through or is stored, and offers the front of the
 * store as the next to leave.
 */
#include "blocks/FIFOQueueExecBlock.h"

DesEvent* FIFOQueueExecBlock::GetHeadEvent() { return GetStore().Front(); }

bool FIFOQueueExecBlock::Receive(DesEvent*& event, int)
{
    // Requiring an empty store keeps an arrival from overtaking entities that already wait.
    if (IsStoreEmpty() && !IsDownstreamBlocked() && PassThrough(event))
        return !HasRoom();
    if (!Store(event))
        return true;
    return !HasRoom();
}
