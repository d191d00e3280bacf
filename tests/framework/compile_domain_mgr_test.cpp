// The compile manager's classification of blocks, its configuration check and the compile
// subgraph's reading of the host's figure-window setting.
#include "domain_models.h"

#include "framework/FeatureSwitches.h"
#include "framework/HXCompDomainMgr.h"
#include "framework/HXCompSubgraph.h"

#include <korrin/env/kn_host_functions.h>
#include <korrin/block/kr_block.h>
#include <korrin/env/zx.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
struct BlockDeleter {
    void operator()(KRBlock* block) const { delete block; }
};
using OwnedBlock = std::unique_ptr<KRBlock, BlockDeleter>;

// Inherited and triggered share the first number, -1, and differ only in the second, so both
// numbers are needed to tell them apart.
const knSampleTimePtr kInherited = knCreateSampleTime(-1.0, 0.0);
const knSampleTimePtr kTriggered = knCreateSampleTime(-1.0, -1.0);
const knSampleTimePtr kVariable = knCreateSampleTime(-2.0, 0.0);
const knSampleTimePtr kDiscrete = knCreateSampleTime(1.0, 0.0);

// A block outside any model, carrying only what the classification tests vary: type name, type
// code, subsystem kind and sample times. The count is set first, then the entries by index from 0;
// an empty list gives a block with no sample times.
OwnedBlock MakeBlock(const char* typeName, int code, std::vector<knSampleTimePtr> sampleTimes,
                     KRRootBlock::SubsystemKind kind = KRRootBlock::SubsystemKind::None)
{
    OwnedBlock block(new KRBlock(typeName, nullptr));
    block->setBlockTypeCode(code);
    block->setSubsystemKind(kind);
    block->setPreCompNumSampleTimes(static_cast<int>(sampleTimes.size()));
    for (std::size_t j = 0; j < sampleTimes.size(); ++j)
        block->setPreCompSampleTime(static_cast<int>(j), sampleTimes[j]);
    return block;
}

// The cases pin down these rules. A subsystem joins whatever its sample times, even with two
// discrete ones. Another block needs exactly one sample time, which may be inherited, triggered or
// continuous with zero-order hold but not discrete or variable, and it must be of an accepted
// kind. With code 140 the type name decides: "Sqrt" joins and "Other" does not, under the same
// inherited sample time.
TEST(CompileDomainMgr, HostBlocksMayJoinBySimpleKindAndOneSampleTimeOrAsSubsystems)
{
    using Kind = KRRootBlock::SubsystemKind;
    struct Case {
        const char* typeName;
        int code;
        std::vector<knSampleTimePtr> sampleTimes;
        Kind kind;
        bool joins;
    };
    const Case cases[] = {
        {"Sqrt", 140, {kInherited}, Kind::None, true},
        {"Sqrt", 140, {kInherited, kInherited}, Kind::None, false},
        {"Sqrt", 140, {kDiscrete}, Kind::None, false},
        {"UnaryMinus", 140, {knGetTsZOHContinuous()}, Kind::None, true},
        {"DotProduct", 140, {kTriggered}, Kind::None, true},
        {"HXPropMediator", 140, {kInherited}, Kind::None, true},
        {"Other", 140, {kInherited}, Kind::None, false},
        {"Gain", 36, {kInherited}, Kind::None, true},
        {"Gain", 36, {kTriggered}, Kind::None, true},
        {"Gain", 36, {kVariable}, Kind::None, false},
        {"Gain", 36, {}, Kind::None, false},
        {"UnitDelay", 24, {kInherited}, Kind::None, true},
        {"Lookup", 123, {knGetTsZOHContinuous()}, Kind::None, true},
        {"Step", 3, {kInherited}, Kind::None, false},
        {"Other", 140, {kDiscrete}, Kind::FcnCall, true},
        {"Other", 7, {kDiscrete, kDiscrete}, Kind::Atomic, true},
    };
    const HXCompDomainMgr mgr;
    for (const Case& c : cases) {
        OwnedBlock block = MakeBlock(c.typeName, c.code, c.sampleTimes, c.kind);
        EXPECT_EQ(mgr.CanJoinSubgraph(block.get()), c.joins)
            << c.typeName << " code " << c.code << " with " << c.sampleTimes.size();
    }
    // Null is answered with false, so a caller need not check first.
    EXPECT_FALSE(mgr.CanJoinSubgraph(nullptr));
}

