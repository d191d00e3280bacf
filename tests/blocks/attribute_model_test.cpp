// Whole models with the attribute blocks in the stand-in host: what Set Attribute writes and
// Get Attribute reads back, attribute creation on and off, the missing-attribute modes, and
// vector and matrix signals whose dims the property mediator gives the attribute ports.
#include "library_models.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace blocktest;

namespace {

using Table = std::vector<std::vector<double>>;

// A generator of period 1 (entities of the given type) into the blocks named, in order, then
// a sink; the model stops at 2.
class AttributeModel : public HostModel {
public:
    explicit AttributeModel(const char* entityType = "Blank")
    {
        Add("TimeBasedEntityGen", "Gen", {{"EntityType", entityType}});
        Add("EntitySink", "Sink");
        model.setTimes(0, 2);
    }
    void Path(const std::vector<std::string>& blocks)
    {
        std::string from = "Gen";
        for (const std::string& block : blocks) {
            Entity(from, block);
            from = block;
        }
        Entity(from, "Sink");
    }
};

// Get Attribute reading names in the order given, every mode "Error", "#d" on.
DialogTexts GetTexts(const std::string& names, const std::string& modes,
                     const std::string& defaults, int count)
{
    std::string treat, timing;
    for (int k = 0; k < count; ++k) {
        treat += "1|";
        timing += "After entity departure|";
    }
    return {{"AttributeName", names}, {"AttributeMissing", modes},
            {"AttributeDefaultValue", defaults}, {"AttributeTreatAsVector", treat},
            {"AttributeSendTiming", timing}, {"StatNumberDeparted", "On"}};
}

// What was set is read back, one value per attribute: a dialog value [3 4] gives 3.
// Columns: time, Get "#d", B, A.
TEST(AttributeModel, GetReadsBackWhatSetWrote)
{
    AttributeModel m;
    m.Add("SetAttribute", "Set", {{"AttributeName", "A|B"}, {"AttributeFrom", "Dialog|Dialog"},
                                  {"AttributeValue", "5|[3 4]"}, {"AttributeTreatAsVector", "1|0"}});
    m.Add("GetAttribute", "Get", GetTexts("B|A", "Error|Error", "1|1", 2));
    m.Path({"Set", "Get"});
    m.Log("Get", 0, "departed");
    m.Log("Get", 1, "B");
    m.Log("Get", 2, "A");
    m.model.simulate();
    EXPECT_EQ(m.Table(), (Table{{0, 1, 3, 5}, {1, 2, 3, 5}, {2, 3, 3, 5}}));
}

// Without creation, an attribute the entity has (made by the Set Attribute before) is written,
// and one it lacks ends the run with the data model's error in the availability test, the copy
// of the entity deleted with the run. Columns: time, A, B.
TEST(AttributeModel, WithoutCreationOnlyExistingAttributesAreWritten)
{
    AttributeModel existing;
    existing.Add("SetAttribute", "Create", {{"AttributeName", "A|B"}, {"AttributeFrom", "Dialog|Dialog"},
                                            {"AttributeValue", "1|2"}, {"AttributeTreatAsVector", "1|1"}});
    existing.Add("SetAttribute", "Overwrite",
                 {{"AttributeName", "A"}, {"AttributeCreate", "off"}, {"AttributeValue", "7"}});
    existing.Add("GetAttribute", "Get", GetTexts("A|B", "Error|Error", "1|1", 2));
    existing.Path({"Create", "Overwrite", "Get"});
    existing.Log("Get", 1, "A");
    existing.Log("Get", 2, "B");
    existing.model.simulate();
    EXPECT_EQ(existing.Table(), (Table{{0, 7, 2}, {1, 7, 2}, {2, 7, 2}}));

    AttributeModel lacking;
    lacking.Add("SetAttribute", "Set", {{"AttributeName", "A"}, {"AttributeCreate", "off"}});
    lacking.Add("FIFOQueue", "Queue");
    lacking.Path({"Queue", "Set"});
    EXPECT_EQ(RaisedItem([&] { lacking.model.simulate(); }),
              "Korrin:MemoryAllocationError: Out of memory.");
    EXPECT_EQ(lacking.model.currentTime(), 0.0);
}

// The modes on an attribute no entity has, default 7: "Error" ends the run at the first
// entity, before it leaves; "Default value" shows 7; "Warn" shows 7 and warns once per entity.
TEST(AttributeModel, EachMissingAttributeModeAsItsTableSays)
{
    AttributeModel error;
    error.Add("GetAttribute", "Get", GetTexts("X", "Error", "7", 1));
    error.Path({"Get"});
    error.Log("Get", 0, "departed");
    EXPECT_EQ(RaisedItem([&] { error.model.simulate(); }),
              "Halvex:AttributeNotFound: Attribute not found");
    EXPECT_EQ(error.model.currentTime(), 0.0);

    for (const char* mode : {"Default value", "Warn"}) {
        knsvClearReportedWarnings();
        AttributeModel m;
        m.Add("GetAttribute", "Get", GetTexts("X", mode, "7", 1));
        m.Path({"Get"});
        m.Log("Get", 0, "departed");
        m.Log("Get", 1, "X");
        m.model.simulate();
        EXPECT_EQ(m.Table(), (Table{{0, 1, 7}, {1, 2, 7}, {2, 3, 7}})) << mode;
        std::vector<std::string> warnings;
        for (const knsvDiagnosticItem& item : knsvReportedWarnings())
            warnings.push_back(item.identifier + ": " + item.message);
        const std::size_t expected = std::string(mode) == "Warn" ? 3 : 0;
        EXPECT_EQ(warnings, std::vector<std::string>(
                                expected, "Halvex:AttributeNotFound: Attribute not found"))
            << mode;
    }
}

// A vector or matrix signal on Set Attribute's input gives every attribute port of the
// subgraph its dims through the property mediator; the attribute is element 0 of the signal,
// and Get Attribute's output of that shape carries it in element 0.
TEST(AttributeModel, VectorAndMatrixSignalsShapeTheAttributePorts)
{
    struct Case {
        const char* signal;
        std::vector<double> logged;  // Get's A output at each step
    };
    for (const Case& c : {Case{"[4 5 6]", {4, 0, 0}}, Case{"[1 2;3 4]", {1, 0, 0, 0}}}) {
        AttributeModel m;
        m.Add("Constant", "Signal", {{"Value", c.signal}});
        m.Add("KR2HXGateway", "In");
        m.Add("SetAttribute", "Set", {{"AttributeName", "A"}, {"AttributeFrom", "Signal port"}});
        m.Add("GetAttribute", "Get", GetTexts("A", "Error", "1", 1));
        m.model.addSignalLine("Signal", 0, "In", 0);
        m.model.addSignalLine("In", 0, "Set", 0);
        m.Path({"Set", "Get"});
        m.Log("Get", 1, "A");
        m.model.simulate();
        const auto& rows = m.model.loggedRows("A");
        ASSERT_EQ(rows.size(), 3u) << c.signal;
        EXPECT_EQ(rows.back().values, c.logged) << c.signal;
    }
}

}  // namespace
