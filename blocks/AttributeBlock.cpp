/*
 * Implements the host side shared by the attribute blocks: parameter definitions and defaults,
 * checks of the per-attribute lists, ports and the icon. The values travel in two forms. The user
 * edits a text, and a dialog controller rewrites it as a cell list that the host evaluates; the
 * checks then count the elements of those cells. CheckAttributeLists comes first and returns lists
 * with at least one entry per name, which CheckValuesHaveElements relies on when it indexes them
 * by name. Port handling is forwarded to free functions of the same names.
 */
#include "blocks/AttributeBlock.h"

#include "blocks/AttributeSignalPorts.h"

#include "blocks/EntityBlockForm.h"

#include "core/DesData.h"
#include "framework/HXBlockParamDefList.h"
#include "framework/HXCompSubgraph.h"
#include "framework/NameLists.h"
#include "framework/SharedParamDefs.h"

#include <korrin/block/kr_dialog_controller.h>
#include <korrin/diagnostics/kn_diagnostics.h>
#include <korrin/env/zx.h>

namespace {
const EnumStr kTreatAsVectorEntries[] = {{"1", 1}, {"0", 0}};
constexpr const char* kPrompt = "Dialog prompt assigned by VDX";
// The host keeps the evaluated list's cells as typed in the dialog.
constexpr std::uint64_t kKeepCellsAsTyped = 0x8000;

// Gives "1 entry", but "0 entries" and "2 entries".
std::string EntryCount(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " entry" : " entries");
}

// Each entry of the values' text becomes one cell, evaluated on its own: the parentheses
// keep "1 -2" one value, as it is alone, instead of two cells.
void KeepValuesInStep(KRBlock& block, int index)
{
    // Only an edit of the values' text rebuilds the cells. Ignoring other parameters also means
    // that the write to kEvaluatedValues below cannot trigger another rebuild.
    if (index != AttributeBlock::kValueText)
        return;
    // The text "1 -2|[3 4]" becomes "{(1 -2), ([3 4])}", two cells for two names; no entries at
    // all give "{}".
    std::vector<std::string> entries;
    SplitNameList(block.getGrPrmValue(AttributeBlock::kValueText), entries);
    std::string cells = "{";
    for (std::size_t k = 0; k < entries.size(); ++k)
        cells += (k == 0 ? "(" : ", (") + entries[k] + ")";
    block.setGrPrmValue(AttributeBlock::kEvaluatedValues, cells + "}");
}
}  // namespace

const EnumStrs& AttributeBlock::TreatAsVectorOptions()
{
    // The 2 is the length of kTreatAsVectorEntries and must change with it.
    static const EnumStrs options{2, kTreatAsVectorEntries};
    return options;
}

void AttributeBlock::InstallDialogControllers()
{
    // One controller serves both blocks because they share the parameter indices it uses.
    knInstallDialogController("Halvex.GetAttribute", &KeepValuesInStep);
    knInstallDialogController("Halvex.SetAttribute", &KeepValuesInStep);
}

AttributeBlock::AttributeBlock(const std::string& typeName, KRBlockContext* context,
                               int numInputs, int numOutputs)
    : HXBlock(typeName, context)
{
    SetNumSignalInputs(numInputs);
    SetNumSignalOutputs(numOutputs);
}

void AttributeBlock::AddListParamDef(HXBlockParamDefList& list, const char* name)
{
    auto* definition = new HXBlockParamDef;
    definition->InitLiteral(name, kPrompt, 0, false, kParamItemVersion);
    list.Add(definition);
}

void AttributeBlock::AddDepartedAndValuesParamDefs(HXBlockParamDefList& list,
                                                   const char* valuesName)
{
    // Added before the values, in the order of kStatNumberDeparted (5) and kEvaluatedValues (6).
    list.Add(MakeStatNumberDepartedParamDef(1, kParamItemVersion));
    auto* values = new HXBlockParamDef;
    values->InitEvaluatedList(valuesName, kPrompt, 1, false, kParamItemVersion);
    values->AddAttributes(kKeepCellsAsTyped);
    list.Add(values);
}

void AttributeBlock::SetSharedDefaultDialogValues()
{
    SetStringDialogValue(kAttributeName, "Attribute1");
    SetStringDialogValue(kValueText, "1");
    SetStringDialogValue(kTreatAsVector, "1");
    SetEnumDialogValue(kStatNumberDeparted, 0);
    // Set along with the text "1", so that both forms of the value agree before any edit runs the
    // controller.
    setGrParamValue(kEvaluatedValues, "{1}");
}

