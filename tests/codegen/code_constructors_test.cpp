// The code the library's blocks write into a generated model program: the order of the
// run-time calls, the registrations and notifiers of signal ports, and the whole program run
// against host simulation of the same model.
#include "codegen_models.h"

#include "codegen/GNXHXBlock.h"

#include <korrin/codegen/kn_model_codegen.h>

#include <gtest/gtest.h>

#include <bit>
#include <algorithm>
#include <set>
#include <sstream>
#include <stdexcept>

using namespace codegentest;

namespace {

// A pulse through a gateway triggers a generator; entities pass an N-server and a sink. The
// pulse's rising edges also write a signal latch whose data input (its third port; the second
// shown) reads the server's number in block, and an initial value stands before the latched
// value.
void BuildServers(LibraryModel& m, const std::string& sinkStat = "On")
{
    m.Add("PulseGenerator", "Pulse", {{"Period", "2"}, {"SampleTime", "0.5"}});
    m.Add("KR2HXGateway", "In");
    m.model.addSignalLine("Pulse", 0, "In", 0);
    m.Add("EvtEntGen", "Gen", {{"GenerateEntitiesUpon", "Trigger from port tr"},
                               {"SignalEdgeType", "Rising"},
                               {"StatNumberDeparted", "On"}});
    m.model.addSignalLine("In", 0, "Gen", 0);
    // Services end on the pulse's rising edges, before a new entity comes (smaller priority).
    m.Add("NServer", "Server", {{"NumberOfServers", "1"}, {"ServiceTime", "2"}, {"EventPriority", "100"},
                                {"StatNumberDeparted", "On"}, {"StatNumberInBlock", "On"}});
    m.Add("EntitySink", "Sink", {{"StatNumberArrived", sinkStat}});
    m.Entity("Gen", "Server");
    m.Entity("Server", "Sink");
    m.Log("Gen", 0, "GenD");
    m.Log("Server", 0, "ServerD");
    if (sinkStat == "On") {
        m.Add("SignalLatch", "Latch", {{"InitValue", "4"},
                                       {"WriteUpon", "Trigger from port wtr"},
                                       {"WriteSignalDir", "Rising"},
                                       {"WriteEventPriorityOpt", "on"},
                                       {"WriteEventPriority", "400"},
                                       {"ReadUpon", "Write to memory event"}});
        m.Add("InitialValue", "Start", {{"InitialValue", "7"}});
        m.model.addSignalLine("In", 0, "Latch", 0);
        m.model.addSignalLine("Server", 1, "Latch", 2);
        m.model.addSignalLine("Latch", 2, "Start", 0);
        m.Log("Start", 0, "Latched");
    }
    m.model.setTimes(0, 30);
}

class GeneratedModel : public CProgramTest {
protected:
    std::string Generate(LibraryModel& m)
    {
        knGenerateModelCode(m.model, folder_.string());
        return ReadFile(folder_ / knGeneratedModelFile);
    }

