// What a pass-through block that changes the entities it passes (an attribute writer) shows
// downstream before an entity arrives: a copy of the entity, changed as the entity will be, so
// that downstream judges what it would get.
#pragma once

#include "core/DesEvent.h"
#include "core/DesInport.h"
#include "core/DesOutport.h"
#include "core/PeekResult.h"

#include <memory>

// Downstream's answer for a changed copy of event; the copy goes with its entity.
template <class Change>
bool IsChangedCopyBlocked(DesOutport& out, const DesEvent& event, Change change)
{
    const std::unique_ptr<DesEvent> copy(event.CloneWithEntity());
    change(copy->GetEntity());
    DesEvent* asked = copy.get();
    return out.IsBlocked(asked);
}

// A peek from downstream: upstream's answer, its event replaced by a changed copy that the
// block keeps in peeked until its next peek; a rewind passes on, other modes get nothing.
template <class Change>
PeekResult PeekChangedCopy(DesInport& in, int mode, std::unique_ptr<DesEvent>& peeked,
                           Change change)
{
    peeked.reset();
    if (mode == kPeekRewind)
        return in.PeekPeers(mode);
    if (mode != kPeekFirst && mode != kPeekNext)
        return PeekResult::Empty();
    const PeekResult upstream = in.PeekPeers(mode);
    if (upstream.event == nullptr)
        return upstream;
    peeked.reset(upstream.event->CloneWithEntity());
    change(peeked->GetEntity());
    return {peeked.get(), upstream.more};
}
