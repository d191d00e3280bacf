// What a pass-through block that changes the entities it passes (an attribute writer) shows
// downstream before an entity arrives: a copy of the entity, changed as the entity will be, so
// that downstream judges what it would get.
#pragma once

#include "core/DesEvent.h"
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

// Upstream's answer to a peek with its event replaced by a changed copy, which the block keeps
// in shown until its next peek.
template <class Change>
PeekResult ShowChangedCopy(const PeekResult& peeked, std::unique_ptr<DesEvent>& shown,
                           Change change)
{
    shown.reset();
    if (peeked.event == nullptr)
        return peeked;
    shown.reset(peeked.event->CloneWithEntity());
    change(shown->GetEntity());
    return {shown.get(), peeked.more};
}