    // The body of a function of the program.
    static std::string Body(const std::string& program, const std::string& function)
    {
        const std::string head = "static void " + function + "(void)\n{\n";
        const std::size_t begin = program.find(head);
        if (begin == std::string::npos)
            return "(no function " + function + ")";
        const std::size_t from = begin + head.size();
        const std::size_t end = program.find("\n}\n", from - 1);
        return end < from ? "" : program.substr(from, end - from);
    }
};

// Each marker found after the one before; the first one missing, or "" when all are there.
std::string FirstMissing(const std::string& text, const std::vector<std::string>& markers)
{
    std::size_t at = 0;
    for (const std::string& marker : markers) {
        at = text.find(marker, at);
        if (at == std::string::npos)
            return marker;
        at += marker.size();
    }
    return "";
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST_F(GeneratedModel, CallsTheRunTimeInItsOrder)
{
    LibraryModel m;
    BuildServers(m);
    const std::string program = Generate(m);
    const std::string subgraph = m.Subgraph().getSubgraphBlock()->getGrName();
    const std::string prefix = "blk_" + subgraph;

    // Every block registers its ports before the subgraph sets the run-time up.
    const std::string start = Body(program, "krModelStart");
    for (const char* block : {"blk_Gen_Start();", "blk_Server_Start();", "blk_Latch_Start();", "blk_Start_Start();"})
        EXPECT_LT(start.find(block), start.find(prefix + "_Start();")) << block << "\n" << start;
    EXPECT_EQ(FirstMissing(Body(program, prefix + "_Start"),
                           {"hxRuntimeSetupCode(\"" + subgraph + "\");", "_gnxIsFirstHit[0] = 1;"}),
              "");
    EXPECT_EQ(Body(program, prefix + "_Initialize"), "    hxInitialize();");
    EXPECT_EQ(Body(program, prefix + "_Terminate"), "    hxTerminate();");

    // The clock, the first-hit branch with the gateway copy and the input's update, the copy
    // again, the input's update on its sample hit, the events and the next hit.
    const std::string output = Body(program, prefix + "_Output");
    EXPECT_EQ(FirstMissing(output, {"hxSetTime(krRtm.time);", "if (" + prefix + "_gnxIsFirstHit[0]) {",
                                    "hxIvSetup(1U);", "] = sig", "hxReactivePortOutputCode(", "hxIV(1U, &" + prefix +
                                    "_gnxIsFirstHit[0]);", "}", "] = sig", "if (LibIsSampleHit(",
                                    "hxReactivePortOutputCode(", "}", "hxOutput(krRtm.time, &",
                                    "RTMSetVarNextHitTimeTNextMin("}),
              "")
        << output;
    EXPECT_EQ(Count(output, "] = sig"), 2u) << output;
}

TEST_F(GeneratedModel, PortsDecideTheStartCodeAndTheNotifiers)
{
    LibraryModel m;
    BuildServers(m);
    const std::string program = Generate(m);
    const auto handle = [&](const std::string& block) {
        std::ostringstream text;
        text.precision(17);
        text << m.Handle(block);
        return text.str();
    };
    // The server's number in block feeds only the latch's data input, which is read on
    // request: its notifier is empty. The latch's data input is its third: registered as 2.
    EXPECT_EQ(Body(program, "shxgServer_1"), "");
    EXPECT_EQ(FirstMissing(Body(program, "blk_Latch_Start"),
                           {"hxRegisterInputPort(&sig_", "[0], " + handle("Latch") + ".0, 0);",
                            "hxRegisterInputPort(&sig_", "[0], " + handle("Latch") + ".0, 2);"}),
              "")
        << Body(program, "blk_Latch_Start");
    // Each statistic's notifier announces the reactive input it feeds.
    EXPECT_NE(Body(program, "shxgServer_0").find("hxReactivePortOutputCode("), std::string::npos);
    EXPECT_EQ(FirstMissing(Body(program, "blk_Server_Start"),
                           {"hxRegisterOutputPort(&sig_", "shxgServer_0, " + handle("Server") + ".0, 0);",
                            "hxRegisterOutputPort(&sig_", "shxgServer_1, " + handle("Server") + ".0, 1);"}),
              "");

    // A sink without statistics has no signal ports and no start code.
    LibraryModel quiet;
    BuildServers(quiet, "Off");
    EXPECT_EQ(Generate(quiet).find("blk_Sink_Start"), std::string::npos);
}

TEST(NotifierNames, AreIdentifiersThatNoOtherBlockAndPortGive)
{
    const std::vector<std::pair<std::string, int>> ports = {
        {"A1", 0}, {"A", 10}, {"a b", 0}, {"a_b", 0}, {"a_20_b", 0}, {"", 1}, {"1", 0}, {"\"x\\\n", 3}, {"é", 0}};
    std::set<std::string> names;
    for (const auto& [block, index] : ports) {
        const std::string name = SHXGOutputs::NotifierName(block, index);
        EXPECT_EQ(name.rfind("shxg", 0), 0u) << name;
        EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        })) << name;
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
    }
}

