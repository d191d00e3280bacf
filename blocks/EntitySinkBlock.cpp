/*
 * Sets up the host side of a block that takes entities in and has one optional signal output. The
 * parameter, dialog, port and default logic sits in static functions that get the block as an
 * argument, and the virtual methods forward to them, so that another block class can use the same
 * logic.
 */
#include "blocks/EntitySinkBlock.h"

#include "blocks/EntityBlockForm.h"
#include "blocks/EntitySinkExecBlock.h"

#include "framework/HXBlockParamDefList.h"
#include "framework/SharedParamDefs.h"

namespace {
const char* const kTabs[] = {"Entity Sink"};
}  // namespace

EntitySinkBlock::EntitySinkBlock(const std::string& typeName, KRBlockContext* context)
    : HXBlock(typeName, context)
{
    SetNumSignalInputs(0);
    SetNumSignalOutputs(1);
}

KRBlock* EntitySinkBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new EntitySinkBlock("EntitySink", context), "Entity Sink", 1, 0,
                          CreateParamDefList());
}

HXBlockParamDefList* EntitySinkBlock::CreateParamDefList()
{
    auto* list = new HXBlockParamDefList(kTabs, 1, "Accept or block entities.");
    AddParamDefs(*list);
    return list;
}

void EntitySinkBlock::AddParamDefs(HXBlockParamDefList& list)
{
    // PathOpen is added first and the popup second, which gives them the indexes 0 and 1 that
    // Param and the run-time class read by.
    auto* pathOpen = new HXBlockParamDef;
    pathOpen->InitCheckbox("PathOpen", "Input port available for entity arrivals", 0, false,
                           kParamItemVersion);
    list.Add(pathOpen);
    AddStatisticPopups(list, 0, {{"StatNumberArrived", "Number of entities arrived, #a"}});
}

void EntitySinkBlock::ReactToDialog(HXBlock& block, int item)
{
    // Hiding the popup does not reset its value here, which is why ShowOutputs has to test
    // PathOpen as well.
    if (item == kPathOpen)
        block.setGrPrmVisible(kStatNumberArrived, block.GetBooleanDialogValue(kPathOpen));
    UpdateIntrinsicDialogVisibles(&block);
}

void EntitySinkBlock::ShowOutputs(HXBlock& block, const HXBlockParams& params)
{
    // Both conditions must hold: a statistic value of 1 with a closed path gives true && false, so
    // the port stays hidden.
    block.setLogicalOutPortShown(0, params.GetInt(kStatNumberArrived) != 0 &&
                                        params.GetBool(kPathOpen));
}

void EntitySinkBlock::SetDefaults(HXBlock& block)
{
    // With the path open and the statistic at 0, a new block starts without its signal output.
    block.SetBooleanDialogValue(kPathOpen, true);
    block.SetEnumDialogValue(kStatNumberArrived, 0);
}

KRBlock* EntitySinkBlock::Copy() const { return new EntitySinkBlock(*this); }

void EntitySinkBlock::Draw(knWindow* window, const knRect& iconRect)
{
    DrawBlockIcon(*this, window, iconRect, {"entitySink.jpg", {}, {"#a"}, "IN", nullptr});
}

void EntitySinkBlock::DialogCallback(int item) { ReactToDialog(*this, item); }

void EntitySinkBlock::CheckParams(const EvaluatedParamList&) {}

void EntitySinkBlock::ApplyParams(HXBlockParams* params) { ShowOutputs(*this, *params); }

HXExecBlock* EntitySinkBlock::CreateExecBlock()
{
    return CreateExecBlockFromDialog<EntitySinkExecBlock>(*this);
}

void EntitySinkBlock::SetDefaultDialogValues() { SetDefaults(*this); }
