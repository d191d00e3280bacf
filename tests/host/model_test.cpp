// Whole host-only models through the model's compile, link and run.
#include <korrin/block/kr_block.h>
#include <korrin/model/kr_block_library.h>
#include <korrin/model/kr_domain_info.h>
#include <korrin/sim/kr_exec_block.h>
#include <korrin/model/kr_model.h>

#include "host/raised_id.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {
// Filled once, on the first call, and then shared by every fixture; static storage keeps the
// returned reference valid for the whole process.
const KRPrototypeTable& hostPrototypes()
{
    static const KRPrototypeTable table = [] {
        KRPrototypeTable t;
        knAddHostBlockPrototypes(t);
        return t;
    }();
    return table;
}

std::vector<double> timesOf(const std::vector<KRLoggedRow>& rows)
{
    std::vector<double> times;
    for (const KRLoggedRow& row : rows)
        times.push_back(row.time);
    return times;
}

// Takes the same element from each row, as a series over time. at() throws when a row is narrower
// than element, where [] would read past its end.
std::vector<double> valuesAt(const std::vector<KRLoggedRow>& rows, std::size_t element)
{
    std::vector<double> values;
    for (const KRLoggedRow& row : rows)
        values.push_back(row.values.at(element));
    return values;
}

// The identifier a call raises with; "" when it does not raise.
class ModelTest : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so tests can use the same block names again.
    // The name "m" begins the block paths in messages, such as 'm/c'.
    KRModel model{hostPrototypes(), "m"};
};

