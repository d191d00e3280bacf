// Registration: the block table, the domain record, the managers and the feature switches.
#include "domain_models.h"

#include "framework/ZxArrayList.h"

#include "framework/BlockTable.h"
#include "framework/DomainRegistration.h"
#include "framework/FeatureSwitches.h"
#include "framework/HXCompDomainMgr.h"
#include "framework/HXDomainMgr.h"
#include "framework/HXExecDomainMgr.h"
#include "framework/HXSubgraphBlock.h"

#include <korrin/block/kr_block.h>
#include <korrin/model/kr_domain_info.h>
#include <korrin/model/kr_domain_mgr.h>
#include <korrin/env/sv_features.h>
#include <korrin/env/zx.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {
// Registration order of every block type the library may hold.
const std::vector<std::string> kRegistrationOrder = {
    "EntitySink", "EvtEntGen", "InfiniteServer", "NServer", "FIFOQueue", "SetAttribute",
    "GetAttribute", "HXSubgraph", "HXPropMediator", "HX2KRGateway", "KR2HXGateway",
    "HX2KRFcnCallGateway", "KR2HXFcnCallGateway", "SignalLatch", "SignalScope",
    "EntityFcnCall", "EventFilter", "InitialValue", "ReleaseGate", "EnabledGate",
    "RandomNumberGen", "SequenceGen", "TimeBasedEntityGen", "TesterVarNumPorts",
    "TesterEvtEntGen", "TesterEntitySink", "TesterGetAttribute", "TesterSetAttribute",
    "TesterSequenceGen", "TesterNServer", "TesterRandomNumberGen", "TesterFIFOQueue"};

// Collects the entries up to and including the one with a null type name, so callers can check the
// end entry as well. That null name is the only stop: the table must have it, or the walk would
// run past the end.
std::vector<const knBlockTableEntry*> EntriesOf(const knBlockTableEntry* table)
{
    std::vector<const knBlockTableEntry*> entries;
    for (; table->typeName != nullptr; ++table)
        entries.push_back(table);
    entries.push_back(table);
    return entries;
}

TEST(Registration, TheTableHoldsTheBlockTypesInRegistrationOrderThenAZeroEntry)
{
    const auto entries = EntriesOf(RegisterBlocks(knGetBlockContext()));
    ASSERT_GE(entries.size(), 5u);  // the subgraph block, mediator, two gateways, the end
    std::size_t lastPlace = 0;
    // Leaves out the end entry, which has no prototype and is checked after the loop.
    for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
        const knBlockTableEntry& entry = *entries[i];
        EXPECT_EQ(entry.code, 140);
        ASSERT_NE(entry.prototype, nullptr);
        EXPECT_EQ(entry.prototype->getTypeName(), entry.typeName);
        EXPECT_EQ(entry.prototype->getBlockTypeCode(), 140);
        const auto place = std::find(kRegistrationOrder.begin(), kRegistrationOrder.end(),
                                     std::string(entry.typeName));
        ASSERT_NE(place, kRegistrationOrder.end()) << entry.typeName;
        // Places count from 1, so that lastPlace 0 means "none yet" and even EntitySink, at place
        // 1, passes the strict comparison. Gaps are allowed, as the table may lack some types, but
        // a repeated type fails because its place is not greater than the last.
        const std::size_t at = static_cast<std::size_t>(place - kRegistrationOrder.begin()) + 1;
        EXPECT_GT(at, lastPlace) << entry.typeName << " is out of order";
        lastPlace = at;
    }
    const knBlockTableEntry& end = *entries.back();
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(end.prototype, nullptr);
    for (const char* type : {"HXSubgraph", "HXPropMediator", "HX2KRGateway", "KR2HXGateway"})
        EXPECT_NE(LibraryPrototypes().find(type), nullptr) << type;
}

