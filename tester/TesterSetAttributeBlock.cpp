/*
 * Host side of a block that entities pass through while a signal value is written into one of
 * their attributes. It defines the two parameters, registers one signal input and one signal
 * output, and makes the exec block. The input is needed for the block's work and stays visible,
 * while the statistic output appears only when its switch is on, which ApplyParams settles from
 * the stored parameters.
 */
#include "tester/TesterSetAttributeBlock.h"

#include "tester/TesterSetAttributeExecBlock.h"

#include "blocks/AttributeSignalPorts.h"

#include "framework/HXBlockParamDefList.h"
#include "framework/HXBlockParams.h"
#include "framework/SharedParamDefs.h"

namespace {
const char* const kTabs[] = {"Attribute", "Statistics"};
constexpr int kValueInput = 0;
}  // namespace

TesterSetAttributeBlock::TesterSetAttributeBlock(const std::string& typeName,
                                                 KRBlockContext* context)
    : TesterBlock(typeName, context)
{
    // Both signal ports are registered whatever the dialog says; ApplyParams only shows or hides
    // them.
    SetNumSignalInputs(1);
    SetNumSignalOutputs(1);
}

KRBlock* TesterSetAttributeBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new TesterSetAttributeBlock("TesterSetAttribute", context),
                          "Tester Set Attribute", 1, 1, CreateParamDefList());
}

HXBlockParamDefList* TesterSetAttributeBlock::CreateParamDefList()
{
    // The 2 is the length of kTabs and has to follow it when a tab is added.
    auto* list = new HXBlockParamDefList(
        kTabs, 2,
        (std::string(kBanner) +
         "Set attribute values using data from the signal for each departing entity.\n\n"
         "Limitations: Set only one attribute from port. Attribute must be real scalar value. "
         "Attribute will be created if not present on entity.")
            .c_str());
    // Built by hand rather than with AddEdit because the field is a literal: the text typed is the
    // attribute's name itself, not an expression to evaluate. That is why the default, Attribute1,
    // has no quotes.
    auto* name = new HXBlockParamDef;
    name->InitLiteral("AttributeName", "Attribute name: ", 0, false, kParamItemVersion);
    list->Add(name);
    // Added second, so that its index is kStatNumberDeparted = 1; the exec block reads it by the
    // same number.
    list->Add(MakeStatNumberDepartedParamDef(1, kParamItemVersion));
    return list;
}

KRBlock* TesterSetAttributeBlock::Copy() const { return new TesterSetAttributeBlock(*this); }

void TesterSetAttributeBlock::Draw(knWindow* window, const knRect& iconRect)
{
    DrawTesterIcon(window, iconRect, {"attrSet.jpg", {"A1"}, {"#d"}, "IN", "OUT"});
}

void TesterSetAttributeBlock::InitOrCheckPreCompileData()
{
    // This override replaces the base version, so the base work has to be called for; the input is
    // marked dynamic after it.
    HXBlock::InitOrCheckPreCompileData();
    SetDynamicInputPort(*this, kValueInput);
}

void TesterSetAttributeBlock::AddPropMediatorPorts(HXCompSubgraph* subgraph)
{
    AddBoundaryInput(*this, subgraph, kValueInput);
}

void TesterSetAttributeBlock::CheckParams(const EvaluatedParamList&) {}

void TesterSetAttributeBlock::ApplyParams(HXBlockParams* params)
{
    setLogicalInpPortShown(kValueInput, true);
    // The exec block passes the same parameter to its "#d" statistic, so the visible port and the
    // statistic follow one switch.
    setLogicalOutPortShown(0, params->GetInt(kStatNumberDeparted) != 0);
}

HXExecBlock* TesterSetAttributeBlock::CreateExecBlock()
{
    return CreateExecBlockFromDialog<TesterSetAttributeExecBlock>(*this);
}

void TesterSetAttributeBlock::SetDefaultDialogValues()
{
    SetStringDialogValue(kAttributeName, "Attribute1");
    // A new block starts with the switch off, so "#d" is hidden until the user asks for it.
    SetEnumDialogValue(kStatNumberDeparted, 0);
}
