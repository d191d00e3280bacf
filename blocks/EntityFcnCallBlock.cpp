/*
 * Sets up a block whose output 0 carries function calls. Two objects serve it at run time:
 * CreateExecutionBlock makes the host's execution object, and CreateExecBlock makes the
 * discrete-event one from the dialog. ApplyParams shows the output, and InitOrCheckPreCompileData
 * then gives its port the function-call type.
 */
#include "blocks/EntityFcnCallBlock.h"

#include "blocks/EntityBlockForm.h"
#include "blocks/EntityFcnCallExecBlock.h"
#include "blocks/EntityFcnCallKRExecBlock.h"

#include "framework/HXBlockParamDefList.h"

namespace {
const char* const kTabs[] = {"Function-call", "Statistics"};
constexpr unsigned int kFcnCallBlockOptions = 0x6000c;
}  // namespace

EntityFcnCallBlock::EntityFcnCallBlock(const std::string& typeName, KRBlockContext* context)
    : HXBlock(typeName, context)
{
    SetNumSignalInputs(0);
    SetNumSignalOutputs(1);
}

KRBlock* EntityFcnCallBlock::CreatePrototype(KRBlockContext* context)
{
    HXBlock* block = BuildPrototype(
        new EntityFcnCallBlock("EntityFcnCall", context),
        "Entity-Based Function-Call Event Generator", 1, 1,
        new HXBlockParamDefList(kTabs, 2,
                                "Generate a function call corresponding to each entity departure."));
    // The options are set only on a prototype that was really built; a null result is passed on to
    // the caller.
    if (block != nullptr)
        block->setOptionBits(KROptionWord::Block, kFcnCallBlockOptions);
    return block;
}

KRBlock* EntityFcnCallBlock::Copy() const { return new EntityFcnCallBlock(*this); }

void EntityFcnCallBlock::Draw(knWindow* window, const knRect& iconRect)
{
    DrawBlockIcon(*this, window, iconRect, {"genEventEntity.jpg", {}, {"f1"}, "IN", "OUT"});
}

void EntityFcnCallBlock::CheckParams(const EvaluatedParamList&) {}

// No statistic switch governs this output, so it is shown whatever the parameters hold.
void EntityFcnCallBlock::ApplyParams(HXBlockParams*) { setLogicalOutPortShown(0, true); }

void EntityFcnCallBlock::SetDefaultDialogValues() {}

void EntityFcnCallBlock::InitOrCheckPreCompileData()
{
    HXBlock::InitOrCheckPreCompileData();
    // Port settings take the graphical index, which can differ from the logical one; -1 means that
    // logical output 0 has no port at present, and there is nothing to declare.
    const int port = getGrOutPortIdxFromLogicalOutPortIdx(0);
    if (port == -1)
        return;
    setPreCompOutputPortDataType(port, knDataTypeFcnCall);
    setPreCompOutputPortExplicitFCEnableDisable(port, true);
}

// The exec block remembered so far is dropped before the new host object exists, so that the two
// are not paired across a change.
KRExecBlock* EntityFcnCallBlock::CreateExecutionBlock()
{
    ClearExecBlock();  // a new host object means a new link
    return new EntityFcnCallKRExecBlock(*this, {0});
}

HXExecBlock* EntityFcnCallBlock::CreateExecBlock()
{
    return CreateExecBlockFromDialog<EntityFcnCallExecBlock>(*this);
}
