// Every parameter check of the library's blocks, failures and passes, as the host evaluates
// a placed block's dialog.
#include "library_models.h"

#include "framework/HXBlockParams.h"

#include <gtest/gtest.h>

#include <string>

using namespace blocktest;

namespace {

// The expected outcome of one dialog evaluation. The texts are set in the order given, on a block
// that otherwise keeps its defaults, so an empty list tests the defaults themselves. The empty
// refusal works as "passes" because RaisedItem returns an empty string when nothing is raised.
struct CheckCase {
    DialogTexts texts;     // changes to the defaults
    std::string refusal;   // "identifier: message"; "" when the check passes
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of CheckCase; without it a failing case would be shown as raw bytes. A case with Minimum 3 and
// Maximum 2 prints as "Minimum=3 Maximum=2 ", and the defaults case prints nothing.
void PrintTo(const CheckCase& c, std::ostream* os)
{
    for (const auto& [name, text] : c.texts)
        *os << name << "=" << text << " ";
}

// The parameter pairs the block type's name with one case, so a single test body serves the suites
// of all block types below. GoogleTest numbers the cases by position under each suite's prefix;
// inserting one in the middle renumbers those after it.
class ParamCheckTest : public testing::TestWithParam<std::pair<const char*, CheckCase>> {};

// The comparison is on the whole string, so a case fails when the block accepts a bad value,
// refuses a good one, or refuses with another check's message. Rewording a message in a block
// therefore means changing the constant here too.
TEST_P(ParamCheckTest, RefusesExactlyWhatItShould)
{
    const auto& [type, check] = GetParam();
    // Each case gets a block in a model of its own, so no parameter set or dialog text carries
    // over from one case to the next.
    PlacedBlock placed(type, check.texts);
    // Evaluate goes on to apply the values once the check has passed, so an empty result also
    // shows that applying them raised nothing. Only the first diagnostic item is compared, which
    // is what lets cases with two bad values pin down the order of the checks.
    EXPECT_EQ(placed.Evaluate(), check.refusal);
}

// Puts the type name in front of each case, so that a suite names its block once instead of on
// every row. Only the pointer is stored, so the name must outlive the tests, as a string literal
// does.
std::vector<std::pair<const char*, CheckCase>> Cases(const char* type,
                                                     std::vector<CheckCase> cases)
{
    std::vector<std::pair<const char*, CheckCase>> tagged;
    // The loop variable is a non-const reference into the by-value parameter; that is what allows
    // the move below to take the texts instead of copying them.
    for (CheckCase& c : cases)
        tagged.emplace_back(type, std::move(c));
    return tagged;
}

// Ends in the same ": " that RaisedItem puts between identifier and message, so a message can be
// appended directly. Namespace-scope strings are initialised from top to bottom within a file, so
// this one must stay above the constants built from it, including the gates' refusal further down.
const std::string kGen = "Halvex:DES_MASK_Numeric: ";
const std::string kPriority = kGen + "Invalid event priority";
const std::string kPeriod = kGen + "Period must be a scalar real positive value.";
const std::string kSeed = kGen + "Initial seed must be a scalar integer value.";
const std::string kUniform = "Uniform";
const std::string kExponential = "Exponential";

// Two kinds of check are told apart here. Form (scalar, real, not NaN) is checked even for values
// the chosen distribution ignores: a Mean of NaN is refused under the default settings. Range is
// checked only when the value is used: a Mean of 0 passes by default but is refused for
// Exponential. For the seed, 2147483647 passes and 2147483648 gets a message of its own, while -1
// and 1.5 share the integer message.
INSTANTIATE_TEST_SUITE_P(
    TimeBasedEntityGen, ParamCheckTest,
    testing::ValuesIn(Cases(
        "TimeBasedEntityGen",
        {
            {{}, ""},
            {{{"PriorityEntityGeneration", "1"}}, ""},
            {{{"PriorityEntityGeneration", "2147483647"}}, ""},
            {{{"PriorityEntityGeneration", "0"}}, kPriority},
            {{{"PriorityEntityGeneration", "-3"}}, kPriority},
            {{{"PriorityEntityGeneration", "2.5"}}, kPriority},
            {{{"PriorityEntityGeneration", "NaN"}}, kPriority},
            {{{"PriorityEntityGeneration", "Inf"}}, kPriority},
            {{{"PriorityEntityGeneration", "[1 2]"}}, kPriority},
            {{{"PriorityEntityGeneration", "[]"}}, kPriority},
            {{{"PriorityEntityGeneration", "1+2i"}}, kPriority},
            {{{"PriorityEntityGeneration", "2147483648"}}, kPriority},  // beyond 32 bits
            {{{"PriorityEntityGeneration", "0"}, {"Period", "0"}}, kPriority},  // first check first
            {{{"Period", "0.25"}}, ""},
            {{{"Period", "Inf"}}, ""},
            {{{"Period", "0"}}, kPeriod},
            {{{"Period", "-1"}}, kPeriod},
            {{{"Period", "NaN"}}, kPeriod},
            {{{"Period", "[]"}}, kPeriod},
            {{{"Period", "[1 2]"}}, kPeriod},
            {{{"Period", "1i"}}, kPeriod},
            {{{"InitialSeed", "0"}}, ""},
            {{{"InitialSeed", "2147483647"}}, ""},
            {{{"InitialSeed", "-1"}}, kSeed},
            {{{"InitialSeed", "1.5"}}, kSeed},
            {{{"InitialSeed", "Inf"}}, kSeed},
            {{{"InitialSeed", "NaN"}}, kSeed},
            {{{"InitialSeed", "[1 2]"}}, kSeed},
            {{{"InitialSeed", "2147483648"}}, kGen + "Initial seed must be less than 2147483648."},
            {{{"InitialSeed", "1e12"}}, kGen + "Initial seed must be less than 2147483648."},
            {{{"Minimum", "-5"}}, ""},
            {{{"Minimum", "[1 2]"}}, kGen + "Minimum must be a scalar real value."},
            {{{"Minimum", "NaN"}}, kGen + "Minimum must be a scalar real value."},
            {{{"Maximum", "1i"}}, kGen + "Maximum must be a scalar real value."},
            {{{"Maximum", "[]"}}, kGen + "Maximum must be a scalar real value."},
            {{{"Mean", "NaN"}}, kGen + "Mean must be a scalar real value."},
            {{{"Mean", "'a'"}}, kGen + "Mean must be a scalar real value."},
            // The uniform range, only when the dialog uses it.
            {{{"Distribution", kUniform}, {"Minimum", "2"}, {"Maximum", "3"}}, ""},
            {{{"Distribution", kUniform}, {"Minimum", "3"}, {"Maximum", "3"}}, ""},
            {{{"Distribution", kUniform}, {"Minimum", "3"}, {"Maximum", "2"}},
             kGen + "Minimum must be less than or equal to maximum for uniform distribution."},
            {{{"Minimum", "3"}, {"Maximum", "2"}}, ""},
            {{{"GenerateEntitiesUpon", "Intergeneration time from port t"},
              {"Distribution", kUniform}, {"Minimum", "3"}, {"Maximum", "2"}},
             ""},
            // Ranges that draw 0 for ever or only values below 0.
            {{{"Distribution", kUniform}, {"Minimum", "0"}, {"Maximum", "0"}},
             kGen + "Maximum must be greater than 0 for uniform distribution."},
            {{{"Distribution", kUniform}, {"Minimum", "-2"}, {"Maximum", "-1"}},
             kGen + "Maximum must be greater than 0 for uniform distribution."},
            {{{"Distribution", kExponential}, {"Mean", "0.5"}}, ""},
            {{{"Distribution", kExponential}, {"Mean", "0"}},
             kGen + "Mean must be greater than 0 for exponential distribution."},
            {{{"Distribution", kExponential}, {"Mean", "-1"}},
             kGen + "Mean must be greater than 0 for exponential distribution."},
            {{{"Mean", "0"}}, ""},  // the constant period is used
        })));

// One message covers every refusal of this parameter, so it also answers values that lie inside
// the stated range but are not whole, such as 2.5.
const std::string kCapacity = "Halvex:QueueBlockError: Capacity should be between 1 and Inf";

// Infinity is the one accepted value that is not a finite whole number; -Inf is refused, so a
// check that only asked "is it infinite?" would fail here.
INSTANTIATE_TEST_SUITE_P(FIFOQueue, ParamCheckTest,
                         testing::ValuesIn(Cases("FIFOQueue", {
                                                                  {{}, ""},
                                                                  {{{"Capacity", "1"}}, ""},
                                                                  {{{"Capacity", "Inf"}}, ""},
                                                                  {{{"Capacity", "0"}}, kCapacity},
                                                                  {{{"Capacity", "2.5"}}, kCapacity},
                                                                  {{{"Capacity", "-Inf"}}, kCapacity},
                                                                  {{{"Capacity", "NaN"}}, kCapacity},
                                                                  {{{"Capacity", "[]"}}, kCapacity},
                                                                  {{{"Capacity", "[1 2]"}}, kCapacity},
                                                                  {{{"Capacity", "1+1i"}}, kCapacity},
                                                              })));

// The two messages differ so that the case with both values bad can show which check came first.
const std::string kIsPriority = "HalvexDDv2:BlockError: Error in event priority";
const std::string kIsService = "HalvexDDv2:BlockError: Error in service time";

// Zero and infinite service times are valid; negative ones and NaN are not. The last case sets
// EventPriority 0 together with ServiceTime -1 and expects the priority message, so this block
// checks the priority first, the reverse of NServer.
INSTANTIATE_TEST_SUITE_P(
    InfiniteServer, ParamCheckTest,
    testing::ValuesIn(Cases("InfiniteServer",
                            {
                                {{}, ""},
                                {{{"ServiceTime", "0"}}, ""},
                                {{{"ServiceTime", "Inf"}}, ""},
                                {{{"ServiceTime", "-1"}}, kIsService},
                                {{{"ServiceTime", "NaN"}}, kIsService},
                                {{{"ServiceTime", "[]"}}, kIsService},
                                {{{"ServiceTime", "[1 2]"}}, kIsService},
                                {{{"ServiceTime", "2i"}}, kIsService},
                                {{{"EventPriority", "1"}}, ""},
                                {{{"EventPriority", "0"}}, kIsPriority},
                                {{{"EventPriority", "1.5"}}, kIsPriority},
                                {{{"EventPriority", "NaN"}}, kIsPriority},
                                {{{"EventPriority", "2147483648"}}, kIsPriority},
                                {{{"EventPriority", "0"}, {"ServiceTime", "-1"}}, kIsPriority},
                            })));

// The identifier is part of the compared text, so these strings must change together with the one
// the block raises.
const std::string kServers = "TEMP_ERR_ID: Number of servers should be between 1 and Inf";
const std::string kNsService = "TEMP_ERR_ID: Error in service time";
const std::string kNsPriority = "TEMP_ERR_ID: Error in event priority";

// The last two cases fix the order of the checks: number of servers, then service time, then event
// priority. With 0 servers and a service time of -1 the servers message is expected; with service
// time -1 and priority 0, the service time message.
INSTANTIATE_TEST_SUITE_P(
    NServer, ParamCheckTest,
    testing::ValuesIn(Cases("NServer", {
                                           {{}, ""},
                                           {{{"NumberOfServers", "1"}}, ""},
                                           {{{"NumberOfServers", "Inf"}}, ""},
                                           {{{"NumberOfServers", "0"}}, kServers},
                                           {{{"NumberOfServers", "1.5"}}, kServers},
                                           {{{"NumberOfServers", "NaN"}}, kServers},
                                           {{{"NumberOfServers", "[]"}}, kServers},
                                           {{{"ServiceTime", "0"}}, ""},
                                           {{{"ServiceTime", "-0.5"}}, kNsService},
                                           {{{"ServiceTime", "[]"}}, kNsService},
                                           {{{"EventPriority", "0"}}, kNsPriority},
                                           {{{"EventPriority", "2147483648"}}, kNsPriority},
                                           {{{"NumberOfServers", "0"}, {"ServiceTime", "-1"}}, kServers},
                                           {{{"ServiceTime", "-1"}, {"EventPriority", "0"}}, kNsService},
                                       })));

// No refusal is expected for this block; the cases show that its dialog evaluates and applies
// without a diagnostic in the default state and with the path closed.
INSTANTIATE_TEST_SUITE_P(EntitySink, ParamCheckTest,
                         testing::ValuesIn(Cases("EntitySink", {
                                                                   {{}, ""},
                                                                   {{{"PathOpen", "off"}}, ""},
                                                               })));

// Shared by the suites below whose blocks raise this identifier; as with the generator's prefix,
// the trailing ": " lets a message follow directly.
const std::string kBlockError = "HalvexDDv2:BlockError: ";

// The same priority rule under each block's identifier and message.
std::vector<CheckCase> PriorityCases(const std::string& name, const std::string& refusal)
{
    // Two accepted values, the ends of the range 1 to 2147483647, and nine refused ones. Only the
    // named parameter is set, so the block's other defaults must pass their own checks, or the
    // accepted cases would fail for an unrelated reason.
    return {
        {{{name, "1"}}, ""},
        {{{name, "2147483647"}}, ""},
        {{{name, "0"}}, refusal},
        {{{name, "-1"}}, refusal},
        {{{name, "2.5"}}, refusal},
        {{{name, "NaN"}}, refusal},
        {{{name, "Inf"}}, refusal},
        {{{name, "[]"}}, refusal},
        {{{name, "[1 2]"}}, refusal},
        {{{name, "3i"}}, refusal},
        {{{name, "2147483648"}}, refusal},  // beyond 32 bits
    };
}

// Appends the cases special to one block to a shared list. The first list is taken by value, so it
// can be extended and returned without touching the caller's; calls nest when a block has two
// priorities, as for the latch.
std::vector<CheckCase> Joined(std::vector<CheckCase> first, const std::vector<CheckCase>& more)
{
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

INSTANTIATE_TEST_SUITE_P(
    EvtEntGen, ParamCheckTest,
    testing::ValuesIn(Cases(
        "EvtEntGen",
        Joined(PriorityCases("EventPriority", kBlockError + "Error in event priority"),
               {{{}, ""},
                // Checked whatever the priority switch says.
                {{{"SpecifyEventPriority", "off"}, {"EventPriority", "0"}},
                 kBlockError + "Error in event priority"}}))));

// The gates raise the generator's identifier but word the message differently, so the generator's
// priority constant cannot be reused for them.
const std::string kGateRefusal = kGen + "Error in event priority";

// The event priority is checked even when the switch beside it is off: a stale 0 in the dialog
// still stops the model. Skipping the check for an unused priority would break the last case.
INSTANTIATE_TEST_SUITE_P(
    EnabledGate, ParamCheckTest,
    testing::ValuesIn(Cases("EnabledGate",
                            Joined(PriorityCases("EventPriority", kGateRefusal),
                                   {{{}, ""},
                                    {{{"SpecifyEventPriority", "off"}, {"EventPriority", "0"}},
                                     kGateRefusal}}))));

// Opening the gate by function call does not exempt the priority from its check, so -5 is still
// refused in that mode.
INSTANTIATE_TEST_SUITE_P(
    ReleaseGate, ParamCheckTest,
    testing::ValuesIn(Cases("ReleaseGate",
                            Joined(PriorityCases("EventPriority", kGateRefusal),
                                   {{{}, ""},
                                    {{{"OpenGateUpon", "Function call from port fcn"},
                                      {"EventPriority", "-5"}},
                                     kGateRefusal}}))));

// The same rule as for the gates, under another identifier: with EnableEvents off, a priority of
// -1 is still refused.
INSTANTIATE_TEST_SUITE_P(
    EventFilter, ParamCheckTest,
    testing::ValuesIn(Cases(
        "EventFilter",
        Joined(PriorityCases("EventPriority", "TEMP_ERR_ID: Error in event priority"),
               {{{}, ""},
                {{{"EnableEvents", "off"}, {"EventPriority", "-1"}},
                 "TEMP_ERR_ID: Error in event priority"}}))));

const std::string kLatchInit = kBlockError + "Error in initial value";

// The order of the checks is initial value, write priority, read priority. An initial value of [1
// 2] with write priority 0 gives the initial value message, and both priorities at 0 give the
// write message. The initial value may be negative or infinite but not NaN. The read priority is
// checked even when reading follows the write event.
INSTANTIATE_TEST_SUITE_P(
    SignalLatch, ParamCheckTest,
    testing::ValuesIn(Cases(
        "SignalLatch",
        Joined(Joined(PriorityCases("WriteEventPriority", kBlockError + "Error in write event priority"),
                      PriorityCases("ReadEventPriority", kBlockError + "Error in read event priority")),
               {
                   {{}, ""},
                   {{{"InitValue", "-2.5"}}, ""},
                   {{{"InitValue", "Inf"}}, ""},
                   {{{"InitValue", "NaN"}}, kLatchInit},
                   {{{"InitValue", "[]"}}, kLatchInit},
                   {{{"InitValue", "[1 2]"}}, kLatchInit},
                   {{{"InitValue", "1i"}}, kLatchInit},
                   {{{"InitValue", "'a'"}}, kLatchInit},
                   {{{"InitValue", "[1 2]"}, {"WriteEventPriority", "0"}}, kLatchInit},
                   {{{"WriteEventPriority", "0"}, {"ReadEventPriority", "0"}},
                    kBlockError + "Error in write event priority"},
                   {{{"ReadUpon", "Write to memory event"}, {"ReadEventPriority", "0"}},
                    kBlockError + "Error in read event priority"},
               }))));

// Exists only as the first half of the next constant. The block raises both halves as the message
// of one item, joined by a colon.
const std::string kIVNotDouble = kBlockError + "Initial value must be numeric data of type double";
const std::string kIVComplex = kIVNotDouble + ": IV block does not support complex data temporarily";

// NaN is accepted here, unlike for the latch's initial value. The case [NaN 2] is thus refused for
// its size and not for its content. Complex, empty and character values share one refusal,
// although its wording speaks of complex data.
INSTANTIATE_TEST_SUITE_P(
    InitialValue, ParamCheckTest,
    testing::ValuesIn(Cases(
        "InitialValue",
        {
            {{}, ""},
            {{{"InitialValue", "-3"}}, ""},
            {{{"InitialValue", "Inf"}}, ""},
            {{{"InitialValue", "NaN"}}, ""},
            {{{"InitialValue", "1+2i"}}, kIVComplex},
            {{{"InitialValue", "[]"}}, kIVComplex},
            {{{"InitialValue", "'a'"}}, kIVComplex},
            // Only one value travels on the signal.
            {{{"InitialValue", "[1 2]"}},
             kBlockError + "Initial value must be a scalar: the block's signal carries one value"},
            {{{"InitialValue", "[NaN 2]"}},
             kBlockError + "Initial value must be a scalar: the block's signal carries one value"},
        })));

// Used for fractional, negative and infinite seeds alike; a whole number that is too large, such
// as 2147483648, gets the separate "less than" message instead.
const std::string kRngSeed = kBlockError + "Initial seed must be a scalar integer value.";
const std::string kRngPoints = kBlockError + "Number of points must be a scalar integer value.";
const std::string kDiscrete = "Discrete uniform";

// Checks on form run for every parameter first, in a fixed order: Minimum NaN with Seed -1 reports
// the minimum. Rules tied to a distribution apply only to the one selected. Equal bounds of 1 and
// 1 pass for Uniform but not for the discrete distribution, and a Mean of 0 is refused under the
// default distribution but passes for Uniform.
INSTANTIATE_TEST_SUITE_P(
    RandomNumberGen, ParamCheckTest,
    testing::ValuesIn(Cases(
        "RandomNumberGen",
        {
            {{}, ""},
            {{{"Minimum", "[1 2]"}}, kBlockError + "Minimum must be a scalar real value."},
            {{{"Minimum", "NaN"}}, kBlockError + "Minimum must be a scalar real value."},
            {{{"Maximum", "1i"}}, kBlockError + "Maximum must be a scalar real value."},
            {{{"NumPoints", "2.5"}}, kRngPoints},
            {{{"NumPoints", "Inf"}}, kRngPoints},
            {{{"NumPoints", "[]"}}, kRngPoints},
            {{{"NumPoints", "2147483648"}},
             kBlockError + "Number of points must fit in a 32-bit integer."},
            {{{"Mean", "[]"}}, kBlockError + "Mean must be a scalar real value."},
            {{{"Seed", "0"}}, ""},
            {{{"Seed", "2147483647"}}, ""},
            {{{"Seed", "-1"}}, kRngSeed},
            {{{"Seed", "2.5"}}, kRngSeed},
            {{{"Seed", "Inf"}}, kRngSeed},
            {{{"Seed", "2147483648"}}, kBlockError + "Initial seed must be less than 2147483648."},
            // Every value is checked whatever the distribution; the first failure counts.
            {{{"Distribution", "Uniform"}, {"Mean", "[1 2]"}},
             kBlockError + "Mean must be a scalar real value."},
            {{{"Minimum", "NaN"}, {"Seed", "-1"}}, kBlockError + "Minimum must be a scalar real value."},
            {{{"Distribution", "Uniform"}, {"Minimum", "1"}, {"Maximum", "1"}}, ""},
            {{{"Distribution", "Uniform"}, {"Minimum", "2"}, {"Maximum", "1"}},
             kBlockError + "Minimum must be less than or equal to maximum for uniform continuous distribution."},
            {{{"Distribution", kDiscrete}, {"Minimum", "1"}, {"Maximum", "1"}},
             kBlockError + "Minimum must be strictly less than maximum for uniform discrete distribution."},
            {{{"Distribution", kDiscrete}, {"Minimum", "1"}, {"Maximum", "6"}, {"NumPoints", "6"}}, ""},
            // The generators' own rules: two values at least, a positive mean.
            {{{"Distribution", kDiscrete}, {"NumPoints", "1"}},
             kBlockError + "The number of possible values for discrete uniform distribution must be greater than 1"},
            {{{"Distribution", kDiscrete}, {"NumPoints", "0"}},
             kBlockError + "The number of possible values for discrete uniform distribution must be greater than 1"},
            {{{"Distribution", kDiscrete}, {"NumPoints", "-3"}},
             kBlockError + "The number of possible values for discrete uniform distribution must be greater than 1"},
            {{{"NumPoints", "1"}}, ""},  // not used by the exponential distribution
            {{{"Mean", "0"}}, kBlockError + "The mean must be a positive real number"},
            {{{"Mean", "-1"}}, kBlockError + "The mean must be a positive real number"},
            {{{"Distribution", "Uniform"}, {"Mean", "0"}}, ""},
        })));

const std::string kSequence = kBlockError + "Sequence must be a real vector.";

// A vector may be a single value, a row or a column; a 2 by 2 matrix and an empty value are
// refused. Infinite elements pass, but one NaN or one complex element is enough to refuse the
// whole sequence.
INSTANTIATE_TEST_SUITE_P(
    SequenceGen, ParamCheckTest,
    testing::ValuesIn(Cases("SequenceGen", {
                                               {{}, ""},
                                               {{{"VectorOutputValues", "5"}}, ""},
                                               {{{"VectorOutputValues", "[1 2 3]"}}, ""},
                                               {{{"VectorOutputValues", "[1;2;3]"}}, ""},
                                               {{{"VectorOutputValues", "[1 Inf -Inf]"}}, ""},
                                               {{{"VectorOutputValues", "[1 2;3 4]"}}, kSequence},
                                               {{{"VectorOutputValues", "[]"}}, kSequence},
                                               {{{"VectorOutputValues", "[1 NaN]"}}, kSequence},
                                               {{{"VectorOutputValues", "[1 2i]"}}, kSequence},
                                               {{{"VectorOutputValues", "'abc'"}}, kSequence},
                                           })));

// A failed check keeps the block's last good parameter set.
TEST(ParamCheck, AFailedCheckKeepsTheLastGoodParameters)
{
    // The first evaluation must succeed so that there is a stored set with capacity 3 to fall back
    // on; the assertion ends the test if it does not, since the rest would then prove nothing.
    PlacedBlock placed("FIFOQueue", {{"Capacity", "3"}});
    ASSERT_EQ(placed.Evaluate(), "");
    // Changes only the dialog text; the block's parameter set is not touched until the next
    // evaluation.
    placed.Set("Capacity", "0");
    EXPECT_EQ(placed.Evaluate(), kCapacity);
    // The refusal leaves Evaluate before its applying step, so index 0, the capacity, must still
    // read 3 and not the refused 0, even though the dialog now shows 0.
    EXPECT_EQ(placed.Block().GetParams()->GetDouble(0), 3.0);
}

}  // namespace