// Counted on the host's cells: the values made of them hold NaN for an empty cell.
std::vector<std::size_t> AttributeBlock::ValueElementCounts() const
{
    GetEvaluatedDesDataList(kEvaluatedValues);  // refuses cells that are no numbers
    std::vector<std::size_t> counts;
    // Without an evaluated array the result is empty, which CheckAttributeLists refuses as soon as
    // one attribute is named. Cells holding 1 and [2 3] give the counts 1 and 2.
    if (const zxArray* cells = getGrEvaledDlgPrmArray(kEvaluatedValues))
        for (zxSize k = 0; k < zxGetNumberOfElements(cells); ++k)
            counts.push_back(zxGetNumberOfElements(zxGetCell(cells, k)));
    return counts;
}

std::vector<std::string> AttributeBlock::AttributeNames() const
{
    std::vector<std::string> names;
    SplitNameList(GetStringDialogValue(kAttributeName), names);
    return names;
}

AttributeBlock::AttributeLists AttributeBlock::CheckAttributeLists(
    std::initializer_list<OptionList> lists) const
{
    const auto refuse = [this](const std::string& message) {
        ThrowBlockError(kCheckIdentifier, message);
    };
    // Initializers in braces run left to right, so cells that are no numbers are refused here,
    // before any length is compared.
    AttributeLists checked{AttributeNames(), {}, ValueElementCounts()};
    const std::size_t count = checked.names.size();
    // 32 names pass and 33 are refused.
    if (count > kMaxAttributes)
        refuse("At most " + std::to_string(kMaxAttributes) + " attributes can be named; '" +
               getGrPrmDesc(kAttributeName)->getName() + "' names " + std::to_string(count) + ".");
    const auto refuseShort = [&](int param, std::size_t entries) {
        refuse("'" + getGrPrmDesc(param)->getName() + "' gives " + EntryCount(entries) + " for " +
               std::to_string(count) + " attribute names.");
    };
    for (const OptionList& list : lists) {
        std::vector<unsigned int> values;
        // A label missing from the option table surfaces as the host's diagnostic; it is caught so
        // that the message can name the parameter at fault.
        try {
            SplitEnumNameList(GetStringDialogValue(list.param), *list.options, values);
        } catch (const knsvDiagnosticException& e) {
            refuse("'" + getGrPrmDesc(list.param)->getName() + "': " +
                   e.diagnostic().items.at(0).message);
        }
        // Only shorter lists are refused. Longer ones keep their surplus entries, so callers must
        // loop over names and not over options.
        if (values.size() < count)
            refuseShort(list.param, values.size());
        checked.options.push_back(std::move(values));
    }
    if (checked.valueElements.size() < count)
        refuseShort(kEvaluatedValues, checked.valueElements.size());
    return checked;
}

// Expects lists from CheckAttributeLists and a uses vector with at least one entry per name, since
// neither index is checked here.
void AttributeBlock::CheckValuesHaveElements(const AttributeLists& lists,
                                             const std::vector<bool>& uses, const char* what) const
{
    for (std::size_t k = 0; k < lists.names.size(); ++k)
        if (uses[k] && lists.valueElements[k] == 0)
            ThrowBlockError(kCheckIdentifier,
                            "The " + std::string(what) + " of attribute '" + lists.names[k] +
                                "' has no elements.");
}

// The leading :: is needed in this and the next three methods: inside the class the member's name
// hides the free function.
void AttributeBlock::SetDynamicInputPort(int logicalIndex)
{
    ::SetDynamicInputPort(*this, logicalIndex);
}

void AttributeBlock::SetDynamicOutputPort(int logicalIndex)
{
    ::SetDynamicOutputPort(*this, logicalIndex);
}

void AttributeBlock::AddBoundaryInput(HXCompSubgraph* subgraph, int logicalIndex) const
{
    ::AddBoundaryInput(*this, subgraph, logicalIndex);
}

void AttributeBlock::AddBoundaryOutput(HXCompSubgraph* subgraph, int logicalIndex) const
{
    ::AddBoundaryOutput(*this, subgraph, logicalIndex);
}

void AttributeBlock::DrawAttributeIcon(knWindow* window, const knRect& iconRect,
                                       const char* image, std::vector<std::string> inputs,
                                       std::vector<std::string> outputs) const
{
    DrawBlockIcon(*this, window, iconRect,
                  {image, std::move(inputs), std::move(outputs), "IN", "OUT"});
}

std::vector<std::string> AttributeBlock::WithAttributeLabels(std::vector<std::string> labels)
{
    return NumberedPortLabels(std::move(labels), "A", kMaxAttributes);
}
