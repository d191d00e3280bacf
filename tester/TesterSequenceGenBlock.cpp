/*
 * Host side of a signal source that plays back a vector: one edit field, its check, an icon that
 * plots the vector and the making of the exec block. CheckParams judges the values as the host
 * evaluated them, while Draw reads the parameters already stored in the block.
 */
#include "tester/TesterSequenceGenBlock.h"

#include "tester/TesterSequenceGenExecBlock.h"

#include "blocks/BlockParamChecks.h"
#include "blocks/SignalSourceChecks.h"

#include "core/DesData.h"
#include "framework/HXBlockParamDefList.h"
#include "framework/HXBlockParams.h"

TesterSequenceGenBlock::TesterSequenceGenBlock(const std::string& typeName,
                                               KRBlockContext* context)
    : TesterBlock(typeName, context)
{
    SetNumSignalInputs(0);
    SetNumSignalOutputs(1);
}

KRBlock* TesterSequenceGenBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new TesterSequenceGenBlock("TesterSequenceGen", context),
                          "Tester Sequence Generator", 0, 0, CreateParamDefList());
}

HXBlockParamDefList* TesterSequenceGenBlock::CreateParamDefList()
{
    auto* list = new HXBlockParamDefList(
        nullptr, 0,
        (std::string(kWideBanner) + kDrawOnRequestDescription).c_str());
    // As the only definition it has index 0, which is kVectorOutputValues here and the plain 0
    // that the exec block passes to CreateInputFromDialog.
    list->AddEdit("VectorOutputValues", "Vector of output values: ", 0);
    return list;
}

KRBlock* TesterSequenceGenBlock::Copy() const { return new TesterSequenceGenBlock(*this); }

void TesterSequenceGenBlock::Draw(knWindow* window, const knRect& iconRect)
{
    DrawTesterIcon(window, iconRect, {nullptr, {}, {}, nullptr, nullptr});
    const HXBlockParams* params = GetParams();
    // The plain icon is already drawn at this point; only the plot needs stored parameters.
    if (params == nullptr)
        return;
    // The local has to stay in scope until the plot is drawn, since values is a pointer obtained
    // from it.
    const DesData sequence = params->GetDesData(kVectorOutputValues);
    const double* values = sequence.GetData(0);
    if (values != nullptr)
        DrawPlotInIcon(window, iconRect, values, sequence.GetInfo()->GetWidth(), true, true, true,
                       true);
}

void TesterSequenceGenBlock::CheckParams(const EvaluatedParamList& params)
{
    // The result is empty when the vector is accepted and holds the error text when it is not.
    const std::string refusal = RefuseSequence(Supplied(params, kVectorOutputValues));
    if (!refusal.empty())
        ThrowBlockError("HalvexDDv2:BlockError", refusal);
}

// The single output is set up in the constructor and the vector does not affect the ports, so
// there is nothing to apply.
void TesterSequenceGenBlock::ApplyParams(HXBlockParams*) {}

HXExecBlock* TesterSequenceGenBlock::CreateExecBlock()
{
    return CreateExecBlockFromDialog<TesterSequenceGenExecBlock>(*this);
}

void TesterSequenceGenBlock::SetDefaultDialogValues()
{
    // Set as a string because it is an expression for the host to evaluate. It has eight elements,
    // so with this default the ninth request gives 3 again.
    SetStringDialogValue(kVectorOutputValues, "[3 1 4 2 1 7 5 2].'");
}
