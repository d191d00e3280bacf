// The signal scope in stand-in host models: a step source reaches it through a gateway, and a
// recording "hx_scope" installed by the tests keeps every call the scope makes.
#include "library_models.h"

#include "blocks/SignalScopeBlock.h"

#include <korrin/env/kn_host_functions.h>
#include <korrin/env/zx.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace blocktest;

namespace {

// One recorded call, reduced to what the tests compare: input 3 becomes the command, inputs 0 and
// 2 the x and y columns.
struct ScopeCall {
    std::string command;  // the code as a number, or the text
    std::vector<double> x;
    std::vector<double> y;

    // Doubles are compared exactly, which works here because the expected times, indices and step
    // values are small whole numbers.
    bool operator==(const ScopeCall&) const = default;
};

// gtest picks this up to print a mismatch: a batch of two points reads {2 x[ 5 6 ] y[ 2 2 ]}, a
// call without data {0 x[ ] y[ ]}.
std::ostream& operator<<(std::ostream& out, const ScopeCall& call)
{
    out << "{" << call.command << " x[";
    for (double v : call.x)
        out << " " << v;
    out << " ] y[";
    for (double v : call.y)
        out << " " << v;
    return out << " ]}";
}

// Copies the elements out, so a record does not depend on the caller's array after the call. An
// array without data gives an empty column, equal to kNone.
std::vector<double> Column(const zxArray* array)
{
    const double* values = zxGetPr(array);
    return values ? std::vector<double>(values, values + zxGetNumberOfElements(array))
                  : std::vector<double>{};
}

// zxArrayToString allocates its result, hence the owner with zxFree; a null result becomes an
// empty string.
std::string Text(const zxArray* array)
{
    const std::unique_ptr<char, decltype(&zxFree)> text(zxArrayToString(array), &zxFree);
    return text ? text.get() : "";
}

// Figures shown or not, and every "hx_scope" call recorded; the host's own functions come
// back after each test.
class ScopeModel : public ::testing::Test {
protected:
    ScopeModel() : model(LibraryPrototypes(), "m") {}
    // The recorder holds a pointer to this fixture, so it has to be removed before the fixture
    // goes. The body runs ahead of the members' destructors, so the model is destroyed with the
    // defaults back in place.
    ~ScopeModel() override
    {
        for (const char* name : {"feature", "hx_scope"})
            knsvRemoveFunction(name);
        knInstallDefaultHostFunctions();
    }

    void ShowFigures(bool shown)
    {
        knsvInstallFunction("feature", [shown](int, zxArray* outputs[], int, zxArray*[]) {
            outputs[0] = zxCreateDoubleScalar(shown ? 1.0 : 0.0);
        });
    }
    // With fail set, each call is still recorded first and then raises an error. Call this before
    // simulate, or the first calls are missed.
    void RecordScopeCalls(bool fail = false)
    {
        knsvInstallFunction("hx_scope", [this, fail](int numOutputs, zxArray* outputs[], int,
                                                     zxArray* inputs[]) {
            // Checked on every call: input 1 is 0, and input 4 is the block's path, built from the
            // model name "m" and the block name "scope" used in Build.
            EXPECT_EQ(zxGetPr(inputs[1])[0], 0.0);
            EXPECT_EQ(Text(inputs[4]), "m/scope");
            // A numeric code is cut to an int and written as text, so 2.0 is recorded as "2" and
            // both kinds of command fit one field.
            const std::string command = zxIsChar(inputs[3])
                                            ? Text(inputs[3])
                                            : std::to_string(static_cast<int>(zxGetPr(inputs[3])[0]));
            calls.push_back({command, Column(inputs[0]), Column(inputs[2])});
            if (fail)
                knsvThrowIExceptionFromDiagnostic(
                    knsvCreateDiagnosticFromIdAndMsg("Test:NoFigure", "the figure is gone"), nullptr);
            // Every requested output gets an empty matrix; a call that asks for none skips the
            // loop.
            for (int i = 0; i < numOutputs; ++i)
                outputs[i] = zxCreateDoubleMatrix_730(0, 0, zxREAL);
        });
    }