TEST(CompileDomainMgr, GatewaysByTypeNameAndDomainBlocksByDomainName)
{
    const HXCompDomainMgr mgr;
    struct Case {
        const char* typeName;
        bool input;
        bool output;
    };
    for (const Case& c : {Case{"KR2HXGateway", true, false}, Case{"KR2HXFcnCallGateway", true, false},
                          Case{"HX2KRGateway", false, true}, Case{"HX2KRFcnCallGateway", false, true},
                          Case{"Relay", false, false}}) {
        // All five blocks share code 140 and have no sample times, so only the type name can make
        // the difference.
        OwnedBlock block = MakeBlock(c.typeName, 140, {});
        EXPECT_EQ(mgr.IsInputGateway(block.get()), c.input) << c.typeName;
        EXPECT_EQ(mgr.IsOutputGateway(block.get()), c.output) << c.typeName;
    }
    // MakeBlock sets no domain, so these two are copied from the registered prototypes, which also
    // leaves the shared prototypes untouched.
    OwnedBlock relay(LibraryPrototypes().get("Relay").Copy());
    OwnedBlock gain(LibraryPrototypes().get("Gain").Copy());
    EXPECT_TRUE(mgr.IsDomainBlock(relay.get()));
    EXPECT_FALSE(mgr.IsDomainBlock(gain.get()));
    EXPECT_FALSE(mgr.IsDomainBlock(nullptr));
}

// A host function answering with the arrays made by answer (null for no result).
void InstallAnswer(const char* name, std::function<std::vector<zxArray*>()> answer)
{
    // The callback keeps its own copy of answer, because it stays installed after this function
    // returns, and it makes new arrays at each call.
    knsvInstallFunction(name, [answer](int numOutputs, zxArray* outputs[], int, zxArray*[]) {
        const std::vector<zxArray*> made = answer();
        // An answer shorter than the number of outputs asked for leaves the rest null. An empty
        // answer to a call for one output therefore looks like a host function that set no result.
        for (int i = 0; i < numOutputs; ++i)
            outputs[i] = i < static_cast<int>(made.size()) ? made[static_cast<std::size_t>(i)] : nullptr;
        // Arrays beyond the outputs asked for have nowhere to go and would leak: with one output
        // and two arrays made, the second is destroyed here.
        for (std::size_t i = static_cast<std::size_t>(numOutputs); i < made.size(); ++i)
            zxDestroyArray(made[i]);
    });
}

class ConfigurationCheck : public ::testing::Test {
protected:
    // Forces the one-time library setup to run now. It installs the default host functions, and if
    // it first ran after a test's InstallAnswer it could replace that answer.
    void SetUp() override { LibraryPrototypes(); }
    void TearDown() override
    {
        // The flag and the installed function belong to the whole process, so both are put back
        // for the tests that follow: check on, both optimisations reported off.
        SetConfigSetCheckFlag(true);
        InstallAnswer("hx_checkconfigsetoptimpane",
                      [] { return std::vector<zxArray*>{zxCreateDoubleScalar(0), zxCreateDoubleScalar(0)}; });
    }

    // The identifier compiling a small discrete-event model raises; "" when it compiles.
    static std::string CompileIdentifier()
    {
        // Each call compiles a new model, so no case sees the compiled state of the one before.
        KRModel model(LibraryPrototypes(), "m");
        AddGatewayChain(model, "Constant");
        return RaisedItem([&model] { model.compile(); }).identifier;
    }
};

