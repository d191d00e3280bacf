/*
 * Builds the host side of a block that sets attributes on departing entities. The dialog keeps
 * names, sources, values and vector flags as parallel lists, in which position k describes one
 * attribute and also stands for signal input k. AddPropMediatorPorts takes the sources from the
 * dialog text through Sources, while ApplyParams takes them from the parameters it is given and
 * shows the matching inputs.
 */
#include "blocks/SetAttributeBlock.h"

#include "blocks/EntityBlockForm.h"
#include "blocks/SetAttributeExecBlock.h"

#include "framework/HXBlockParamDefList.h"
#include "framework/HXBlockParams.h"
#include "framework/NameLists.h"

#include <algorithm>

namespace {
const char* const kTabs[] = {"Attribute", "Statistics"};
const EnumStr kSources[] = {{"Dialog", SetAttributeBlock::kFromDialog},
                            {"Signal port", SetAttributeBlock::kFromSignalPort}};
}  // namespace

const EnumStrs& SetAttributeBlock::SourceOptions()
{
    // The table lives until the program ends, so a caller may keep the reference.
    static const EnumStrs options{2, kSources};
    return options;
}

SetAttributeBlock::SetAttributeBlock(const std::string& typeName, KRBlockContext* context)
    : AttributeBlock(typeName, context, kMaxAttributes, 1)
{
}

KRBlock* SetAttributeBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new SetAttributeBlock("SetAttribute", context), "Set Attribute", 1, 1,
                          CreateParamDefList());
}

HXBlockParamDefList* SetAttributeBlock::CreateParamDefList()
{
    auto* list = new HXBlockParamDefList(
        kTabs, 2,
        "Set attribute values using data from the dialog or signals for each departing entity.");
    // The order of the additions must follow the Param enum: the four lists at 0 to 3, the
    // checkbox at 4, then the departed switch and the evaluated values at 5 and 6.
    for (const char* name : {"AttributeName", "AttributeFrom", "AttributeValue",
                             "AttributeTreatAsVector"})
        AddListParamDef(*list, name);
    list->AddCheckbox("AttributeCreate", "Dialog prompt assigned by VDX", 0);
    AddDepartedAndValuesParamDefs(*list, "EvaluatedAttributeValue");
    return list;
}

KRBlock* SetAttributeBlock::Copy() const { return new SetAttributeBlock(*this); }

void SetAttributeBlock::Draw(knWindow* window, const knRect& iconRect)
{
    DrawAttributeIcon(window, iconRect, "attrSet.jpg", WithAttributeLabels({}), {"#d"});
}

const char* SetAttributeBlock::getDialogController() const { return "Halvex.SetAttribute"; }

void SetAttributeBlock::InitOrCheckPreCompileData()
{
    HXBlock::InitOrCheckPreCompileData();
    // The loop covers the whole range of inputs, whether or not an attribute uses them at present.
    for (int input = 0; input < kMaxAttributes; ++input)
        SetDynamicInputPort(input);
}

void SetAttributeBlock::AddPropMediatorPorts(HXCompSubgraph* subgraph)
{
    const std::vector<unsigned int> sources = Sources();
    // The text may name more sources than there are inputs; the limit keeps input within the port
    // range. int{kMaxAttributes} gives std::min a second argument of the same type as the first.
    const int count = std::min(static_cast<int>(sources.size()), int{kMaxAttributes});
    for (int input = 0; input < count; ++input)
        if (sources[input] == kFromSignalPort)
            AddBoundaryInput(subgraph, input);
}

void SetAttributeBlock::CheckParams(const EvaluatedParamList&)
{
    const AttributeLists lists =
        CheckAttributeLists({{kAttributeFrom, &SourceOptions()},
                             {kAttributeTreatAsVector, &TreatAsVectorOptions()}});
    std::vector<bool> fromDialog;
    // options[0] holds the sources, the first list asked for above. Attributes fed by a signal are
    // marked false, since their dialog value is not used.
    for (std::size_t k = 0; k < lists.names.size(); ++k)
        fromDialog.push_back(lists.options[0][k] == kFromDialog);
    CheckValuesHaveElements(lists, fromDialog, "dialog value");
}

void SetAttributeBlock::ApplyParams(HXBlockParams* params)
{
    std::vector<unsigned int> sources;
    SplitEnumNameList(params->GetString(kAttributeFrom), SourceOptions(), sources);
    // With the sources Dialog and Signal port, input 0 is hidden, input 1 is shown and the inputs
    // from 2 on are hidden. The size test comes first, so sources is not read past its end.
    for (int input = 0; input < kMaxAttributes; ++input)
        setLogicalInpPortShown(input, input < static_cast<int>(sources.size()) &&
                                          sources[input] == kFromSignalPort);
    setLogicalOutPortShown(0, params->GetInt(kStatNumberDeparted) != 0);
}

HXExecBlock* SetAttributeBlock::CreateExecBlock()
{
    return CreateExecBlockFromDialog<SetAttributeExecBlock>(*this);
}

void SetAttributeBlock::SetDefaultDialogValues()
{
    SetSharedDefaultDialogValues();
    SetStringDialogValue(kAttributeFrom, "Dialog");
    SetBooleanDialogValue(kAttributeCreate, true);
}

std::vector<unsigned int> SetAttributeBlock::Sources() const
{
    std::vector<unsigned int> sources;
    SplitEnumNameList(GetStringDialogValue(kAttributeFrom), SourceOptions(), sources);
    return sources;
}