    // A step from 0 to 2 at time 1.5, sampled every second from 0 to 12, into the scope,
    // whose "#c" is logged.
    void Build(const DialogTexts& scopeTexts)
    {
        // The step falls between two samples, so the scope sees 0 at times 0 and 1, and 2 from
        // time 2 on.
        model.addBlock("Step", "source");
        model.setParam("source", "Time", "1.5");
        model.setParam("source", "After", "2");
        model.setParam("source", "SampleTime", "1");
        model.addBlock("KR2HXGateway", "in");
        model.addBlock("SignalScope", "scope");
        model.setParam("scope", "StatNumberArrived", "On");
        // Applied after the statistic is switched on, so a test's own texts win over that setting.
        for (const auto& [name, text] : scopeTexts)
            model.setParam("scope", name, text);
        model.addBlock("HX2KRGateway", "out");
        model.addBlock("SignalLogger", "count");
        model.addSignalLine("source", 0, "in", 0);
        model.addSignalLine("in", 0, "scope", 0);
        model.addSignalLine("scope", 0, "out", 0);
        model.addSignalLine("out", 0, "count", 0);
        // A test that needs a shorter run calls setTimes again after Build.
        model.setTimes(0, 12);
    }
    // Valid only after a run that logged at least one row, since back() needs a non-empty list.
    double FinalCount() const { return model.loggedRows("count").back().values.at(0); }

