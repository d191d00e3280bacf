// The run-time of generated programs on hand-made tables: set-up, port records, the run and
// its failures, which never leave the exported functions.
#include "codegen/HXExecXRUNContext.h"
#include "codegen/HXRTEngine.h"
#include "codegen/RTEngineRegistry.h"
#include "codegen/hx_xrun_api.h"

#include "core/DesEvent.h"
#include "core/DesInport.h"
#include "core/DesOutport.h"
#include "core/HXExecBlock.h"
#include "framework/BlockParamBase.h"
#include "framework/HXBlockParamDefList.h"
#include "framework/HXBlockParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kServer = 11.0;
constexpr double kDelay = 12.0;
constexpr double kSink = 13.0;

// N-Server into Infinite Server into Entity Sink, as a generated file holds them.
struct ChainTables {
    // The nodes cut this flat list into slices of 11, 10 and 2 texts, so adding or removing one
    // shifts the start indexes below.
    std::vector<const char*> params = {
        "2", "0", "1.0000000000000000e+00", "500", "0", "1", "1", "1", "1", "1", "1",  // NServer
        "0", "1.0000000000000000e+00", "500", "0", "1", "1", "1", "1", "1", "1",       // InfiniteServer
        "1", "1",                                                                      // EntitySink
    };
    // One record for each entity input, in node order. The pair of minus ones marks the server's
    // input as open.
    std::vector<InHxConn> inHx = {{-1.0, -1}, {kServer, 0}, {kDelay, 0}};
    std::vector<OutHxConn> outHx = {{kDelay, 0}, {kSink, 0}};
    // The numbers are the start and length of the parameter, input and output slices. The delay's
    // parameters start at 11 and the sink's at 11 + 10 = 21. The sink's output slice is empty and
    // starts at the table's end.
    std::vector<RTHxNode> nodes = {
        Node(kServer, "NServer", "Server", 0, 11, 0, 1, 0, 1),
        Node(kDelay, "InfiniteServer", "Delay", 11, 10, 1, 1, 1, 1),
        Node(kSink, "EntitySink", "Sink", 21, 2, 2, 1, 2, 0),
    };

    static RTHxNode Node(double id, const char* type, const char* name, std::size_t firstParam,
                         std::size_t numParams, std::size_t firstIn, std::size_t numIn,
                         std::size_t firstOut, std::size_t numOut)
    {
        // Zeroing the node leaves its signal slices empty and its pointers null, which is why
        // Setup can pass null for both signal tables.
        RTHxNode node{};
        node.BLK_ID = id;
        node.BLK_TYPE = type;
        node.BLK_NAME = name;
        node.IDX_BPARAMS = firstParam;
        node.NUM_BPARAMS = numParams;
        node.IDX_INHXCONN = firstIn;
        node.NUM_INHXCONN = numIn;
        node.IDX_OUTHXCONN = firstOut;
        node.NUM_OUTHXCONN = numOut;
        return node;
    }
    void Setup()
    {
        // Peer lookups still read these arrays after set-up, so the tables must stay alive while
        // the engine is asked for destinations.
        hxRTSetup(0, nullptr, static_cast<int>(nodes.size()), nodes.data(), params.data(),
                  inHx.data(), outHx.data(), nullptr, nullptr);
    }
    // Set-up, then the first hit's initial-value pass, as the generated model runs them.
    void Start()
    {
        // The order matters: the blocks are rebuilt from the tables and initialized before the
        // initial-value pass publishes their first outputs.
        Setup();
        hxInitialize();
        char isFirstHit = 1;
        hxIvSetup(1U);
        hxIV(1U, &isFirstHit);
    }
};

// The exported functions work on the engine of this name, so the tests can look inside what the
// exports have built.
HXRTEngine& Engine() { return GetRTEngine("Temp"); }

class Runtime : public ::testing::Test {
protected:
    // The exports share one engine across all tests, so blocks, pending events or a latched
    // failure would otherwise reach the next test.
    void TearDown() override { hxTerminate(); }

    // What a run of the exports answers: hxOutput's result and next time.
    std::pair<int, double> Output(double t)
    {
        // No test expects this value, so seeing it would mean that hxOutput had not written a next
        // time.
        double next = -7.0;
        const int status = hxOutput(t, &next);
        return {status, next};
    }
};

TEST_F(Runtime, AnEmptyCalendarAnswersInfinityAndSuccess)
{
    // Nothing has been set up yet, and the answer is still success with no next event.
    EXPECT_EQ(Output(0.0), (std::pair<int, double>{0, INFINITY}));
    ChainTables tables;
    // The steps of Start are spelled out here so that an input update can come between hxIvSetup
    // and hxIV.
    tables.Setup();
    hxInitialize();
    char isFirstHit = 1;
    hxIvSetup(1U);
    EXPECT_STREQ(hxInputUpdate(kServer, 0), "");  // no reactive input there: nothing happens
    hxIV(1U, &isFirstHit);
    EXPECT_EQ(isFirstHit, 0);  // even without reactive inputs
    EXPECT_EQ(Output(1.0), (std::pair<int, double>{0, INFINITY}));
}

