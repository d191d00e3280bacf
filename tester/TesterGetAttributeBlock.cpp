/*
 * Sets up the attribute block on the host: dialog, ports, icon, defaults and the making of the
 * run-time block. The two signal outputs are handled differently. Output 0 is a plain statistic
 * whose visibility follows its switch in ApplyParams, while output 1 takes part in signal
 * propagation, through InitOrCheckPreCompileData and AddPropMediatorPorts.
 */
#include "tester/TesterGetAttributeBlock.h"

#include "tester/TesterGetAttributeExecBlock.h"

#include "blocks/AttributeSignalPorts.h"

#include "framework/HXBlockParamDefList.h"
#include "framework/HXBlockParams.h"
#include "framework/ParamOptionTables.h"
#include "framework/SharedParamDefs.h"

namespace {
const char* const kTabs[] = {"Attribute", "Statistics"};
// Must stay equal to the output number that the run-time block uses for the attribute value.
constexpr int kAttributeOutput = 1;
}  // namespace

TesterGetAttributeBlock::TesterGetAttributeBlock(const std::string& typeName,
                                                 KRBlockContext* context)
    : TesterBlock(typeName, context)
{
    SetNumSignalInputs(0);
    SetNumSignalOutputs(2);
}

KRBlock* TesterGetAttributeBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new TesterGetAttributeBlock("TesterGetAttribute", context),
                          "Tester Get Attribute", 1, 1, CreateParamDefList());
}

HXBlockParamDefList* TesterGetAttributeBlock::CreateParamDefList()
{
    auto* list = new HXBlockParamDefList(
        kTabs, 2,
        (std::string(kBanner) +
         "Output attribute values to signal ports for each departing entity.\n\nLimitations: "
         "Get only one real scalar attribute value from passing entity.")
            .c_str());
    // Definitions go in by index, so their order has to follow the Param enum: name 0, missing
    // mode 1, default value 2, statistic switch 3. The first three sit on tab 0 and the switch on
    // tab 1.
    auto* name = new HXBlockParamDef;
    name->InitLiteral("AttributeName", "Attribute name: ", 0, false, kParamItemVersion);
    list->Add(name);
    list->AddPopup("AttributeMissing", "When attribute is missing:", 0, kMissingAttributeOptions);
    list->AddEdit("AttributeDefaultValue", "Default value:", 0);
    list->Add(MakeStatNumberDepartedParamDef(1, kParamItemVersion));
    return list;
}

KRBlock* TesterGetAttributeBlock::Copy() const { return new TesterGetAttributeBlock(*this); }

void TesterGetAttributeBlock::Draw(knWindow* window, const knRect& iconRect)
{
    DrawTesterIcon(window, iconRect, {"attrGet.jpg", {}, {"#d", "A1"}, "IN", "OUT"});
}

void TesterGetAttributeBlock::DialogCallback(int item)
{
    if (item != kAttributeMissing)
        return;
    // The default value matters only when a missing attribute is tolerated, so option 0 of the
    // popup hides its field and any other option shows it.
    setGrParamVisible(kAttributeDefaultValue, GetEnumDialogValue(kAttributeMissing) != 0);
    UpdateIntrinsicDialogVisibles(this);
}

void TesterGetAttributeBlock::InitOrCheckPreCompileData()
{
    // The base class does its own set-up first; then only the attribute output is marked dynamic,
    // and "#d" keeps the base treatment.
    HXBlock::InitOrCheckPreCompileData();
    SetDynamicOutputPort(*this, kAttributeOutput);
}

void TesterGetAttributeBlock::AddPropMediatorPorts(HXCompSubgraph* subgraph)
{
    // Adds the attribute output alone to the subgraph, so its signal properties can be settled
    // together with those of the attribute elsewhere.
    AddBoundaryOutput(*this, subgraph, kAttributeOutput);
}

void TesterGetAttributeBlock::CheckParams(const EvaluatedParamList&) {}

void TesterGetAttributeBlock::ApplyParams(HXBlockParams* params)
{
    // Output 1 is left alone here because it has no switch and stays visible.
    setLogicalOutPortShown(0, params->GetInt(kStatNumberDeparted) != 0);
}

HXExecBlock* TesterGetAttributeBlock::CreateExecBlock()
{
    return CreateExecBlockFromDialog<TesterGetAttributeExecBlock>(*this);
}

void TesterGetAttributeBlock::SetDefaultDialogValues()
{
    SetStringDialogValue(kAttributeName, "Attribute1");
    // Option 0 goes with a hidden default value, so the 1 set below comes into use only after
    // another option is chosen.
    SetEnumDialogValue(kAttributeMissing, 0);
    SetDoubleDialogValue(kAttributeDefaultValue, 1);
    SetEnumDialogValue(kStatNumberDeparted, 0);
}