TEST_F(ModelTest, ConstantThroughGainFansOutToTwoLoggers)
{
    model.addBlock("Constant", "c");
    model.addBlock("Gain", "g");
    model.addBlock("SignalLogger", "direct");
    model.addBlock("SignalLogger", "scaled");
    model.setParam("c", "Value", "[1 2 3]");
    model.setParam("g", "Gain", "2");
    model.addSignalLine("c", 0, "g", 0);
    model.addSignalLine("c", 0, "direct", 0);
    model.addSignalLine("g", 0, "scaled", 0);
    model.setTimes(0.0, 2.0);
    model.simulate();

    const auto& scaled = model.loggedRows("scaled");
    ASSERT_FALSE(scaled.empty());
    EXPECT_EQ(scaled.back().values, (std::vector<double>{2, 4, 6}));
    EXPECT_EQ(model.loggedRows("direct").back().values, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(timesOf(scaled), (std::vector<double>{0.0, 2.0}));  // ZOH rate: start and stop only
    EXPECT_TRUE(model.isTerminated());
}

TEST_F(ModelTest, UnitDelayShiftsAPulseByOnePeriodAndSetsTheStepRate)
{
    model.addBlock("PulseGenerator", "p");
    model.addBlock("UnitDelay", "d");
    model.addBlock("SignalLogger", "log");
    // A period of 4 with a width of 50 percent is high for 2 and low for 2: the pulse is 1 1 0 0 1
    // 1 at times 0 to 5.
    model.setParam("p", "Period", "4");
    model.setParam("p", "PulseWidth", "50");
    model.setParam("d", "SampleTime", "1");
    model.setParam("d", "InitialCondition", "-1");
    model.addSignalLine("p", 0, "d", 0);
    model.addSignalLine("d", 0, "log", 0);
    model.setTimes(0.0, 5.0);
    model.simulate();

    const auto& rows = model.loggedRows("log");
    EXPECT_EQ(timesOf(rows), (std::vector<double>{0, 1, 2, 3, 4, 5}));
    // The initial condition comes first, then each row holds the pulse of the step before: -1,
    // then 1 1 0 0 1. The pulse's value at 5 is not logged.
    EXPECT_EQ(valuesAt(rows, 0), (std::vector<double>{-1, 1, 1, 0, 0, 1}));
    // The delay's rate is in the table the run uses.
    ASSERT_EQ(model.sampleTimeTable().size(), 2u);
    EXPECT_EQ(model.sampleTimeTable()[1]->period, 1.0);
}

TEST_F(ModelTest, PausedRunTakesATunedGainFromTheNextStep)
{
    model.addBlock("Constant", "c");
    model.addBlock("Gain", "g");
    model.addBlock("UnitDelay", "clock");  // gives the model a rate of 1
    model.addBlock("SignalLogger", "log");
    model.addSignalLine("c", 0, "g", 0);
    model.addSignalLine("g", 0, "log", 0);
    model.addSignalLine("c", 0, "clock", 0);
    model.setTimes(0.0, 4.0);
    // Steps fall at 0 and 1; the next, at 2, lies beyond 1.5. The run pauses with its time at the
    // last step taken, 1, and not at the 1.5 asked for.
    model.runUntil(1.5);
    EXPECT_TRUE(model.isPaused());
    EXPECT_EQ(model.currentTime(), 1.0);
    // The bracket is never closed, so the text cannot be evaluated. The refusal must leave the run
    // paused, because the next tune and simulate carry on from there.
    EXPECT_EQ(raisedId([&] { model.tune("g", "Gain", "[1 2"); }), "Korrin:ParameterEvaluationError");
    EXPECT_EQ(model.block("g").getGrPrmValue(0), "1");  // a refused text is not kept
    model.tune("g", "Gain", "10");
    // simulate goes on from the pause and does not start again: the log has five rows, 1 from
    // steps 0 and 1, then 1 * 10 from steps 2, 3 and 4.
    model.simulate();
    EXPECT_EQ(valuesAt(model.loggedRows("log"), 0), (std::vector<double>{1, 1, 10, 10, 10}));
    EXPECT_EQ(raisedId([&] { model.tune("g", "Gain", "3"); }), "Korrin:SimulationNotPaused");
}

TEST_F(ModelTest, FunctionCallsRunTheSubsystemAtTheGeneratorsRate)
{
    model.addBlock("FcnCallGenerator", "gen");
    model.addBlock("FcnCallSubsystem", "ss");
    model.addBlock("Step", "s");
    model.addBlock("SignalLogger", "count");
    model.setParam("gen", "SampleTime", "2");
    // The input steps at 3, between the calls at 2 and 4. No row is logged for it: the logger
    // behind the subsystem runs only at the generator's hits.
    model.setParam("s", "Time", "3");
    model.addSignalLine("gen", 0, "ss", KRModel::kControlPort);
    model.addSignalLine("s", 0, "ss", 0);
    model.addSignalLine("ss", 1, "count", 0);
    model.setTimes(0.0, 6.0);
    model.simulate();
    const auto& rows = model.loggedRows("count");
    EXPECT_EQ(timesOf(rows), (std::vector<double>{0, 2, 4, 6}));
    EXPECT_EQ(valuesAt(rows, 0), (std::vector<double>{1, 2, 3, 4}));
}

// What a called subsystem computes is read after its caller has run, whatever the order the
// blocks were placed in.
TEST_F(ModelTest, ReadersOfACalledSubsystemRunAfterItsCaller)
{
    // Placed in the reverse of the order they have to run in, so a run list that merely kept the
    // placing order would fail.
    model.addBlock("SignalLogger", "count");
    model.addBlock("FcnCallSubsystem", "ss");
    model.addBlock("Step", "s");
    model.addBlock("FcnCallGenerator", "gen");
    model.addSignalLine("gen", 0, "ss", KRModel::kControlPort);
    model.addSignalLine("s", 0, "ss", 0);
    model.addSignalLine("ss", 1, "count", 0);
    model.setTimes(0.0, 2.0);
    model.simulate();
    // A logger run ahead of the generator would read the count left by the step before; each row
    // has to include its own step's call.
    EXPECT_EQ(valuesAt(model.loggedRows("count"), 0), (std::vector<double>{1, 2, 3}));
    const auto order = model.sortedRunList();
    const auto at = [&](const std::string& name) {
        return std::find_if(order.begin(), order.end(),
                            [&](const KRBlock* b) { return b->getGrName() == name; });
    };
    EXPECT_LT(at("gen"), at("count"));
}

// Every port has a pointer of its own: an input aliases its source's output, and a second
// input never reads the first one's buffer.
TEST_F(ModelTest, LinkGivesOnePointerPerPortAndInputsAliasTheirSources)
{
    model.addBlock("Step", "s");
    model.addBlock("FcnCallGenerator", "gen");
    model.addBlock("FcnCallSubsystem", "ss");
    model.addSignalLine("s", 0, "ss", 0);
    model.addSignalLine("gen", 0, "ss", 1);
    model.link();
    const KRExecBlock* ss = model.block("ss").getSimBlockForBlock();
    ASSERT_NE(ss, nullptr);
    EXPECT_EQ(ss->getBlock(), &model.block("ss"));
    EXPECT_EQ(ss->getSignalPtrFlags(), KRExecBlock::KR_MULTI_INPUT_PTRS | KRExecBlock::KR_MULTI_OUTPUT_PTRS);
    // Equal addresses mean that the reader uses the source's buffer in place, with no copy in
    // between.
    EXPECT_EQ(ss->getInputSignalPtr(0), model.block("s").getSimBlockForBlock()->getOutputSignalPtr(0));
    EXPECT_NE(ss->getInputSignalPtr(1), ss->getInputSignalPtr(0));
    EXPECT_NE(ss->getOutputSignalPtr(1), ss->getOutputSignalPtr(0));
}

// The gain has no source to inherit from: it takes the rate of the delay it feeds.
TEST_F(ModelTest, UnconnectedInputReadsZerosAndInheritsFromWhatItFeeds)
{
    model.addBlock("Gain", "g");
    model.addBlock("UnitDelay", "d");
    model.addBlock("SignalLogger", "log");
    model.setParam("g", "Gain", "5");
    model.setParam("d", "SampleTime", "0.5");
    model.addSignalLine("g", 0, "d", 0);
    model.addSignalLine("g", 0, "log", 0);
    model.setTimes(0.0, 1.0);
    model.simulate();
    EXPECT_EQ(model.loggedRows("log").at(0).values, (std::vector<double>{0.0}));
    EXPECT_EQ(timesOf(model.loggedRows("log")), (std::vector<double>{0.0, 0.5, 1.0}));
    // The log times alone would also fit a gain that runs at every step, because the delay sets
    // the steps. The compiled period shows that the gain itself took the 0.5.
    EXPECT_EQ(model.block("g").getCompSampleTime(0)->period, 0.5);
}

TEST_F(ModelTest, WidthMismatchNamesBothBlocksAndPorts)
{
    model.addBlock("Constant", "c");
    model.addBlock("UnitDelay", "d");
    // The widths come from the parameters: three values make the output of c 3 wide, two initial
    // values make the input of d 2 wide.
    model.setParam("c", "Value", "[1 2 3]");
    model.setParam("d", "InitialCondition", "[0 0]");
    model.addSignalLine("c", 0, "d", 0);
    try {
        model.compile();
        FAIL() << "compiled";
    } catch (const knsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), "Korrin:PortWidthMismatch");
        EXPECT_NE(e.message().find("output port 0 of 'm/c'"), std::string::npos) << e.message();
        EXPECT_NE(e.message().find("input port 0 of 'm/d'"), std::string::npos) << e.message();
        EXPECT_EQ(model.blockPaths(e.diagnostic().items.at(0)), "m/c, m/d");
    }
    EXPECT_FALSE(model.isCompiled());
}