TEST_F(Runtime, SetupFillsThePointersAndConnectsEntityPortsAsTheTablesSay)
{
    ChainTables tables;
    tables.Setup();
    hxInitialize();
    // Set-up writes into the caller's nodes: each pointer is the table's start plus the slice's
    // index, here 11 for the delay.
    EXPECT_EQ(tables.nodes[1].PTR_BPARAMS, tables.params.data() + 11);
    EXPECT_EQ(tables.nodes[2].PTR_INHXCONN, tables.inHx.data() + 2);
    EXPECT_EQ(tables.nodes[0].PTR_INKRCONN, nullptr);

    // The count is asserted first, because the found blocks are dereferenced below.
    ASSERT_EQ(Engine().GetBlocks().size(), 3u);
    HXExecBlock& server = *Engine().FindBlock(kServer);
    HXExecBlock& delay = *Engine().FindBlock(kDelay);
    EXPECT_EQ(server.GetName(), "Server");
    EXPECT_EQ(server.GetHandle(), kServer);
    // The server's input is connected to nothing, its output to the delay's input.
    EXPECT_TRUE(server.GetEntityInport(0)->IsConnected());
    // An open port counts as connected and yet has no peer, so IsConnected alone does not tell
    // whether anything leads to it.
    EXPECT_TRUE(server.GetEntityInport(0)->GetConnectedOutports().empty());
    ASSERT_EQ(server.GetEntityOutport(0)->GetConnectedInports().size(), 1u);
    EXPECT_EQ(server.GetEntityOutport(0)->GetConnectedInports()[0], delay.GetEntityInport(0));
    // A port beyond a block's slice, or a peer no block has, answers none.
    EXPECT_EQ(Engine().GetEntityOutportDestination(&server, 1), PortPeer{});
    // The record is changed after set-up and the lookup sees it, so destinations are read from the
    // caller's table at the time of the call. No block has the handle 99.
    tables.outHx[1] = {99.0, 0};
    EXPECT_EQ(Engine().GetEntityOutportDestination(&delay, 0), PortPeer{});
}

TEST_F(Runtime, TheFirstRegistrationOfAPortStaysAndAnUnregisteredPortHasNoBuffer)
{
    // Both start at 7 so that a published 0 can be told from a buffer nobody wrote to.
    double first = 7.0, second = 7.0;
    // Buffers are registered by handle and port before set-up, when the blocks do not exist yet.
    hxRegisterOutputPort(&first, nullptr, kSink, 0);
    hxRegisterOutputPort(&second, nullptr, kSink, 0);
    ChainTables tables;
    tables.Start();
    EXPECT_EQ(first, 0.0);   // the sink's count, published by the initial-value pass
    EXPECT_EQ(second, 7.0);
    HXExecBlock& delay = *Engine().FindBlock(kDelay);
    EXPECT_EQ(HXExecXRUNContext::GetInstance().GetOutputSignal(&delay, 0), nullptr);
    EXPECT_EQ(Engine().GetOutputBuffer(Engine().FindBlock(kSink), 0), &first);
}

// Entities handed to the rebuilt N-server travel the chain the tables describe; events still
// pending when the run is terminated go before their blocks.
TEST_F(Runtime, EntitiesTravelTheRebuiltChainAndPendingOnesGoAtTerminate)
{
    double arrived = -1.0;
    hxRegisterOutputPort(&arrived, nullptr, kSink, 0);
    ChainTables tables;
    tables.Start();
    HXExecBlock& server = *Engine().FindBlock(kServer);
    // Hands a blank entity straight to the callback of the server's input, which is open and has
    // no upstream block to send one.
    const auto deliver = [&] {
        DesEvent* event = new DesEvent(0.0, 0, nullptr, server.NewBlankEntity());
        server.GetEntityInport(0)->GetReceiveCallback().Invoke(&server, event, 0);
    };
    deliver();
    deliver();
    // Both entities are served at the same time, from 0 to 1, then spend 1 to 2 in the delay. The
    // sink's count therefore goes from 0 to 2 in one step, and afterwards no event is left.
    EXPECT_EQ(Output(0.0), (std::pair<int, double>{0, 1.0}));
    EXPECT_EQ(Output(1.0), (std::pair<int, double>{0, 2.0}));
    EXPECT_EQ(arrived, 0.0);
    EXPECT_EQ(Output(2.0), (std::pair<int, double>{0, INFINITY}));
    EXPECT_EQ(arrived, 2.0);
    // The delivery happens outside hxOutput, so the engine's time is set by hand. Service then
    // ends at 2 + 1 = 3, which is the next time answered at 2.5.
    Engine().SetCurrentTime(2.0);
    deliver();
    EXPECT_EQ(Output(2.5), (std::pair<int, double>{0, 3.0}));
    // This event is left on purpose, so that the terminate call in TearDown meets an entity still
    // in service.
    EXPECT_EQ(Engine().GetNumPendingEvents(), 1u);
}

