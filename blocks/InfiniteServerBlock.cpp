/*
 * Describes to the host a server that delays any number of entities at once. The prototype and the
 * static parameter list define the dialog, CheckParams tests the evaluated values, and
 * CreateExecBlock builds the run-time server from the dialog. Parameters, icon frame and checks
 * come from helpers shared with other servers; only texts, tabs and picture are given here.
 */
#include "blocks/InfiniteServerBlock.h"

#include "blocks/EntityBlockForm.h"
#include "blocks/InfiniteServerExecBlock.h"

#include "framework/HXBlockParamDefList.h"

namespace {
// The tab count is passed separately to the parameter list, so a tab added here needs the 3 in
// CreateParamDefList raised as well.
const char* const kTabs[] = {"Infinite Server", "Timeout", "Statistics"};
constexpr const char* kCheckIdentifier = "HalvexDDv2:BlockError";
}  // namespace

InfiniteServerBlock::InfiniteServerBlock(const std::string& typeName, KRBlockContext* context)
    : BasicServerBlock(typeName, context, 0)
{
}

KRBlock* InfiniteServerBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new InfiniteServerBlock("InfiniteServer", context), "Infinite Server", 1,
                          1, CreateParamDefList());
}

// Static, so the list can be had without a block. It allocates a new list at each call, which the
// caller receives as a raw pointer.
HXBlockParamDefList* InfiniteServerBlock::CreateParamDefList()
{
    auto* list = new HXBlockParamDefList(
        kTabs, 3,
        "Delay any number of entities for a period of time and then attempt to output through "
        "the OUT port. If the OUT port is blocked then the entities stay in this block until the "
        "port becomes unblocked. You can specify the delay time via a parameter, attribute, or "
        "signal.\nThis block is an infinite server so the IN port is always available.");
    // The run-time constructor finds parameters by position, so the order in which this helper
    // adds them must agree with the indices used there.
    AddServerParamDefs(*list);
    return list;
}

KRBlock* InfiniteServerBlock::Copy() const { return new InfiniteServerBlock(*this); }

void InfiniteServerBlock::Draw(knWindow* window, const knRect& iconRect)
{
    DrawServerIcon(window, iconRect, "serverInf.jpg");
}

void InfiniteServerBlock::CheckParams(const EvaluatedParamList& params)
{
    // Both checks get the same identifier, so their errors can be told apart only by the message
    // text.
    CheckEventPriority(params, kCheckIdentifier);
    CheckServiceTime(params, kCheckIdentifier);
}

HXExecBlock* InfiniteServerBlock::CreateExecBlock()
{
    return CreateExecBlockFromDialog<InfiniteServerExecBlock>(*this);
}