TEST_F(ModelTest, AlgebraicLoopIsRefusedAndADelayBreaksIt)
{
    model.addBlock("Gain", "a");
    model.addBlock("Gain", "b");
    // Each gain needs the other's output of the same step before it can compute its own, so no
    // order of the two works.
    model.addSignalLine("a", 0, "b", 0);
    model.addSignalLine("b", 0, "a", 0);
    std::string message;
    EXPECT_EQ(raisedId([&] { model.compile(); }, &message), "Korrin:AlgebraicLoop");
    EXPECT_NE(message.find("'m/a', 'm/b'"), std::string::npos) << message;

    KRModel delayed(hostPrototypes(), "n");
    delayed.addBlock("Gain", "a");
    delayed.addBlock("UnitDelay", "d");
    delayed.addSignalLine("a", 0, "d", 0);
    delayed.addSignalLine("d", 0, "a", 0);
    delayed.compile();
    const auto order = delayed.sortedRunList();
    ASSERT_EQ(order.size(), 2u);
    // The delay outputs a value stored earlier, so it can run before its input is known. It comes
    // first although it was added last, and a then reads its output.
    EXPECT_EQ(order[0]->getGrName(), "d");
}

TEST_F(ModelTest, BuildingMistakesRaiseClearErrors)
{
    model.addBlock("Constant", "c");
    model.addBlock("Gain", "g");
    model.addSignalLine("c", 0, "g", 0);
    // The calls run in order on one model, so each refusal has to leave it as it was for the next.
    // A name with a slash, the separator in block paths, gets the duplicate identifier too. c has
    // the single output 0 and a gain has no control input, which makes those ports invalid. Asking
    // a gain for logged rows is an error, not an empty log.
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"Korrin:UnknownBlockType", [&] { model.addBlock("NoSuchType", "x"); }},
        {"Korrin:DuplicateBlockName", [&] { model.addBlock("Gain", "g"); }},
        {"Korrin:DuplicateBlockName", [&] { model.addBlock("Gain", "a/b"); }},
        {"Korrin:UnknownBlock", [&] { model.addSignalLine("c", 0, "nobody", 0); }},
        {"Korrin:UnknownParameter", [&] { model.setParam("g", "Gian", "1"); }},
        {"Korrin:InvalidPort", [&] { model.addSignalLine("c", 1, "g", 0); }},
        {"Korrin:InvalidPort", [&] { model.addSignalLine("c", 0, "g", -2); }},
        {"Korrin:InvalidPort", [&] { model.addSignalLine("c", 0, "g", KRModel::kControlPort); }},
        {"Korrin:InputAlreadyConnected", [&] { model.addSignalLine("c", 0, "g", 0); }},
        {"Korrin:InvalidSimulationTime", [&] { model.setTimes(2.0, 1.0); }},
        {"Korrin:UnknownBlock", [&] { model.loggedRows("g"); }},
    };
    for (const auto& [id, call] : cases)
        EXPECT_EQ(raisedId(call), id);
}