TEST(Registration, ASecondCallBuildsNothingButRegistersTheManagersAgain)
{
    knBlockTableEntry* first = RegisterBlocks(knGetBlockContext());
    const auto firstEntries = EntriesOf(first);
    const DACompDomainMgr* firstCompMgr =
        DomainMgrPrototypeRegistry::get().findCompMgr(kHalvexDomainName);
    const svFeatureEntry* feature = svFindFeatureEntry(kInternalFeatureCommandName);
    // Counted after the first call, so that any prototype built by the second one would show as a
    // difference.
    const std::size_t blocks = KRRootBlock::getNumAllocatedBlocks();

    knBlockTableEntry* second = RegisterBlocks(knGetBlockContext());
    EXPECT_EQ(second, first);
    const auto secondEntries = EntriesOf(second);
    ASSERT_EQ(secondEntries.size(), firstEntries.size());
    for (std::size_t i = 0; i < firstEntries.size(); ++i)
        EXPECT_EQ(secondEntries[i]->prototype, firstEntries[i]->prototype);
    EXPECT_EQ(KRRootBlock::getNumAllocatedBlocks(), blocks);
    const DomainMgrPrototypeRegistry& registry = DomainMgrPrototypeRegistry::get();
    // Only the addresses are compared: the second call put a new manager in the place of the
    // first. The feature entry checked at the end is kept, not replaced.
    EXPECT_NE(registry.findCompMgr(kHalvexDomainName), firstCompMgr);
    EXPECT_NE(dynamic_cast<const HXDomainMgr*>(registry.findMgr(kHalvexDomainName)), nullptr);
    EXPECT_NE(dynamic_cast<const HXCompDomainMgr*>(registry.findCompMgr(kHalvexDomainName)), nullptr);
    EXPECT_NE(dynamic_cast<const HXExecDomainMgr*>(registry.findExecMgr(kHalvexDomainName)), nullptr);
    EXPECT_EQ(svFindFeatureEntry(kInternalFeatureCommandName), feature);
}

KRBlock* BuildSubgraphBlock(KRBlockContext* context)
{
    return HXSubgraphBlock::CreatePrototype(context);
}

// A builder can fail by returning null as well as by raising, and the two are reported
// differently.
KRBlock* BuildNothing(KRBlockContext*)
{
    return nullptr;
}

KRBlock* BuildAndRaise(KRBlockContext*)
{
    // This call throws, so control does not reach the end of the function and no return is needed.
    knsvThrowIExceptionFromDiagnostic(knsvCreateDiagnosticFromIdAndMsg("Test:BuilderFailed", "no"),
                                      nullptr);
}

TEST(Registration, ABuilderThatFailsTakesTheWholeTableWithIt)
{
    struct Case {
        BlockPrototypeBuilder second;
        const char* identifier;
    };
    // An error raised by a builder comes through with its own identifier, while a null result is
    // reported as HalvexDDv2:BlockError.
    for (const Case& c : {Case{&BuildAndRaise, "Test:BuilderFailed"},
                          Case{&BuildNothing, "HalvexDDv2:BlockError"}}) {
        const std::size_t blocks = KRRootBlock::getNumAllocatedBlocks();
        // The first row succeeds on purpose: its prototype already exists when the second row
        // fails, and the unchanged block count below shows that it was released.
        const std::vector<BlockTableRow> rows = {{"HXSubgraph", &BuildSubgraphBlock},
                                                 {"Broken", c.second}};
        const knsvDiagnosticItem item =
            RaisedItem([&rows] { BuildBlockTable(rows, knGetBlockContext()); });
        EXPECT_EQ(item.identifier, c.identifier);
        EXPECT_EQ(KRRootBlock::getNumAllocatedBlocks(), blocks);
    }
}

TEST(Registration, BuildersThatSucceedGiveOneEntryEachAndTheEnd)
{
    const std::vector<BlockTableRow> rows = {{"HXSubgraph", &BuildSubgraphBlock},
                                             {"HXSubgraph", &BuildSubgraphBlock}};
    const std::vector<knBlockTableEntry> table = BuildBlockTable(rows, knGetBlockContext());
    ASSERT_EQ(table.size(), 3u);
    // The builder runs once for each row, so a type listed twice gets two separate prototypes.
    EXPECT_NE(table[0].prototype, table[1].prototype);
    EXPECT_EQ(table[2].typeName, nullptr);
    // After a successful build the prototypes belong to the caller; the vector of entries does not
    // delete them.
    delete table[0].prototype;
    delete table[1].prototype;
}

