/*
 * Describes to the host a block that reads named attributes from entities and puts them on signal
 * outputs. The dialog holds parallel lists, one entry per attribute, and the number of names
 * decides how many outputs are configured, linked and shown. CheckParams tests the lists,
 * ApplyParams sets port visibility from them, and CreateExecBlock builds the run-time object from
 * the dialog. Output 0 is kept apart for the departure count, so attribute outputs start at 1.
 */
#include "blocks/GetAttributeBlock.h"

#include "blocks/EntityBlockForm.h"
#include "blocks/GetAttributeExecBlock.h"

#include "core/InputFromAttribute.h"
#include "framework/HXBlockParamDefList.h"
#include "framework/HXBlockParams.h"
#include "framework/NameLists.h"
#include "framework/ParamOptionTables.h"

#include <algorithm>

namespace {
const char* const kTabs[] = {"Attribute", "Statistics"};
const EnumStr kSendTiming[] = {{"After entity departure", 1}, {"Before entity departure", 0}};
}  // namespace

const EnumStrs& GetAttributeBlock::SendTimingOptions()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid. The
    // count 2 must match the entries of kSendTiming.
    static const EnumStrs options{2, kSendTiming};
    return options;
}

// The extra output is number 0, the departure count; the other kMaxAttributes outputs carry one
// attribute each.
GetAttributeBlock::GetAttributeBlock(const std::string& typeName, KRBlockContext* context)
    : AttributeBlock(typeName, context, 0, kMaxAttributes + 1)
{
}

KRBlock* GetAttributeBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new GetAttributeBlock("GetAttribute", context), "Get Attribute", 1, 1,
                          CreateParamDefList());
}

HXBlockParamDefList* GetAttributeBlock::CreateParamDefList()
{
    auto* list = new HXBlockParamDefList(
        kTabs, 2, "Output attribute values to signal ports for each departing entity.");
    // Parameters are later fetched by position, so these five names must stay in the order of
    // Param values 0 to 4, with the shared definitions added after them.
    for (const char* name : {"AttributeName", "AttributeMissing", "AttributeDefaultValue",
                             "AttributeTreatAsVector", "AttributeSendTiming"})
        AddListParamDef(*list, name);
    AddDepartedAndValuesParamDefs(*list, "EvaluatedDefaultAttributeValue");
    return list;
}

KRBlock* GetAttributeBlock::Copy() const { return new GetAttributeBlock(*this); }

void GetAttributeBlock::Draw(knWindow* window, const knRect& iconRect)
{
    DrawAttributeIcon(window, iconRect, "attrGet.jpg", {}, WithAttributeLabels({"#d"}));
}

const char* GetAttributeBlock::getDialogController() const { return "Halvex.GetAttribute"; }

void GetAttributeBlock::InitOrCheckPreCompileData()
{
    HXBlock::InitOrCheckPreCompileData();
    const int count = static_cast<int>(AttributeNames().size());
    // The name list can be longer than the block has outputs, so the loop stops at the smaller
    // number: 3 names configure outputs 1 to 3, and 40 names stop at 32. The braces make a
    // temporary int, so std::min does not bind a reference to the constant itself.
    for (int output = 1; output <= std::min(count, int{kMaxAttributes}); ++output)
        SetDynamicOutputPort(output);
}

// Uses the same bound as the dynamic port setup, so the outputs linked to the subgraph boundary
// are the ones that were configured there.
void GetAttributeBlock::AddPropMediatorPorts(HXCompSubgraph* subgraph)
{
    const int count = static_cast<int>(AttributeNames().size());
    for (int output = 1; output <= std::min(count, int{kMaxAttributes}); ++output)
        AddBoundaryOutput(subgraph, output);
}

void GetAttributeBlock::CheckParams(const EvaluatedParamList&)
{
    // The results in lists.options follow the order of this argument, so options[0] holds the
    // missing-attribute modes. Reordering the entries would break the index used below.
    const AttributeLists lists = CheckAttributeLists({{kAttributeMissing, &kMissingAttributeOptions},
                                                      {kAttributeTreatAsVector, &TreatAsVectorOptions()},
                                                      {kAttributeSendTiming, &SendTimingOptions()}});
    // One flag per name: a default matters only where a missing attribute is not an error. An
    // attribute in mode "Error" may therefore have a default without elements.
    std::vector<bool> usesDefault;
    for (std::size_t k = 0; k < lists.names.size(); ++k)
        usesDefault.push_back(lists.options[0][k] != kMissingError);
    CheckValuesHaveElements(lists, usesDefault, "default value");
}

void GetAttributeBlock::ApplyParams(HXBlockParams* params)
{
    setLogicalOutPortShown(0, params->GetInt(kStatNumberDeparted) != 0);
    std::vector<std::string> names;
    SplitNameList(params->GetString(kAttributeName), names);
    // Goes through all attribute outputs, not just the named ones, so that outputs are hidden
    // again when names are removed. Going from 5 names to 3 shows 1 to 3 and hides 4 to 32.
    for (int output = 1; output <= kMaxAttributes; ++output)
        setLogicalOutPortShown(output, output <= static_cast<int>(names.size()));
}

HXExecBlock* GetAttributeBlock::CreateExecBlock()
{
    return CreateExecBlockFromDialog<GetAttributeExecBlock>(*this);
}

void GetAttributeBlock::SetDefaultDialogValues()
{
    // The shared defaults go in first; the two settings particular to this block follow.
    SetSharedDefaultDialogValues();
    SetStringDialogValue(kAttributeMissing, "Error");
    SetStringDialogValue(kAttributeSendTiming, "After entity departure");
}
