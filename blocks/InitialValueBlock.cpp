/*
 * Describes to the host a block with one signal input and one signal output that shows a set value
 * until its input first updates. The single dialog parameter goes through CheckParams, which
 * accepts one real double, and CreateExecBlock then hands the dialog to the run-time object. Both
 * ports are shown whatever the parameter is.
 */
#include "blocks/InitialValueBlock.h"

#include "blocks/BlockParamChecks.h"
#include "blocks/EntityBlockForm.h"
#include "blocks/InitialValueExecBlock.h"

#include "framework/HXBlockParamDefList.h"
#include "framework/ParamChecks.h"

#include <korrin/block/kn_draw.h>

InitialValueBlock::InitialValueBlock(const std::string& typeName, KRBlockContext* context)
    : HXBlock(typeName, context)
{
    SetNumSignalInputs(1);
    SetNumSignalOutputs(1);
}

KRBlock* InitialValueBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new InitialValueBlock("InitialValue", context), "Initial Value", 0, 0,
                          CreateParamDefList());
}

HXBlockParamDefList* InitialValueBlock::CreateParamDefList()
{
    // With no tab names and a count of 0, the dialog has a single page.
    auto* list = new HXBlockParamDefList(
        nullptr, 0,
        "Output the specified value from the start of the simulation until the first sample "
        "time hit at the inputport. For the first sample time hit and all subsequenthits, the "
        "output signal is identical to the input signal.");
    list->AddEdit("InitialValue", "Value until the first sample time hit: ", 0);
    return list;
}

KRBlock* InitialValueBlock::Copy() const { return new InitialValueBlock(*this); }

void InitialValueBlock::Draw(knWindow* window, const knRect& iconRect)
{
    DrawBlockIcon(*this, window, iconRect, {"signalInitValue.bmp", {}, {}, nullptr, nullptr});
}

void InitialValueBlock::CheckParams(const EvaluatedParamList& params)
{
    // A null result means there is no value to judge, so the checks are skipped and not failed.
    const KrEvaledPrmValue* value = Supplied(params, kInitialValue);
    if (value == nullptr)
        return;
    // Type is tested before size, so a complex vector is reported for its type. The longer message
    // is used for data that is not double and for complex data.
    if (!IsRealOrNaNOrAbsent(value)) {
        std::string message = "Initial value must be numeric data of type double";
        if (!HasDoubleData(*value) || IsComplex(*value))
            message += ": IV block does not support complex data temporarily";
        ThrowBlockError("HalvexDDv2:BlockError", message);
    }
    // Exactly one element is required: [1 2] has two and an empty matrix has none, so both are
    // refused.
    if (GetNumElements(*value) != 1)
        ThrowBlockError("HalvexDDv2:BlockError",
                        "Initial value must be a scalar: the block's signal carries one value");
}

void InitialValueBlock::ApplyParams(HXBlockParams*)
{
    // Visibility does not depend on any setting, so the parameters are not read.
    setLogicalInpPortShown(0, true);
    setLogicalOutPortShown(0, true);
}

HXExecBlock* InitialValueBlock::CreateExecBlock()
{
    return CreateExecBlockFromDialog<InitialValueExecBlock>(*this);
}

// The default of 1 is a real scalar, so a newly placed block passes its own checks.
void InitialValueBlock::SetDefaultDialogValues() { SetDoubleDialogValue(kInitialValue, 1); }