TEST_F(ModelTest, BadParameterNamesTheBlockAndKeepsTheModelUncompiled)
{
    model.addBlock("Gain", "g");
    // setParam takes the text without an error; it is evaluated at compile, where the refusal
    // appears.
    model.setParam("g", "Gain", "[1 2");
    EXPECT_NE(raisedId([&] { model.compile(); }), "");
    model.addBlock("UnitDelay", "d");  // still building
    // Texts of other classes are refused, not read as numbers.
    for (const char* text : {"'a'", "{1}", "[]", "1+2i", "NaN"}) {
        KRModel bad(hostPrototypes(), "b");
        bad.addBlock("Gain", "g");
        bad.setParam("g", "Gain", text);
        EXPECT_EQ(raisedId([&] { bad.compile(); }), "Korrin:BlockParameterError") << text;
    }
    KRModel other(hostPrototypes(), "o");
    other.addBlock("UnitDelay", "d");
    other.setParam("d", "SampleTime", "-1");
    std::string message;
    EXPECT_EQ(raisedId([&] { other.compile(); }, &message), "Korrin:BlockParameterError");
    EXPECT_NE(message.find("'SampleTime' of 'o/d'"), std::string::npos) << message;
}

// Two logical outputs of which only the second is shown: it is graphical port 0.
class HiddenFirstOutput : public KRBlock {
public:
    explicit HiddenFirstOutput(KRBlockContext* context) : KRBlock("HiddenFirstOutput", context)
    {
        setOptionBits(KROptionWord::PortLayout, KR_PORT_LAYOUT_LOGICAL_PORTS);
        setGrNumOutputPorts(0);
        RegLogicalOutPortAndSetGrOutPortOrder(0, 0);
        RegLogicalOutPortAndSetGrOutPortOrder(1, 1);
        finalizeLogicalIdxAndPrmPortIdx();
        // Hiding comes after the ports are registered and their indices finalized. Logical output
        // 0 still exists but is not shown, which leaves logical output 1 for lines to use.
        setLogicalOutPortShown(0, false);
    }
    KRBlock* Copy() const override { return new HiddenFirstOutput(*this); }
    static int terminations() { return Writer::terminated; }
    void InitOrCheckPreCompileData() override
    {
        setPreCompOutputPortDims(0, KrDims());
        setPreCompNumSampleTimes(1);
        // With this rate the block runs at every step the model takes but sets no steps of its
        // own.
        setPreCompSampleTime(0, knGetTsZOHContinuous());
    }
    KRExecBlock* CreateExecutionBlock() override { return new Writer(*this); }

private:
    // Writes 7, and fails the step at t = 2.
    struct Writer : KRExecBlock {
        explicit Writer(const KRBlock& block) : block(block) {}
        void Output() override
        {
            *static_cast<double*>(getOutputSignalPtr(0)) = 7.0;
            // The exact comparison holds because steps of period 1 from 0 are whole numbers, which
            // a double represents exactly.
            if (getCurrentTime() == 2.0) {
                // The diagnostic is given the handle's address and a count of 1, so the handle
                // needs a named local. Through it blockPaths can later name the block.
                const knBlockHandle handle = block.getHandle();
                knsvThrowIExceptionFromDiagnostic(knsvCreateDiagnosticFromIdAndMsg(&handle, 1, "Test:Failed", "no"),
                                                  nullptr);
            }
        }
        void Terminate() override { ++terminated; }
        const KRBlock& block;
        // Shared by all Writers in the process and not reset, so a test has to compare it with a
        // value taken beforehand.
        static inline int terminated = 0;
    };
};