TEST(Registration, TheDomainRecordHasBothPortTypesEachCompatibleWithTheOther)
{
    // Called for its effect, not its result: the library has to be registered before its domain
    // record can be found.
    LibraryPrototypes();
    const DomainInfo* info = knFindDomainInfo(kHalvexDomainName);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getVersion(), "1");
    EXPECT_EQ(info->getIconLoader(), "des_iconLoad");
    EXPECT_EQ(info->getFlag(), 0);
    for (const char* type : {"HXPortIn", "HXPortOut"}) {
        const DomainPortType* port = info->findPortType(type);
        ASSERT_NE(port, nullptr) << type;
        EXPECT_EQ(port->getProperty(0), 0);
        EXPECT_EQ(port->getProperty(1), 4);
        ASSERT_NE(port->getImage(), nullptr);
    }
    EXPECT_EQ(info->findPortType("HXPortIn")->getImage()->getFileName(), "des_portIn.jpg");
    // Compatibility is asked in both directions, once by full names and once on the port types
    // themselves, since one direction does not prove the other.
    EXPECT_TRUE(knArePortTypesCompatible("HalvexDDv2.HXPortIn", "HalvexDDv2.HXPortOut"));
    EXPECT_TRUE(info->findPortType("HXPortOut")->isCompatibleWith(*info->findPortType("HXPortIn")));
}

TEST(Registration, ARefusedStepOfTheDomainRecordIsAFailure)
{
    // This record already has an HXPortOut, so the attempt to add that port type is refused. The
    // other failing case is a null record.
    DomainInfo taken(kHalvexDomainName);
    taken.addPortType("HXPortOut");
    // The cast gives the null pointer a type, without which the braced list would have no common
    // element type.
    for (DomainInfo* info : {static_cast<DomainInfo*>(nullptr), &taken}) {
        const knsvDiagnosticPtr result = FillDomainInfo(info);
        ASSERT_NE(result, nullptr);
        EXPECT_GT(knsvGetNumItemsInDiagnostic(result), 0);
    }
    DomainInfo fresh(kHalvexDomainName);
    const knsvDiagnosticPtr result = FillDomainInfo(&fresh);
    // Success may come as no diagnostic at all or as one without items, so both are accepted.
    EXPECT_TRUE(result == nullptr || knsvGetNumItemsInDiagnostic(result) == 0);
}

// Calls a feature command by name, as the host environment does.
class FeatureCommand : public ::testing::Test {
protected:
    void SetUp() override { LibraryPrototypes(); }
    // The switches are global and outlive a test, so both are put back here: the config set check
    // on, the internal feature off.
    void TearDown() override
    {
        SetConfigSetCheckFlag(true);
        SetInternalFeatureFlag(false);
    }

    // The result, or NaN when none was given back.
    double Call(const char* name, std::vector<zxArray*> arguments, int numResults = 1)
    {
        // The arguments are handed over before the call, so they are released even when the
        // command raises. They belong to this function from then on, and a caller can use each
        // array for one call only.
        ZxArrayList held;
        for (zxArray* argument : arguments)
            held.AddArray(argument);
        // Two slots, because one of the refused cases asks for two results; a slot that was not
        // filled stays null.
        zxArray* results[2] = {nullptr, nullptr};
        knsvFEVAL(numResults, results, static_cast<int>(arguments.size()), arguments.data(), name);
        held.AddArrays(2, results);
        return results[0] != nullptr ? zxGetScalar(results[0]) : std::nan("");
    }
};

