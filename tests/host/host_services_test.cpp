/*
 * Checks the services the library offers around its host: classifying sample times, gathering
 * errors in a queue, calling installed functions by name, and registering features. The function
 * and feature tests share process-wide tables, so they use names of their own, and functions
 * installed under "toy" are removed after each test. Failures are expected in two forms, as a
 * returned diagnostic from the trapping calls and as an exception from the plain one, with the
 * same identifier in both.
 */
#include <korrin/env/kn_host_functions.h>
#include <korrin/model/kn_sample_time.h>
#include <korrin/env/sv_features.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {
// Arrays are opaque to the host services: stand-ins only need distinct addresses.
int storage[4];
// The result may be compared but never read through, since no real array lies behind it. The index
// must be 0 to 3.
zxArray* array(int i) { return reinterpret_cast<zxArray*>(&storage[i]); }

struct SampleTimeCase {
    double period, offset;
    knSampleTimeKind kind;
};

TEST(SampleTime, KindOfEveryPair)
{
    // A discrete time needs a positive finite period and an offset from 0 up to but not including
    // the period: [2, 1.5] passes, [1, 1] and [1, -0.5] do not. Zero and negative periods are
    // valid only in the special pairs, so [0, 1] is continuous but [0, 0] is invalid.
    const SampleTimeCase cases[] = {
        {0.0, 1.0, knSampleTimeKind::ZOHContinuous}, {-1.0, 0.0, knSampleTimeKind::Inherited},
        {-1.0, -1.0, knSampleTimeKind::Triggered},   {-2.0, 0.0, knSampleTimeKind::Variable},
        {0.5, 0.0, knSampleTimeKind::Discrete},      {2.0, 1.5, knSampleTimeKind::Discrete},
        {0.0, 0.0, knSampleTimeKind::Invalid},       {1.0, 1.0, knSampleTimeKind::Invalid},
        {1.0, -0.5, knSampleTimeKind::Invalid},      {-3.0, 0.0, knSampleTimeKind::Invalid},
        {std::nan(""), 0.0, knSampleTimeKind::Invalid}, {INFINITY, 0.0, knSampleTimeKind::Invalid},
    };
    for (const SampleTimeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.period << ", " << c.offset << "]");
        EXPECT_EQ(knGetTsKind({c.period, c.offset}), c.kind);
        // Classifying never raises, but creating a record from an invalid pair does, so a record
        // that exists has a valid kind.
        if (c.kind == knSampleTimeKind::Invalid)
            EXPECT_THROW(knCreateSampleTime(c.period, c.offset), knsvDiagnosticException);
        else
            EXPECT_EQ(knGetTsKind(*knCreateSampleTime(c.period, c.offset)), c.kind);
    }
}

TEST(SampleTime, PredicatesAndTheSharedZohRecord)
{
    EXPECT_TRUE(knIsZOHContinuousTs(knGetTsZOHContinuous()));
    // This compares pointers: both calls must hand out the same record.
    EXPECT_EQ(knGetTsZOHContinuous(), knGetTsZOHContinuous());
    EXPECT_TRUE(knIsInheritedTs(knCreateSampleTime(-1.0, 0.0)));
    EXPECT_TRUE(knIsTriggeredTs(knCreateSampleTime(-1.0, -1.0)));
    EXPECT_TRUE(knIsVariableTs(knCreateSampleTime(-2.0, 0.0)));
    EXPECT_TRUE(knIsDiscreteTs(knCreateSampleTime(1.0, 0.0)));
    EXPECT_FALSE(knIsTriggeredTs(knGetTsZOHContinuous()));
    // A null record is accepted and is of no kind.
    EXPECT_FALSE(knIsZOHContinuousTs(knSampleTimePtr()));
}

TEST(ErrorQueue, GathersDiagnosticsAndRaisesThemTogether)
{
    knErrorQueue queue;
    knAddErrorToQueue(queue, knsvCreateDiagnosticFromIdAndMsg("A:One", "one"));
    // Null and empty diagnostics add nothing, so four calls leave two items.
    knAddErrorToQueue(queue, nullptr);
    knAddErrorToQueue(queue, std::make_shared<knsvDiagnostic>());
    knAddErrorToQueue(queue, knsvCreateDiagnosticFromIdAndMsg("A:Two", "two"));
    ASSERT_FALSE(queue.empty());
    try {
        // Caught by its base type, the exception carries the whole queue in order, and its
        // identifier is that of the first item. The derived type is still there for handlers that
        // want the queue itself.
        throw KRSVErrorException(queue);
    } catch (const knsvDiagnosticException& e) {
        ASSERT_EQ(e.diagnostic().items.size(), 2u);
        EXPECT_EQ(e.identifier(), "A:One");
        EXPECT_EQ(e.diagnostic().items[1].identifier, "A:Two");
        EXPECT_EQ(dynamic_cast<const KRSVErrorException&>(e).errorQueue().items().size(), 2u);
    }
}

class HostFunctionTest : public ::testing::Test {
protected:
    // Runs after each test body, so a function that captured the body's locals by reference does
    // not stay installed once they are gone.
    ~HostFunctionTest() override { knsvRemoveFunction("toy"); }
};

