// What the Get and Set Attribute blocks share on the host. Both pass entities from "IN" to
// "OUT" and handle up to 32 attributes named in the "|"-separated list of parameter 0; their
// other per-attribute lists give entry k for name k. Parameter 6, the per-attribute values as
// an evaluated cell list, is what the exec block reads; the block's dialog controller keeps it
// in step with the values' text, parameter 2. Output 0 "#d" counts departures; the attribute
// signal ports are labelled "A1" .. "A32" and take their dims and complexity from the
// attributes' signals elsewhere in the subgraph, through the property mediator.
//
// The checks refuse what would make the blocks read past their port tables or their lists:
// more names than ports, per-attribute lists or values with fewer entries than names, and
// values without elements where element 0 is read.
#pragma once

#include "framework/HXBlock.h"

#include <korrin/block/ut_enum_strs.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

class HXBlockParamDefList;

class AttributeBlock : public HXBlock {
public:
    static constexpr int kMaxAttributes = 32;
    enum Param {
        kAttributeName = 0,
        kValueText = 2,
        kTreatAsVector = 3,
        kStatNumberDeparted = 5,
        kEvaluatedValues = 6,
    };
    static constexpr const char* kCheckIdentifier = "Halvex:AttributeBlockError";

    static const EnumStrs& TreatAsVectorOptions();  // "1" 1, "0" 0

    // Installs the blocks' dialog controllers with the host under the names the blocks give.
    static void InstallDialogControllers();

protected:
    AttributeBlock(const std::string& typeName, KRBlockContext* context, int numInputs,
                   int numOutputs);

    // The dialog's per-attribute lists are literals on the "Attribute" tab; "#d" and the
    // evaluated values come last, on the "Statistics" tab.
    static void AddListParamDef(HXBlockParamDefList& list, const char* name);
    static void AddDepartedAndValuesParamDefs(HXBlockParamDefList& list, const char* valuesName);
    // Defaults of the parameters both blocks have: "Attribute1", value "1" (and "{1}"),
    // treated as a vector, "#d" off.
    void SetSharedDefaultDialogValues();

    // A per-attribute list and the option table its entries are labels of.
    struct OptionList {
        int param;
        const EnumStrs* options;
    };
    // What the checks read: the names, the option values of each list (in the order asked),
    // the number of elements of each evaluated value.
    struct AttributeLists {
        std::vector<std::string> names;
        std::vector<std::vector<unsigned int>> options;
        std::vector<std::size_t> valueElements;
    };
    // Refuses more names than ports, lists and values with fewer entries than names and
    // entries that are no option of their list.
    AttributeLists CheckAttributeLists(std::initializer_list<OptionList> lists) const;
    // Refuses a value without elements for an attribute that reads it (uses[k] set).
    void CheckValuesHaveElements(const AttributeLists& lists, const std::vector<bool>& uses,
                                 const char* what) const;

    std::vector<std::string> AttributeNames() const;  // of the dialog text
    std::vector<std::size_t> ValueElementCounts() const;
    // Dims and complexity of a shown attribute port are left to propagation.
    void SetDynamicInputPort(int logicalIndex);
    void SetDynamicOutputPort(int logicalIndex);
    // A shown attribute port joins the subgraph's boundary ports.
    void AddBoundaryInput(HXCompSubgraph* subgraph, int logicalIndex) const;
    void AddBoundaryOutput(HXCompSubgraph* subgraph, int logicalIndex) const;
    void DrawAttributeIcon(knWindow* window, const knRect& iconRect, const char* image,
                           std::vector<std::string> inputs, std::vector<std::string> outputs) const;
    // "A1" .. "A32" after the given labels.
    static std::vector<std::string> WithAttributeLabels(std::vector<std::string> labels);
};