TEST_F(ConfigurationCheck, RefusesUnsupportedOptimisationsAndAnswersItCannotRead)
{
    using Answer = std::function<std::vector<zxArray*>()>;
    // Gives back a function and not the arrays, since each host call has to hand out arrays of its
    // own.
    const auto scalars = [](double a, double b) -> Answer {
        return [a, b] { return std::vector<zxArray*>{zxCreateDoubleScalar(a), zxCreateDoubleScalar(b)}; };
    };
    struct Case {
        const char* what;
        Answer answer;
        const char* identifier;
    };
    // The first number stands for block reduction, the second for signal storage reuse, and only 0
    // and 0 compile. NaN ends like an option that is on. The text "0" is not converted to a
    // number; like an empty matrix it raises the other identifier, for an answer that cannot be
    // read.
    const Case cases[] = {
        {"both off", scalars(0, 0), ""},
        {"block reduction on", scalars(1, 0), "Halvex:UnsupportedOptimization"},
        {"signal storage reuse on", scalars(0, 1), "Halvex:UnsupportedOptimization"},
        {"NaN", scalars(std::nan(""), 0), "Halvex:UnsupportedOptimization"},
        {"text", [] { return std::vector<zxArray*>{zxCreateString("0"), zxCreateDoubleScalar(0)}; },
         "Halvex:ConfigurationCheckError"},
        {"empty", [] {
             // A numeric array without elements: its type is right, but there is no number to
             // read.
             return std::vector<zxArray*>{zxCreateDoubleScalar(0), zxCreateDoubleMatrix_730(0, 0, zxREAL)};
         },
         "Halvex:ConfigurationCheckError"},
    };
    for (const Case& c : cases) {
        InstallAnswer("hx_checkconfigsetoptimpane", c.answer);
        EXPECT_EQ(CompileIdentifier(), c.identifier) << c.what;
    }
}

TEST_F(ConfigurationCheck, SwitchedOffTheCheckIsNotAsked)
{
    // This answer would be refused if it were read, so a clean compile below shows that the check
    // did not use it.
    InstallAnswer("hx_checkconfigsetoptimpane",
                  [] { return std::vector<zxArray*>{zxCreateDoubleScalar(1), zxCreateDoubleScalar(1)}; });
    SetConfigSetCheckFlag(false);
    EXPECT_EQ(CompileIdentifier(), "");
    // The answer is still installed; only the flag changes, and the same model is now refused.
    SetConfigSetCheckFlag(true);
    EXPECT_EQ(CompileIdentifier(), "Halvex:UnsupportedOptimization");
}

class FigureWindowFlag : public ::testing::Test {
protected:
    // Reported warnings gather in a list shared by the whole process. It is emptied before and
    // after each test, so that a test counts its own warnings only.
    void SetUp() override { LibraryPrototypes(); knsvClearReportedWarnings(); }
    void TearDown() override
    {
        InstallAnswer("feature", [] { return std::vector<zxArray*>{zxCreateDoubleScalar(0)}; });
        knsvClearReportedWarnings();
    }

    // Creates a subgraph as the manager does, initializes it and reads its flag. The host's answer
    // must be installed before this call. The cast to a reference throws if the manager made
    // another type of subgraph.
    static bool Initialized()
    {
        HXCompDomainMgr mgr;
        std::unique_ptr<DomainSubgraph> subgraph(mgr.CreateSubgraph());
        subgraph->Initialize();
        return dynamic_cast<HXCompSubgraph&>(*subgraph).GetFigureWindowFlag();
    }
};

// NaN and a text read as off here, unlike in the configuration check, where they stop the compile.
TEST_F(FigureWindowFlag, FollowsTheHostAndReadsAFailureOrNonNumberAsOff)
{
    struct Case {
        const char* what;
        std::function<std::vector<zxArray*>()> answer;
        bool flag;
    };
    const Case cases[] = {
        {"on", [] { return std::vector<zxArray*>{zxCreateDoubleScalar(1)}; }, true},
        {"off", [] { return std::vector<zxArray*>{zxCreateDoubleScalar(0)}; }, false},
        {"NaN", [] { return std::vector<zxArray*>{zxCreateDoubleScalar(std::nan(""))}; }, false},
        {"text", [] { return std::vector<zxArray*>{zxCreateString("on")}; }, false},
    };
    for (const Case& c : cases) {
        InstallAnswer("feature", c.answer);
        EXPECT_EQ(Initialized(), c.flag) << c.what;
    }
    // Even the answers that are no number are read as off silently; a warning is kept for a call
    // that fails.
    EXPECT_TRUE(knsvReportedWarnings().empty());
}

TEST_F(FigureWindowFlag, AFailingHostCallIsAWarningAndReadsAsOff)
{
    InstallAnswer("feature", [] { return std::vector<zxArray*>{}; });  // leaves its result null
    EXPECT_FALSE(Initialized());
    // Stops the test when the count is wrong, because the next line would read past the end of an
    // empty list.
    ASSERT_EQ(knsvReportedWarnings().size(), 1u);
    EXPECT_EQ(knsvReportedWarnings()[0].identifier, "Korrin:MissingOutput");
}
}  // namespace