// The host's blocks and HiddenFirstOutput.
KRPrototypeTable HiddenPortTable()
{
    // One prototype is made on the first call and put into every table returned; the table itself
    // is built anew each time.
    static HiddenFirstOutput* prototype = new HiddenFirstOutput(knGetBlockContext());
    KRPrototypeTable table;
    knAddHostBlockPrototypes(table);
    table.add("HiddenFirstOutput", prototype);
    return table;
}

TEST(ModelHiddenPortTest, LinesNameLogicalPortsAndAHiddenOneReachesNothing)
{
    const KRPrototypeTable table = HiddenPortTable();

    KRModel shown(table, "s");
    shown.addBlock("HiddenFirstOutput", "h");
    shown.addBlock("SignalLogger", "log");
    // Lines count logical ports, so the shown output is 1 here even though it is graphical port 0.
    shown.addSignalLine("h", 1, "log", 0);
    shown.setTimes(0.0, 0.0);
    shown.simulate();
    EXPECT_EQ(shown.loggedRows("log").at(0).values, (std::vector<double>{7.0}));

    KRModel hidden(table, "x");
    hidden.addBlock("HiddenFirstOutput", "h");
    hidden.addBlock("SignalLogger", "log");
    // A line from a hidden port is accepted while building and refused only by compile.
    hidden.addSignalLine("h", 0, "log", 0);
    EXPECT_EQ(raisedId([&] { hidden.compile(); }), "Korrin:LineToHiddenPort");
}