// The generated program runs the model with the same rows as host simulation, bit for bit;
// the latch reads the server's number in block through its third port, and events of the
// pulse's input updates are due at their hit's time.
TEST_F(GeneratedModel, RunsWithTheRowsOfHostSimulation)
{
    LibraryModel m;
    BuildServers(m);
    Generate(m);
    const CommandResult built = BuildProgram(folder_ / knGeneratedModelFile, folder_ / "model");
    ASSERT_EQ(built.status, 0) << built.out;
    const CommandResult run = RunCommand(Quoted(folder_ / "model") + " 2>/dev/null");
    ASSERT_EQ(run.status, 0) << run.out;
    std::istringstream in(run.out);
    const knProgramOutput generated = knReadProgramOutput(in);
    m.model.simulate();
    ASSERT_EQ(generated.loggers.size(), 3u);
    for (const knProgramOutput::Logger& logger : generated.loggers) {
        const std::vector<KRLoggedRow>& simulated = m.model.loggedRows(logger.name);
        ASSERT_EQ(logger.rows.size(), simulated.size()) << logger.name;
        for (std::size_t r = 0; r < simulated.size(); ++r) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(logger.rows[r].time), std::bit_cast<std::uint64_t>(simulated[r].time));
            ASSERT_EQ(logger.rows[r].values.size(), 1u);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(logger.rows[r].values[0]),
                      std::bit_cast<std::uint64_t>(simulated[r].values.at(0)))
                << logger.name << " at t = " << simulated[r].time;
        }
    }
    // The latch took the server's values: not its initial memory for ever.
    const std::vector<KRLoggedRow>& latched = m.model.loggedRows("Latched");
    EXPECT_TRUE(std::any_of(latched.begin(), latched.end(), [](const KRLoggedRow& row) { return row.values[0] != 4.0 && row.values[0] != 7.0; }));
}

}  // namespace

namespace {

// Host blocks between two discrete-event blocks run inside the subgraph: the notifier calls
// their output functions in the order of the chain, then announces the input they feed.
TEST_F(GeneratedModel, CallsTheHostBlocksOfAChainInOrder)
{
    LibraryModel m;
    BuildServers(m);
    m.Add("Gain", "A", {{"Gain", "2"}});
    m.Add("Gain", "B", {{"Gain", "3"}});
    m.Add("SignalLatch", "Late", {{"WriteUpon", "Trigger from port wtr"}, {"ReadUpon", "Write to memory event"}});
    m.model.addSignalLine("Server", 0, "A", 0);
    m.model.addSignalLine("A", 0, "B", 0);
    m.model.addSignalLine("B", 0, "Late", 0);
    m.Log("Late", 2, "LateOut");
    const std::string program = Generate(m);
    EXPECT_EQ(FirstMissing(Body(program, "shxgServer_0"),
                           {"blk_A_Output();", "blk_B_Output();", "hxReactivePortOutputCode("}),
              "")
        << Body(program, "shxgServer_0");
}

}  // namespace

namespace {

// A wrapper made from a null handle raises the generator's last error at once; an exception
// caught at the generator's boundary becomes its last error.
TEST(CodeGeneratorWrappers, CarryTheGeneratorsErrorsBothWays)
{
    CGFn_setLastError_c("no such type");
    try {
        GNX::Type type(nullptr);
        ADD_FAILURE() << "a null handle was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "no such type");
    }
    EXPECT_THROW(GNX::Type::BuiltIn(3), std::runtime_error);  // also outside a generation

    const auto stored = [](auto raise) {
        try {
            raise();
        } catch (...) {
            GNX::StoreExceptionAsCGFnError();
        }
        return std::string(CGFn_getLastError());
    };
    EXPECT_EQ(stored([] { throw std::logic_error("bad hook"); }), "bad hook");
    EXPECT_EQ(stored([] { throw 42; }), "Unspecified error");
}

}  // namespace
