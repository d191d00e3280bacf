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
    auto* pathOpen = new HXBlockParamDef;
    pathOpen->InitCheckbox("PathOpen", "Input port available for entity arrivals", 0, false,
                           kParamItemVersion);
    list->Add(pathOpen);
    AddStatisticPopups(*list, 0, {{"StatNumberArrived", "Number of entities arrived, #a"}});
    return list;
}

KRBlock* EntitySinkBlock::Copy() const { return new EntitySinkBlock(*this); }

void EntitySinkBlock::Draw(knWindow* window, const knRect& iconRect)
{
    DrawBlockIcon(*this, window, iconRect, {"entitySink.jpg", {}, {"#a"}, "IN", nullptr});
}

void EntitySinkBlock::DialogCallback(int item)
{
    if (item == kPathOpen)
        setGrPrmVisible(kStatNumberArrived, GetBooleanDialogValue(kPathOpen));
    UpdateIntrinsicDialogVisibles(this);
}

void EntitySinkBlock::CheckParams(const EvaluatedParamList&) {}

void EntitySinkBlock::ApplyParams(HXBlockParams* params)
{
    setLogicalOutPortShown(0, params->GetInt(kStatNumberArrived) != 0 && params->GetBool(kPathOpen));
}

HXExecBlock* EntitySinkBlock::CreateExecBlock()
{
    return CreateExecBlockFromDialog<EntitySinkExecBlock>(*this);
}

void EntitySinkBlock::SetDefaultDialogValues()
{
    SetBooleanDialogValue(kPathOpen, true);
    SetEnumDialogValue(kStatNumberArrived, 0);
}
