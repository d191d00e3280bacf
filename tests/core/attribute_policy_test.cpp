/*
 * Checks reading and writing entity attributes by name through InputFromAttribute and
 * OutputToAttribute, above all what a read does when the attribute is missing. The mode given to
 * the input picks between an error report, the silent default and a warning with the default. The
 * fixture files a recorder block under a context that logs errors and returns, and takes one
 * entity from the same subgraph. Reported warnings collect outside the fixture, so it clears them
 * before and after each test.
 */
#include "engine_test_support.h"
#include "entity_test_support.h"

#include "core/EntityList.h"
#include "core/InputFromAttribute.h"
#include "core/OutputToAttribute.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace enginetest;

namespace {

// Reports run-time errors and returns, as the generated executable's context does.
class ReturningContext : public TestContext {
public:
    // Returning instead of throwing lets the read run on past the error, so a test can see the
    // value it falls back to.
    void ReportRuntimeError(HXExecBlock*, const std::string& identifier,
                            const std::string& message) override
    {
        reported.push_back(identifier + ": " + message);
    }
    std::vector<std::string> reported;
};

class AttributePolicyTest : public ::testing::Test {
protected:
    AttributePolicyTest() { knsvClearReportedWarnings(); }
    ~AttributePolicyTest() override { knsvClearReportedWarnings(); }

    entitytest::Held NewEntity()
    {
        return entitytest::Held(subgraph.GetEntityList()->NewStandardEntity());
    }
    static double First(const DesData& data) { return *data.GetData(0); }

    // Declaration order matters: the block needs the context and the subgraph, and the entity
    // comes from the subgraph's list. Destruction runs in reverse, so the entity handle goes
    // before the subgraph.
    ReturningContext context;
    HXExecSubgraph subgraph;
    RecorderBlock& block = File<RecorderBlock>(subgraph, &context);
    entitytest::Held entity = NewEntity();
};

TEST_F(AttributePolicyTest, ASetAttributeIsReadWhateverTheMode)
{
    // The default of 1.0 differs from the written 4.5, so a read that wrongly fell back would
    // show.
    OutputToAttribute(&block, "Speed", true, false).Write(entity.get(), DesData(4.5));
    for (int mode : {0, 1, 2})
        EXPECT_EQ(First(InputFromAttribute(&block, "Speed", mode, DesData(1.0))
                            .ReadFromEntity(*entity)),
                  4.5);
    EXPECT_TRUE(context.reported.empty());
    EXPECT_TRUE(knsvReportedWarnings().empty());
}

TEST_F(AttributePolicyTest, ErrorModeReportsAndFallsBackToNaNWhereReportingReturns)
{
    InputFromAttribute input(&block, "Missing", kMissingError, DesData(1.0));
    EXPECT_TRUE(std::isnan(First(input.ReadFromEntity(*entity))));
    EXPECT_EQ(context.reported,
              (std::vector<std::string>{"Halvex:AttributeNotFound: Attribute not found"}));
}

TEST_F(AttributePolicyTest, ErrorModeStopsTheSimulationUnderAContextThatRaises)
{
    // The fixture's block is bound to the returning context, so a second block is filed under one
    // that raises.
    TestContext raising;
    RecorderBlock& other = File<RecorderBlock>(subgraph, &raising);
    InputFromAttribute input(&other, "Missing", kMissingError, DesData(1.0));
    try {
        input.ReadFromEntity(*entity);
        FAIL() << "returned";
    } catch (const knsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), "Halvex:AttributeNotFound");
        EXPECT_EQ(e.message(), "Attribute not found");
    }
}

TEST_F(AttributePolicyTest, DefaultModeAnswersTheDefaultSilently)
{
    InputFromAttribute input(&block, "Missing", kMissingDefault, DesData(3.0));
    EXPECT_EQ(First(input.ReadFromEntity(*entity)), 3.0);
    EXPECT_TRUE(context.reported.empty());
    EXPECT_TRUE(knsvReportedWarnings().empty());
}

TEST_F(AttributePolicyTest, WarnModeLeavesOneWarningPerMissingRead)
{
    InputFromAttribute input(&block, "Missing", kMissingWarn, DesData(1.0));
    EXPECT_EQ(First(input.ReadFromEntity(*entity)), 1.0);
    EXPECT_EQ(First(input.ReadFromEntity(*entity)), 1.0);
    ASSERT_EQ(knsvReportedWarnings().size(), 2u);
    EXPECT_EQ(knsvReportedWarnings()[0].identifier, "Halvex:AttributeNotFound");
    EXPECT_EQ(knsvReportedWarnings()[0].message, "Attribute not found");
    EXPECT_TRUE(context.reported.empty());
}

TEST_F(AttributePolicyTest, AnAttributeNeverSetCountsAsMissing)
{
    // Adding an attribute does not set it: the initial 2.0 is there and FindAttribute succeeds,
    // yet the read answers the input's own default, -1.0.
    zxArray* initial = zxCreateDoubleScalar(2.0);
    entity->AddAttribute(DesEntity::CreateAttribute(
        DesEntity::CreateAttribDef("Late", DesEntity::GetAttribType("DesData"), initial, false)));
    zxDestroyArray(initial);
    ASSERT_TRUE(entity->FindAttribute("Late", true));
    InputFromAttribute input(&block, "Late", kMissingDefault, DesData(-1.0));
    EXPECT_EQ(First(input.ReadFromEntity(*entity)), -1.0);
}

TEST_F(AttributePolicyTest, AModeOutsideTheThreeIsRefused)
{
    // The mode is checked on construction, before any read; 3 is the first value past the valid 0
    // to 2.
    EXPECT_THROW(InputFromAttribute(&block, "A", 3, DesData(0.0)), knsvDiagnosticException);
}

TEST_F(AttributePolicyTest, WritingWithoutTheCreateFlagFailsOnAMissingAttribute)
{
    OutputToAttribute output(&block, "Absent", false, false);
    EXPECT_ANY_THROW(output.Write(entity.get(), DesData(1.0)));
    EXPECT_FALSE(entity->HasAttribute("Absent"));
}

TEST_F(AttributePolicyTest, WritingReplacesAnExistingValue)
{
    // A new entity already has Priority, so the write works without the create flag.
    OutputToAttribute output(&block, "Priority", false, false);
    output.Write(entity.get(), DesData(3.0));
    EXPECT_EQ(First(InputFromAttribute(&block, "Priority", kMissingError, DesData(0.0))
                        .ReadFromEntity(*entity)),
              3.0);
}

}  // namespace
