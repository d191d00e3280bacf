/*
 * Specializes BasicQueueBlock by supplying the type name, dialog tabs, help text, icon and
 * run-time class, while the parameter list is built by the base class.
 */
#include "blocks/FIFOQueueBlock.h"

#include "blocks/EntityBlockForm.h"
#include "blocks/FIFOQueueExecBlock.h"

namespace {
const char* const kTabs[] = {"FIFO Queue", "Timeout", "Statistics"};
}  // namespace

KRBlock* FIFOQueueBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new FIFOQueueBlock("FIFOQueue", context), "FIFO Queue", 1, 1,
                          CreateParamDefList());
}

HXBlockParamDefList* FIFOQueueBlock::CreateParamDefList()
{
    // The qualifier is needed because this class's own CreateParamDefList hides the base version.
    // The 3 is the number of entries in kTabs.
    return BasicQueueBlock::CreateParamDefList(
        kTabs, 3,
        "Store entities in first-in-first-out sequence for an undetermined length of time. The "
        "Capacity parameter is the number of entities the queue can hold.");
}

KRBlock* FIFOQueueBlock::Copy() const { return new FIFOQueueBlock(*this); }

void FIFOQueueBlock::Draw(knWindow* window, const knRect& iconRect)
{
    DrawQueueIcon(window, iconRect, "queueFIFO.jpg");
}

HXExecBlock* FIFOQueueBlock::CreateExecBlock()
{
    return CreateExecBlockFromDialog<FIFOQueueExecBlock>(*this);
}