TEST_F(HostFunctionTest, InstalledFunctionGetsArgumentsAndGivesResults)
{
    knsvInstallFunction("toy", [](int nout, zxArray* out[], int nin, zxArray* in[]) {
        ASSERT_EQ(nin, 2);
        ASSERT_EQ(nout, 1);
        EXPECT_EQ(in[0], array(0));
        EXPECT_EQ(in[1], array(1));
        out[0] = array(2);
    });
    zxArray* in[] = {array(0), array(1)};
    // Starts with a different address than the function writes, so the check below proves that the
    // result was stored.
    zxArray* out[1] = {array(3)};
    knsvFEVAL(1, out, 2, in, "toy");
    EXPECT_EQ(out[0], array(2));
    out[0] = nullptr;
    EXPECT_EQ(knsvGetNumItemsInDiagnostic(knsvFEVAL_NoThrow(1, out, 2, in, "toy")), 0);
    EXPECT_EQ(knsvGetNumItemsInDiagnostic(inCallFcnWithTrap(1, out, 2, in, "toy")), 0);
    EXPECT_EQ(out[0], array(2));
}

struct FailureCase {
    const char* name;
    knsvHostFunction function;  // installed as "toy"; empty: nothing installed
    const char* called;
    int numOutputs;
    const char* identifier;
};

TEST_F(HostFunctionTest, FailuresComeBackAsDiagnostics)
{
    const FailureCase cases[] = {
        {"unknown name", {}, "no_such_function", 0, "Korrin:UndefinedFunction"},
        {"null name", {}, nullptr, 0, "Korrin:UndefinedFunction"},
        {"function raises a diagnostic",
         [](int, zxArray*[], int, zxArray*[]) {
             knsvThrowIExceptionFromDiagnostic(knsvCreateDiagnosticFromIdAndMsg("Toy:Failed", "failed"), nullptr);
         },
         "toy", 0, "Toy:Failed"},
        {"function raises something else", [](int, zxArray*[], int, zxArray*[]) { throw std::runtime_error("x"); },
         "toy", 0, "Korrin:HostFunctionError"},
        {"function leaves a result unset", [](int, zxArray* out[], int, zxArray*[]) { out[0] = array(0); }, "toy", 2,
         "Korrin:MissingOutput"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        knsvRemoveFunction("toy");
        if (c.function)
            knsvInstallFunction("toy", c.function);
        // The slots hold old non-null values on purpose. In the last case the function fills only
        // the first of two, and the second is reported as missing only if the call clears the
        // slots beforehand.
        zxArray* out[2] = {array(3), array(3)};
        const knsvDiagnosticPtr d = knsvFEVAL_NoThrow(c.numOutputs, out, 0, nullptr, c.called);
        ASSERT_EQ(knsvGetNumItemsInDiagnostic(d), 1);
        EXPECT_EQ(d->items[0].identifier, c.identifier);
        // All three ways of calling are tried on each case, so they must agree on the identifier.
        EXPECT_EQ(inCallFcnWithTrap(c.numOutputs, out, 0, nullptr, c.called)->items[0].identifier, c.identifier);
        try {
            knsvFEVAL(c.numOutputs, out, 0, nullptr, c.called);
            ADD_FAILURE() << "knsvFEVAL did not raise";
        } catch (const knsvDiagnosticException& e) {
            EXPECT_EQ(e.identifier(), c.identifier);
        }
    }
}

TEST_F(HostFunctionTest, BadArgumentCountsAreRejectedBeforeTheCall)
{
    bool called = false;
    knsvInstallFunction("toy", [&](int, zxArray*[], int, zxArray*[]) { called = true; });
    EXPECT_EQ(knsvFEVAL_NoThrow(-1, nullptr, 0, nullptr, "toy")->items[0].identifier, "Korrin:InvalidArguments");
    // One input is announced but the array of inputs is null, which must be caught before the
    // function could read it.
    EXPECT_EQ(knsvFEVAL_NoThrow(0, nullptr, 1, nullptr, "toy")->items[0].identifier, "Korrin:InvalidArguments");
    EXPECT_FALSE(called);
}

TEST(FeatureService, RegisteredFeatureIsFoundAndItsCommandCallableByName)
{
    int calls = 0;
    int data = 0;
    // The command captures locals by reference, so it must not stay callable after this test; the
    // second registration below takes it away.
    svRegisterFeature("toy_feature", 0, &data, [&](int nout, zxArray* out[], int nin, zxArray*[]) {
        ++calls;
        EXPECT_EQ(nin, 1);
        // With no results asked for, out may have no slot to write.
        if (nout > 0)
            out[0] = array(0);
    });
    const svFeatureEntry* entry = svFindFeatureEntry("toy_feature");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, "toy_feature");
    EXPECT_EQ(entry->data, &data);
    EXPECT_FALSE(svIsFeatureEnabled("toy_feature"));

    zxArray* in[] = {array(1)};
    zxArray* out[1];
    knsvFEVAL(1, out, 1, in, "toy_feature");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(out[0], array(0));

    // Registering again with an empty function changes the value to enabled and withdraws the
    // command from the host functions. The entry keeps its address, so pointers obtained earlier
    // stay usable.
    svRegisterFeature("toy_feature", 1, nullptr, {});
    EXPECT_EQ(svFindFeatureEntry("toy_feature"), entry);  // replaced in place
    EXPECT_TRUE(svIsFeatureEnabled("toy_feature"));
    EXPECT_FALSE(knsvIsFunctionInstalled("toy_feature"));
}

TEST(FeatureService, UnknownOrBadNamesFailClearly)
{
    EXPECT_EQ(svFindFeatureEntry("no_such_feature"), nullptr);
    // Looking up a null name simply finds nothing, while registering a null or empty one raises.
    EXPECT_EQ(svFindFeatureEntry(nullptr), nullptr);
    EXPECT_FALSE(svIsFeatureEnabled("no_such_feature"));
    EXPECT_THROW(svRegisterFeature("", 0, nullptr, {}), knsvDiagnosticException);
    EXPECT_THROW(svRegisterFeature(nullptr, 0, nullptr, {}), knsvDiagnosticException);
}
}  // namespace
