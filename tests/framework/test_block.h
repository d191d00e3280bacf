// A small discrete-event block for the framework tests: one signal input, one signal output,
// one entity port on each side, and a dialog of every kind the blocks use.
#pragma once

#include "core/HXExecBlock.h"
#include "framework/HXBlock.h"
#include "framework/HXBlockParamDefList.h"
#include "framework/HXBlockParams.h"
#include "framework/HXExecSimulationContext.h"
#include "framework/ParamChecks.h"
#include "framework/ParamOptionTables.h"
#include "framework/SharedParamDefs.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace frameworktest {

// Parameter indexes; Gain and Offset are tunable (run-time indexes 0 and 1).
enum Param { kShowOutput, kStat, kGain, kCapacity, kOffset, kTitle, kValues, kNumParams };

// Returns a new list that the caller takes over. The order of the Add calls must match the Param
// enum, since its values are used as indexes into the dialog and the evaluated parameters; a
// definition put in between shifts all those after it.
inline HXBlockParamDefList* NewTestBlockDefinitions()
{
    // Static so that the tab names remain valid after the function returns, whether or not the
    // list copies them.
    static const char* const kTabs[] = {"Main", "Statistics"};
    auto* list = new HXBlockParamDefList(kTabs, 2, "A block for the framework tests.");
    // Init returns a reference to the new definition, and the ampersand turns it back into the
    // pointer that Add expects. The flag before the last argument is true for Gain and Offset, the
    // two tunable parameters, and false in the other Init calls.
    list->Add(&(new HXBlockParamDef)->InitCheckbox("ShowOutput", "Show output port", 0, false, 15));
    list->Add(MakeStatNumberDepartedParamDef(1, 15));
    list->Add(&(new HXBlockParamDef)->InitEdit("Gain", "Gain", 0, true, 15));
    list->Add(MakeCapacityParamDef(0, 15));
    list->Add(&(new HXBlockParamDef)->InitEdit("Offset", "Offset", 0, true, 15));
    list->Add(&(new HXBlockParamDef)->InitLiteral("Title", "Plot title", 0, false, 15));
    list->Add(&(new HXBlockParamDef)->InitEvaluatedList("Values", "Values", 0, false, 15));
    return list;
}

class TestExecBlock : public HXExecBlock {
public:
    using HXExecBlock::HXExecBlock;
};

// Keeps a record of what the framework calls on it, in public fields that a test can read after
// opening, checking or applying the dialog.
class TestBlock : public HXBlock {
public:
    static constexpr const char* kTypeName = "FrameworkTestBlock";

    TestBlock(const std::string& typeName, KRBlockContext* context) : HXBlock(typeName, context)
    {
        SetNumSignalInputs(1);
        SetNumSignalOutputs(1);
    }
    TestBlock(const TestBlock&) = default;

    static TestBlock* CreatePrototype(const char* typeName = kTypeName)
    {
        return static_cast<TestBlock*>(
            BuildPrototype(new TestBlock(typeName, nullptr), "Test Block", 1, 1,
                           NewTestBlockDefinitions()));
    }

    KRBlock* Copy() const override { return new TestBlock(*this); }

    // Offset is visible only while ShowOutput is ticked. The index of the changed parameter is
    // ignored, so the visibility is worked out again on every callback.
    void DialogCallback(int) override { setGrPrmVisible(kOffset, GetBooleanDialogValue(kShowOutput)); }

    void CheckParams(const EvaluatedParamList& params) override
    {
        // Counted before the validation, so a check that ends in an error is counted too.
        ++checks;
        if (!IsPositiveIntOrInf(params.at(kCapacity)))
            ThrowBlockError("Halvex:TestBlockError", "Capacity should be between 1 and Inf");
    }

    void ApplyParams(HXBlockParams* params) override
    {
        // The argument is the number of logical outputs to show, so unticking ShowOutput leaves
        // none.
        ShowLogicalOutputPorts(params->GetBool(kShowOutput) ? 1 : 0);
        appliedStat = params->GetInt(kStat);
        appliedTitle = params->GetString(kTitle);
    }

    HXExecBlock* CreateExecBlock() override
    {
        HXExecSimulationContext& context = HXExecSimulationContext::GetInstance();
        // The shared pointer owns the parameter set from here on and is passed to the exec block.
        boost::shared_ptr<HXBlockParams> set(context.CreateBlockParamsFromDialog(GetDialog(), this));
        auto* execBlock = new TestExecBlock(&context, set, getSimBlockForBlock());
        SetExecBlock(execBlock);
        return execBlock;
    }

    void SetDefaultDialogValues() override
    {
        // The defaults exercise different text forms. Capacity is given as the text Inf, Title has
        // a comma that belongs to the literal and separates nothing, and Values mixes a row, an
        // empty array and a scalar in one list.
        SetBooleanDialogValue(kShowOutput, true);
        SetEnumDialogValue(kStat, 1);
        SetDoubleDialogValue(kGain, 2.5);
        SetStringDialogValue(kCapacity, "Inf");
        SetDoubleDialogValue(kOffset, 0.0);
        SetStringDialogValue(kTitle, "Queue length, len");
        SetStringDialogValue(kValues, "{[1 2], [], 5}");
    }

    void Draw(knWindow* window, const knRect& iconRect) override
    {
        // The count passed below must equal the length of this array.
        const double values[] = {0.0, 1.0, 0.5};
        DrawPlotInIcon(window, iconRect, values, 3, true, false, true, true);
    }

    int checks = 0;
    // Starts at -1, so a test can tell that ApplyParams has not run yet; the default dialog value
    // would give 1.
    int appliedStat = -1;
    std::string appliedTitle;
};

}  // namespace frameworktest