// A failure inside any export is printed with its identifier and latched: hxOutput then
// answers failure and still writes a next time, until the run is terminated.
TEST_F(Runtime, AFailedSetupIsReportedAndLatchedNotThrown)
{
    struct Case {
        const char* what;
        void (*spoil)(ChainTables&);
        const char* identifier;
    };
    // Each case spoils one entry of otherwise good tables. Text 21 is the sink's first parameter,
    // and the last case claims a signal record although no signal table is passed.
    const Case cases[] = {
        {"a parameter count unlike the type's", [](ChainTables& t) { t.nodes[2].NUM_BPARAMS = 1; },
         "Halvex:XrunParameterMismatch"},
        {"a type the run-time cannot rebuild", [](ChainTables& t) { t.nodes[1].BLK_TYPE = "FIFOQueue"; },
         "Halvex:XrunSetupError"},
        {"an unreadable text", [](ChainTables& t) { t.params[21] = "yes"; },
         "Halvex:BlockParamExtractorError"},
        {"a slice of a missing table", [](ChainTables& t) { t.nodes[0].NUM_INKRCONN = 1; },
         "Halvex:XrunSetupError"},
    };
    for (const Case& c : cases) {
        ChainTables tables;
        c.spoil(tables);
        // Only set-up and initialization are captured, and the message must name hxRTSetup, so the
        // failure is reported by the call in which it arose.
        testing::internal::CaptureStderr();
        tables.Setup();
        hxInitialize();
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find(std::string("hxRTSetup: ") + c.identifier + ": "), std::string::npos)
            << c.what << ": " << printed;
        // The infinity shows that the next time is written even on failure, as the helper's
        // starting value is gone.
        EXPECT_EQ(Output(0.0), (std::pair<int, double>{1, INFINITY})) << c.what;
        hxTerminate();
        // Terminating clears the latch, which also lets the next case start afresh on the same
        // engine.
        EXPECT_EQ(Output(0.0), (std::pair<int, double>{0, INFINITY})) << c.what;
    }
}

TEST(RTEngineRegistry, OneEngineForEachName)
{
    HXRTEngine& a = GetRTEngine("A");
    EXPECT_EQ(&GetRTEngine("A"), &a);
    EXPECT_NE(&GetRTEngine("B"), &a);
    // The registry outlives the test, so the engines made here are released by name.
    ReleaseRTEngine("A");
    ReleaseRTEngine("B");
}

TEST(XrunContext, ParametersReadTheirTextsAndTunableOnesCountRunTimeIndexes)
{
    HXBlockParamDefList definitions(nullptr, 0, "");
    // Adds a definition of the given kind; the edit kind is handled by the default branch.
    const auto add = [&](HXBlockParamKind kind, const char* name, bool tunable) {
        auto* definition = new HXBlockParamDef;
        switch (kind) {
        case kCheckbox: definition->InitCheckbox(name, "", 0, tunable, kParamItemVersion); break;
        case kPopup: definition->InitPopup(name, "", 0, nullptr, tunable, kParamItemVersion); break;
        case kLiteral: definition->InitLiteral(name, "", 0, tunable, kParamItemVersion); break;
        default: definition->InitEdit(name, "", 0, tunable, kParamItemVersion); break;
        }
        definitions.Add(definition);
    };
    add(kCheckbox, "Open", false);
    add(kEdit, "Time", true);
    add(kPopup, "From", false);
    add(kEdit, "Values", true);
    add(kLiteral, "Attribute", true);
    std::unique_ptr<HXBlockParams> params(HXExecXRUNContext::GetInstance().CreateBlockParamsFromStrings(
        &definitions, {"1", "2.5", "1", "{ 1, INF }", "Count"}));
    EXPECT_TRUE(params->GetBool(0));
    EXPECT_EQ(params->GetDouble(1), 2.5);
    EXPECT_EQ(params->GetInt(2), 1);
    // The braces hold two elements, one of them infinite, which gives a width of 2.
    EXPECT_EQ(params->GetDesData(3).GetInfo()->GetWidth(), 2);
    EXPECT_EQ(params->GetString(4), "Count");
    std::vector<int> runTimeIndexes, typeCodes;
    for (int i = 0; i < 5; ++i) {
        runTimeIndexes.push_back(params->GetParam(i)->GetRunTimeIndex());
        typeCodes.push_back(params->GetParam(i)->GetTypeCode());
    }
    // Only tunable parameters draw a number, counted from 0 in definition order. "Open" and "From"
    // are not tunable and get -1, so "Time", "Values" and "Attribute" get 0, 1 and 2.
    EXPECT_EQ(runTimeIndexes, (std::vector<int>{-1, 0, -1, 1, 2}));
    // The code follows the kind, not the position: 0 for a checkbox, 1 for a popup, 2 for both
    // edits and 3 for a literal.
    EXPECT_EQ(typeCodes, (std::vector<int>{0, 2, 1, 2, 3}));
}

}  // namespace