    KRModel model;
    std::vector<ScopeCall> calls;
};

// Must stay above the two calls below, which copy it when they are initialized.
const std::vector<double> kNone;
// Comes first in every list expected below, even when the figure is closed at the start.
const ScopeCall kOpen{"0", kNone, kNone};
const ScopeCall kStart{"DesStart", kNone, kNone};

TEST_F(ScopeModel, DecimatedBatchesGrowWithThePointsCountedAndTheRestGoesOutAtTerminate)
{
    ShowFigures(true);
    RecordScopeCalls();
    Build({});
    model.simulate();
    // Runs before the comparison, so the expected list also covers what the scope sends here.
    model.terminate();
    // After the initial-value pass's point, one point per batch while at most three are
    // counted, then trunc(0.14 n + 1.5) points: two from n = 4, three from n = 11.
    EXPECT_EQ(calls, (std::vector<ScopeCall>{kOpen, kStart,
                                              {"1", {0}, {0}},
                                              {"2", {0}, {0}},
                                              {"2", {1}, {0}},
                                              {"2", {2}, {2}},
                                              {"2", {3}, {2}},
                                              {"2", {4}, {2}},
                                              {"2", {5, 6}, {2, 2}},
                                              {"2", {7, 8}, {2, 2}},
                                              {"2", {9, 10}, {2, 2}},
                                              {"2", {11, 12}, {2, 2}},
                                              {"3", kNone, kNone}}));
    // One for each sample time from 0 to 12, while the batches above carry 14 points in all.
    EXPECT_EQ(FinalCount(), 13);  // the initial-value pass's point is not counted
}

TEST_F(ScopeModel, ShiftingAxisLimitsSendsEveryPointAndIndexModeNumbersTheCountedOnes)
{
    // Four updates, at 0 to 3, follow the initial-value pass. That pass's point has index 0 and
    // the updates have 1 to 4, so the step seen at time 2 appears at x = 3.
    ShowFigures(true);
    RecordScopeCalls();
    Build({{"YLimitExceededOption", "Shift axis limits"}, {"XInputOptionSignal", "Index"}});
    model.setTimes(0, 3);
    model.simulate();
    model.terminate();
    EXPECT_EQ(calls, (std::vector<ScopeCall>{kOpen, kStart,
                                              {"1", {0}, {0}},
                                              {"2", {1}, {0}},
                                              {"2", {2}, {0}},
                                              {"2", {3}, {2}},
                                              {"2", {4}, {2}},
                                              {"3", kNone, kNone}}));
}

TEST_F(ScopeModel, AClosedScopeThatStoresNoDataBuffersNothing)
{
    ShowFigures(true);
    RecordScopeCalls();
    Build({{"OpenScopeAtSimStart", "off"}, {"DataStoreOption", "Disabled"}});
    model.simulate();
    model.terminate();
    // "CloseFigure" stands where the other runs have "DesStart", and no "1" or "2" call with
    // points follows.
    EXPECT_EQ(calls, (std::vector<ScopeCall>{
                         kOpen, {"CloseFigure", kNone, kNone}, {"3", kNone, kNone}}));
    EXPECT_EQ(FinalCount(), 13);
}

TEST_F(ScopeModel, WithoutFigureWindowsNothingIsSentButThePointsAreCounted)
{
    ShowFigures(false);
    RecordScopeCalls();
    Build({});
    model.simulate();
    model.terminate();
    EXPECT_TRUE(calls.empty());
    // The count comes from the updates that arrive, not from the points sent.
    EXPECT_EQ(FinalCount(), 13);
}

TEST_F(ScopeModel, AFailingFigureIsAWarningAndTheRunGoesOn)
{
    ShowFigures(true);
    RecordScopeCalls(true);
    // The list of warnings outlives a single test, so it is emptied before the run and again at
    // the end.
    knsvClearReportedWarnings();
    Build({});
    model.simulate();
    model.terminate();
    // The same 13 calls as in the decimated run: two to start, one "1", nine "2" and one "3". A
    // failure neither stops nor repeats a call, and each gives one warning. The count of 13 below
    // is a separate number, the sample times.
    EXPECT_EQ(calls.size(), 13u);
    EXPECT_EQ(FinalCount(), 13);
    ASSERT_EQ(knsvReportedWarnings().size(), 13u);
    EXPECT_EQ(knsvReportedWarnings()[0].identifier, "Test:NoFigure");
    knsvClearReportedWarnings();
}

TEST(ScopeSupport, AParameterErrorOfTheFigureStopsTheCheck)
{
    knsvInstallFunction("hx_scope_support", [](int, zxArray*[], int numInputs, zxArray* inputs[]) {
        ASSERT_EQ(numInputs, 2);
        EXPECT_EQ(Text(inputs[0]), "ParamChkAndFigureUpdate");
        EXPECT_EQ(Text(inputs[1]), "model/b");
        knsvThrowIExceptionFromDiagnostic(
            knsvCreateDiagnosticFromIdAndMsg("Test:BadLimits", "XMin must be less than XMax"), nullptr);
    });
    PlacedBlock scope("SignalScope", {});
    EXPECT_EQ(scope.Evaluate(), "Test:BadLimits: XMin must be less than XMax");
    knsvRemoveFunction("hx_scope_support");
    knInstallDefaultHostFunctions();
    EXPECT_EQ(scope.Evaluate(), "");
}

TEST(ScopeDialog, TheDataLimitIsAskedForOnlyWhenDataAreLimited)
{
    // "Limited" is the second option but has value 2, "Unlimited" the third with value 1.
    const struct {
        const char* option;
        bool limitShown;
    } cases[] = {{"Disabled", false}, {"Limited", true}, {"Unlimited", false}};
    // Counted from zero, "Limited" is at index 1, which is the value of "Unlimited". Mixing up
    // index and value would show the limit for the wrong option, and these cases would catch it.
    for (const auto& c : cases) {
        PlacedBlock scope("SignalScope", {{"DataStoreOption", c.option}});
        EXPECT_EQ(scope.Block().getGrPrmVisible(SignalScopeBlock::kDataPointsLimit), c.limitShown)
            << c.option;
    }
    // With no option set, the block's default must already hide the limit.
    PlacedBlock fresh("SignalScope", {});
    EXPECT_FALSE(fresh.Block().getGrPrmVisible(SignalScopeBlock::kDataPointsLimit));
}

TEST(ScopeDialog, TheCountIsShownOnlyWhenItsStatisticIsOn)
{
    for (const char* mode : {"Off", "On", "Upon stop or pause"}) {
        PlacedBlock scope("SignalScope", {{"StatNumberArrived", mode}});
        ASSERT_EQ(scope.Evaluate(), "") << mode;
        // A negative index means the port is not drawn. Both modes other than "Off" show it, and
        // the signal input stays visible in all three.
        EXPECT_EQ(scope.Block().getGrOutPortIdxFromLogicalOutPortIdx(0) >= 0,
                  std::string(mode) != "Off")
            << mode;
        EXPECT_GE(scope.Block().getGrInpPortIdxFromLogicalInpPortIdx(0), 0);
    }
}

TEST(ScopeDialog, LineAppearanceCarriesTheFigureBitAndOnlyTheAxisLimitsAreTunable)
{
    PlacedBlock scope("SignalScope", {});
    const HXBlockDialog& dialog = *scope.Block().GetDialog();
    // Ends the test on a different length, before the loop asks for a parameter that does not
    // exist.
    ASSERT_EQ(dialog.getLength(), 23);
    for (int i = 0; i < 23; ++i) {
        const KRPrmDesc* desc = dialog.GetParamDesc(i);
        // Relies on the line appearance parameters being last: the bit is expected from
        // kLineDisables to the end and on none before it.
        EXPECT_EQ(desc->hasAttrib(0x8000), i >= SignalScopeBlock::kLineDisables) << desc->getName();
        const bool limit = i == SignalScopeBlock::kXMax || i == SignalScopeBlock::kXMin ||
                           i == SignalScopeBlock::kYMax || i == SignalScopeBlock::kYMin;
        EXPECT_EQ(desc->isTunable(), limit) << desc->getName();
    }
    // Ties an index constant to its parameter's name, so a shift between the constants and the
    // dialog's order shows up.
    EXPECT_EQ(dialog.GetParamDesc(SignalScopeBlock::kStatNumberArrived)->getName(),
              "StatNumberArrived");
}

}  // namespace