TEST(ModelRunErrorTest, AnErrorInAStepEndsTheRunAtThatTimeNamingTheBlock)
{
    const KRPrototypeTable table = HiddenPortTable();
    KRModel model(table, "r");
    model.addBlock("HiddenFirstOutput", "h");
    // The delay gives the model a rate of 1. Without it h would run only at 0 and 5 and never meet
    // the failing time 2.
    model.addBlock("UnitDelay", "clock");
    model.addSignalLine("h", 1, "clock", 0);
    model.setTimes(0.0, 5.0);
    const int terminated = HiddenFirstOutput::terminations();
    try {
        model.simulate();
        FAIL() << "ran to the end";
    } catch (const knsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), "Test:Failed");
        EXPECT_EQ(model.blockPaths(e.diagnostic().items.at(0)), "r/h");
    }
    EXPECT_EQ(model.currentTime(), 2.0);
    EXPECT_TRUE(model.isTerminated());
    EXPECT_EQ(HiddenFirstOutput::terminations(), terminated + 1);  // terminated once, after the error
    EXPECT_EQ(raisedId([&] { model.simulate(); }), "Korrin:SimulationTerminated");
}

// A domain of the test's own with one entity port type each way.
class EntityBlock : public DomainBlock {
public:
    explicit EntityBlock(KRBlockContext* context) : DomainBlock("TestEntityBlock", context)
    {
        setGrNumLeftConnectionPorts(1);
        // The second right port is of type In, like the left one, which gives the test a pair of
        // types that cannot be joined.
        setGrNumRightConnectionPorts(2);
        knSetPortDomainPortType(getGrLeftConnectionPort(0), "TestDomain.In");
        knSetPortDomainPortType(getGrRightConnectionPort(0), "TestDomain.Out");
        knSetPortDomainPortType(getGrRightConnectionPort(1), "TestDomain.In");
    }
    KRBlock* Copy() const override { return new EntityBlock(*this); }
};

knsvDiagnosticPtr fillTestDomain(DomainInfo* info)
{
    DomainPortType* in = info->addPortType("In");
    DomainPortType* out = info->addPortType("Out");
    // Compatibility is declared in both directions. In with In is left undeclared, so such a line
    // is refused.
    in->addCompatiblePortType(out);
    out->addCompatiblePortType(in);
    return nullptr;
}

TEST(ModelEntityLineTest, CompatibleTypesJoinOnceAndNeverFanOut)
{
    knRegisterDomainInfo("TestDomain", fillTestDomain);
    static EntityBlock* prototype = new EntityBlock(knGetBlockContext());
    KRPrototypeTable table;
    table.add("TestEntityBlock", prototype);
    KRModel model(table, "e");
    for (const char* name : {"a", "b", "c"})
        model.addBlock("TestEntityBlock", name);

    // Takes up right port 0 of a and left port 0 of b; each fan-out case below tries to use one of
    // them again.
    model.addEntityLine("a", 0, "b", 0);
    // The first number is a right port of the source, the second a left port of the target. Right
    // ports end at 1 and left ports at 0, so 2 and 1 are out of range.
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"Korrin:EntityLineFanOut", [&] { model.addEntityLine("a", 0, "c", 0); }},  // one output, two inputs
        {"Korrin:EntityLineFanOut", [&] { model.addEntityLine("c", 0, "b", 0); }},  // two outputs, one input
        {"Korrin:IncompatiblePortTypes", [&] { model.addEntityLine("a", 1, "c", 0); }},  // In to In
        {"Korrin:InvalidPort", [&] { model.addEntityLine("a", 2, "c", 0); }},
        {"Korrin:InvalidPort", [&] { model.addEntityLine("c", 0, "a", 1); }},
    };
    for (const auto& [id, call] : cases)
        EXPECT_EQ(raisedId(call), id);
    // The refused lines must not have disturbed the first one: b is still joined to an Out port.
    EXPECT_EQ(knGetPortDomainPortType(model.block("b").getGrLeftConnectionPort(0)->connected.at(0)),
              std::string("TestDomain.Out"));
}
}  // namespace
