/*
 * Puts the library sink's dialog on a tester block. Parameters, defaults, dialog reactions and
 * port display are handed to static functions of EntitySinkBlock, so a change there reaches this
 * block as well. What is set here is the type name, the banner, the icon and the run-time class.
 */
#include "tester/TesterEntitySinkBlock.h"

#include "blocks/EntitySinkBlock.h"
#include "tester/TesterEntitySinkExecBlock.h"

#include "framework/HXBlockParamDefList.h"

TesterEntitySinkBlock::TesterEntitySinkBlock(const std::string& typeName,
                                             KRBlockContext* context)
    : TesterBlock(typeName, context)
{
    SetNumSignalInputs(0);
    // The one signal output is the "#a" port that Draw labels.
    SetNumSignalOutputs(1);
}

KRBlock* TesterEntitySinkBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new TesterEntitySinkBlock("TesterEntitySink", context),
                          "Tester Entity Sink", 1, 0, CreateParamDefList());
}

HXBlockParamDefList* TesterEntitySinkBlock::CreateParamDefList()
{
    auto* list = new HXBlockParamDefList(
        nullptr, 0, (std::string(kBanner) + "Accept or block entities.").c_str());
    // The library sink adds its own parameters, so both dialogs offer the same ones.
    EntitySinkBlock::AddParamDefs(*list);
    return list;
}

KRBlock* TesterEntitySinkBlock::Copy() const { return new TesterEntitySinkBlock(*this); }

void TesterEntitySinkBlock::Draw(knWindow* window, const knRect& iconRect)
{
    DrawTesterIcon(window, iconRect, {"entitySink.jpg", {}, {"#a"}, "IN", nullptr});
}

void TesterEntitySinkBlock::DialogCallback(int item)
{
    EntitySinkBlock::ReactToDialog(*this, item);
}

// Accepts any evaluated values; this block adds no check of its own.
void TesterEntitySinkBlock::CheckParams(const EvaluatedParamList&) {}

void TesterEntitySinkBlock::ApplyParams(HXBlockParams* params)
{
    EntitySinkBlock::ShowOutputs(*this, *params);
}

HXExecBlock* TesterEntitySinkBlock::CreateExecBlock()
{
    return CreateExecBlockFromDialog<TesterEntitySinkExecBlock>(*this);
}

void TesterEntitySinkBlock::SetDefaultDialogValues() { EntitySinkBlock::SetDefaults(*this); }
