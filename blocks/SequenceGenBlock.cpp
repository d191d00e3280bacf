/*
 * Builds the host side of a source with one signal output: a vector, a choice of what follows its
 * last element, and an icon that plots it. CheckParams turns a refusal of the vector into a block
 * error, and CreateExecBlock makes the SequenceGenExecBlock that steps through the values. The
 * number of ports does not depend on the parameters, so ApplyParams is empty.
 */
#include "blocks/SequenceGenBlock.h"

#include "blocks/BlockParamChecks.h"
#include "blocks/EntityBlockForm.h"
#include "blocks/SequenceGenExecBlock.h"
#include "blocks/SignalSourceChecks.h"

#include "core/DesData.h"
#include "core/DesDataInfo.h"
#include "framework/HXBlockParamDefList.h"

#include <korrin/block/kn_draw.h>

namespace {
// The codes equal the FormOutput enum, on which the run-time block switches.
const EnumStr kFormOutput[] = {{"Cyclic repetition", 0},
                               {"Holding final value", 1},
                               {"Setting to infinity", 2},
                               {"Setting to zero", 3}};
const EnumStrs kFormOutputOptions = {4, kFormOutput};
}  // namespace

SequenceGenBlock::SequenceGenBlock(const std::string& typeName, KRBlockContext* context)
    : HXBlock(typeName, context)
{
    SetNumSignalOutputs(1);
}

KRBlock* SequenceGenBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new SequenceGenBlock("SequenceGen", context), "Sequence Generator", 0,
                          0, CreateParamDefList());
}

HXBlockParamDefList* SequenceGenBlock::CreateParamDefList()
{
    auto* list = new HXBlockParamDefList(
        nullptr, 0, "Generate sequence of numbers from the specified column vector.");
    list->AddEdit("VectorOutputValues", "Vector of output values: ", 0);
    list->AddPopup("FormOutputOpt", "Form output after final data value by: ", 0,
                   kFormOutputOptions);
    return list;
}

KRBlock* SequenceGenBlock::Copy() const { return new SequenceGenBlock(*this); }

void SequenceGenBlock::Draw(knWindow* window, const knRect& iconRect)
{
    frame_and_fill_icon(window, iconRect);
    // Without evaluated parameters there is no sequence to plot, so the icon stays a plain frame.
    if (GetParams() == nullptr)
        return;
    const DesData sequence = GetParams()->GetDesData(kVectorOutputValues);
    const double* values = sequence.GetData(0);
    if (values != nullptr)
        DrawPlotInIcon(window, iconRect, values, sequence.GetInfo()->GetWidth(), true, true,
                       true, true);
}

void SequenceGenBlock::CheckParams(const EvaluatedParamList& params)
{
    const std::string refusal = RefuseSequence(Supplied(params, kVectorOutputValues));
    // An empty text means the vector is accepted; any other text becomes the error message.
    if (!refusal.empty())
        ThrowBlockError("HalvexDDv2:BlockError", refusal);
}

void SequenceGenBlock::ApplyParams(HXBlockParams*) {}

HXExecBlock* SequenceGenBlock::CreateExecBlock()
{
    return CreateExecBlockFromDialog<SequenceGenExecBlock>(*this);
}

void SequenceGenBlock::SetDefaultDialogValues()
{
    // The trailing .' turns the row into a column of eight values. With the cyclic default the
    // output runs 3 1 4 2 1 7 5 2 and then starts again at 3.
    SetStringDialogValue(kVectorOutputValues, "[3 1 4 2 1 7 5 2].'");
    SetEnumDialogValue(kFormOutputOpt, kCyclicRepetition);
}