TEST_F(FeatureCommand, SetsClearsOrReadsItsSwitchFromTheTruncatedArgument)
{
    struct Case {
        double argument;
        bool before;
        bool after;
    };
    // The argument 0 clears the switch, 1 sets it and 2 only reads it. Fractions are cut towards
    // zero first: 1.5 acts as 1, -0.5 as 0 and 2.9 as 2.
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{2, true, true},
                          Case{2, false, false}, Case{1.5, false, true}, Case{-0.5, true, false},
                          Case{2.9, true, true}}) {
        SetConfigSetCheckFlag(c.before);
        const double result =
            Call(kConfigSetCheckFeatureCommandName, {zxCreateDoubleScalar(c.argument)});
        EXPECT_EQ(GetConfigSetCheckFlag(), c.after) << c.argument;
        // The result is the state after the call, so a call that sets the switch reports the new
        // state and not the old one.
        EXPECT_EQ(result, c.after ? 1.0 : 0.0) << c.argument;
    }
    SetInternalFeatureFlag(false);
    EXPECT_EQ(Call(kInternalFeatureCommandName, {zxCreateDoubleScalar(1)}), 1.0);
    EXPECT_TRUE(GetInternalFeatureFlag());
    // The last case above left this switch on, and the command for the other switch must not touch
    // it.
    EXPECT_TRUE(GetConfigSetCheckFlag());
}

TEST_F(FeatureCommand, RefusesEveryOtherCallAndLeavesTheSwitchAlone)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::vector<zxArray*> arguments;
        int numResults;
    };
    // NaN, the infinities and 1e300 have no int value, so they must be refused before any
    // conversion. The value -1 is the near neighbour of -0.5, which is accepted because it is cut
    // to 0.
    const Case cases[] = {
        {"3", {zxCreateDoubleScalar(3)}, 1},
        {"-1", {zxCreateDoubleScalar(-1)}, 1},
        {"NaN", {zxCreateDoubleScalar(std::nan(""))}, 1},
        {"Inf", {zxCreateDoubleScalar(inf)}, 1},
        {"-Inf", {zxCreateDoubleScalar(-inf)}, 1},
        {"huge", {zxCreateDoubleScalar(1e300)}, 1},
        {"empty", {zxCreateDoubleMatrix_730(0, 0, zxREAL)}, 1},
        {"two elements", {zxCreateDoubleMatrix_730(1, 2, zxREAL)}, 1},
        {"text", {zxCreateString("1")}, 1},
        {"two arguments", {zxCreateDoubleScalar(1), zxCreateDoubleScalar(1)}, 1},
        {"no argument", {}, 1},
        {"two results", {zxCreateDoubleScalar(1)}, 2},
    };
    for (const Case& c : cases) {
        SetInternalFeatureFlag(false);
        const knsvDiagnosticItem item = RaisedItem(
            [&] { Call(kInternalFeatureCommandName, c.arguments, c.numResults); });
        EXPECT_EQ(item.identifier, "DES_GenericInternalErr") << c.what;
        // The message has the same length whatever was wrong with the call, so it does not depend
        // on the arguments.
        EXPECT_EQ(item.message.size(), 280u) << c.what;
        EXPECT_EQ(item.message.rfind("Invalid arguments passed to", 0), 0u) << c.what;
        // The cases with two arguments and with two results carry a valid 1, so a command that
        // acted before it had checked the whole call would have set the switch.
        EXPECT_FALSE(GetInternalFeatureFlag()) << c.what;
    }
}

TEST_F(FeatureCommand, WritesNoResultWhenNoneIsAsked)
{
    zxArray* argument = zxCreateDoubleScalar(1);
    zxArray* untouched = zxCreateDoubleScalar(42);
    zxArray* results[1] = {untouched};
    // Called directly and not by name, with no results asked for: the switch is still set, but the
    // slot must keep the array that was put there as a marker.
    ConfigSetCheckFeatureCommand(0, results, 1, &argument);
    EXPECT_EQ(results[0], untouched);
    EXPECT_TRUE(GetConfigSetCheckFlag());
    // Nothing holds these arrays as Call would, so the test releases both itself.
    zxDestroyArray(argument);
    zxDestroyArray(untouched);
}
}  // namespace
