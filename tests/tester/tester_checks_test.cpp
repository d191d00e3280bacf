// Every tester's parameter checks: what each refuses, with its identifier and message, and
// what passes.
#include "blocks/library_models.h"

#include <gtest/gtest.h>

#include <string>

using namespace blocktest;

namespace {

// One row of the tables below. The texts are dialog entries by parameter name; parameters left out
// keep their defaults, so {} tests the defaults themselves. The expected string is compared whole,
// so a changed identifier, full stop or space fails the row.
struct CheckCase {
    const char* type;
    DialogTexts texts;
    std::string raised;  // "identifier: message", "" when the values pass
};

// Empty on purpose: it ties the one test body to the rows. Each INSTANTIATE_TEST_SUITE_P below
// adds a group of rows to it, and the group's first argument must stay unique within this suite.
class TesterCheck : public testing::TestWithParam<CheckCase> {};

// Places a block of the row's type with its texts, then evaluates its parameters. Evaluate hands
// back the error as text, "" for none, so accepted and refused values share one comparison.
TEST_P(TesterCheck, RefusesWhatItsRulesRefuse)
{
    PlacedBlock placed(GetParam().type, GetParam().texts);
    EXPECT_EQ(placed.Evaluate(), GetParam().raised);
}

// One message serves whichever way a capacity is wrong: too small, fractional, not a number or not
// a scalar.
const std::string kCapacity = "Halvex:tester:invalidCapacity: Capacity should be between 1 and Inf";
const std::string kServers = "TEMP_ERR_ID: Number of servers should be between 1 and Inf";
// Same wording as the generator's priority message but another identifier, so the two constants
// can't be merged.
const std::string kServerPriority = "TEMP_ERR_ID: Error in event priority";
const std::string kGeneratorPriority = "HalvexDDv2:BlockError: Error in event priority";
// A std::string rather than a literal, so that + can join it to the message texts below.
const std::string kBlockError = "HalvexDDv2:BlockError: ";
// Must stay below kBlockError: namespace-scope strings are built in the order of their
// definitions, and this one copies the prefix.
const std::string kSequence = kBlockError + "Sequence must be a real vector.";

// Valid capacities are whole numbers from 1 up, or Inf. -Inf is refused, so being infinite isn't
// enough and the sign counts; [1 2] is refused although each of its elements would pass alone.
INSTANTIATE_TEST_SUITE_P(
    FIFOQueue, TesterCheck,
    testing::Values(CheckCase{"TesterFIFOQueue", {}, ""},
                    CheckCase{"TesterFIFOQueue", {{"Capacity", "1"}}, ""},
                    CheckCase{"TesterFIFOQueue", {{"Capacity", "Inf"}}, ""},
                    CheckCase{"TesterFIFOQueue", {{"Capacity", "0"}}, kCapacity},
                    CheckCase{"TesterFIFOQueue", {{"Capacity", "2.5"}}, kCapacity},
                    CheckCase{"TesterFIFOQueue", {{"Capacity", "-Inf"}}, kCapacity},
                    CheckCase{"TesterFIFOQueue", {{"Capacity", "NaN"}}, kCapacity},
                    CheckCase{"TesterFIFOQueue", {{"Capacity", "[1 2]"}}, kCapacity}));

// The priority must be a whole number from 1 to 2147483647, the largest 32-bit signed integer; one
// more is refused. In the row with both values wrong only the servers' message may come back,
// which fixes the order of the two checks.
INSTANTIATE_TEST_SUITE_P(
    NServer, TesterCheck,
    testing::Values(CheckCase{"TesterNServer", {}, ""},
                    CheckCase{"TesterNServer", {{"NumberOfServers", "Inf"}}, ""},
                    CheckCase{"TesterNServer", {{"NumberOfServers", "0"}}, kServers},
                    CheckCase{"TesterNServer", {{"NumberOfServers", "1.5"}}, kServers},
                    // The servers are checked first.
                    CheckCase{"TesterNServer",
                              {{"NumberOfServers", "0"}, {"EventPriority", "0"}},
                              kServers},
                    CheckCase{"TesterNServer", {{"EventPriority", "0"}}, kServerPriority},
                    CheckCase{"TesterNServer", {{"EventPriority", "2.5"}}, kServerPriority},
                    CheckCase{"TesterNServer", {{"EventPriority", "NaN"}}, kServerPriority},
                    CheckCase{"TesterNServer", {{"EventPriority", "2147483647"}}, ""},
                    CheckCase{"TesterNServer", {{"EventPriority", "2147483648"}},
                              kServerPriority}));

// Zero, a negative number, a fraction and 1e10, which is beyond a 32-bit integer, give the same
// message. The rows leave SpecifyEventPriority at its default, and 1 is the lowest value shown to
// pass.
INSTANTIATE_TEST_SUITE_P(
    EventBasedEntityGenerator, TesterCheck,
    testing::Values(CheckCase{"TesterEvtEntGen", {}, ""},
                    CheckCase{"TesterEvtEntGen", {{"EventPriority", "1"}}, ""},
                    // Checked whether or not the switch uses it.
                    CheckCase{"TesterEvtEntGen", {{"EventPriority", "0"}}, kGeneratorPriority},
                    CheckCase{"TesterEvtEntGen", {{"EventPriority", "-1"}}, kGeneratorPriority},
                    CheckCase{"TesterEvtEntGen", {{"EventPriority", "2.5"}}, kGeneratorPriority},
                    CheckCase{"TesterEvtEntGen", {{"EventPriority", "1e10"}},
                              kGeneratorPriority}));

// Two kinds of rule meet here. The form of a value is checked whatever the distribution: NumPoints
// 2.5 and Mean 1+2i are refused under the default, uniform continuous, which uses neither. The
// range rules depend on the distribution: Minimum 1 with Maximum 1 passes for uniform continuous
// and fails for uniform discrete. A seed runs from 0 to 2147483647; -1 gets the integer message,
// while 2147483648 has one of its own. The last two messages end without a full stop, unlike the
// others.
INSTANTIATE_TEST_SUITE_P(
    RandomNumber, TesterCheck,
    testing::Values(
        CheckCase{"TesterRandomNumberGen", {}, ""},
        CheckCase{"TesterRandomNumberGen", {{"Minimum", "[1 2]"}},
                  kBlockError + "Minimum must be a scalar real value."},
        CheckCase{"TesterRandomNumberGen", {{"Maximum", "NaN"}},
                  kBlockError + "Maximum must be a scalar real value."},
        CheckCase{"TesterRandomNumberGen", {{"NumPoints", "2.5"}},
                  kBlockError + "Number of points must be a scalar integer value."},
        CheckCase{"TesterRandomNumberGen", {{"Mean", "1+2i"}},
                  kBlockError + "Mean must be a scalar real value."},
        CheckCase{"TesterRandomNumberGen", {{"Seed", "0"}}, ""},
        CheckCase{"TesterRandomNumberGen", {{"Seed", "2.5"}},
                  kBlockError + "Initial seed must be a scalar integer value."},
        CheckCase{"TesterRandomNumberGen", {{"Seed", "-1"}},
                  kBlockError + "Initial seed must be a scalar integer value."},
        CheckCase{"TesterRandomNumberGen", {{"Seed", "Inf"}},
                  kBlockError + "Initial seed must be a scalar integer value."},
        CheckCase{"TesterRandomNumberGen", {{"Seed", "2147483648"}},
                  kBlockError + "Initial seed must be less than 2147483648."},
        CheckCase{"TesterRandomNumberGen", {{"Minimum", "1"}, {"Maximum", "1"}}, ""},
        CheckCase{"TesterRandomNumberGen", {{"Minimum", "2"}, {"Maximum", "1"}},
                  kBlockError +
                      "Minimum must be less than or equal to maximum for uniform continuous "
                      "distribution."},
        CheckCase{"TesterRandomNumberGen",
                  {{"Distribution", "Uniform discrete"}, {"Minimum", "1"}, {"Maximum", "1"}},
                  kBlockError +
                      "Minimum must be strictly less than maximum for uniform discrete "
                      "distribution."},
        // The generators' own rules, so that no draw is NaN: two points at least, a positive
        // mean; each only for the distribution that uses it.
        CheckCase{"TesterRandomNumberGen", {{"NumPoints", "1"}}, ""},
        CheckCase{"TesterRandomNumberGen",
                  {{"Distribution", "Uniform discrete"}, {"NumPoints", "1"}},
                  kBlockError + "The number of possible values for discrete uniform "
                                "distribution must be greater than 1"},
        CheckCase{"TesterRandomNumberGen", {{"Mean", "0"}}, ""},
        CheckCase{"TesterRandomNumberGen", {{"Distribution", "Exponential"}, {"Mean", "0"}},
                  kBlockError + "The mean must be a positive real number"},
        CheckCase{"TesterRandomNumberGen", {{"Distribution", "Exponential"}, {"Mean", "-1"}},
                  kBlockError + "The mean must be a positive real number"}));

// A scalar counts as a vector of one element, and Inf is allowed as an element while NaN is not.
// The matrix, the empty value and the complex vector share the NaN's message.
INSTANTIATE_TEST_SUITE_P(
    Sequence, TesterCheck,
    testing::Values(CheckCase{"TesterSequenceGen", {}, ""},
                    CheckCase{"TesterSequenceGen", {{"VectorOutputValues", "5"}}, ""},
                    CheckCase{"TesterSequenceGen", {{"VectorOutputValues", "[1 Inf 3]"}}, ""},
                    CheckCase{"TesterSequenceGen", {{"VectorOutputValues", "[1 2;3 4]"}},
                              kSequence},
                    CheckCase{"TesterSequenceGen", {{"VectorOutputValues", "[]"}}, kSequence},
                    CheckCase{"TesterSequenceGen", {{"VectorOutputValues", "[1 NaN]"}}, kSequence},
                    CheckCase{"TesterSequenceGen", {{"VectorOutputValues", "[1 2i]"}},
                              kSequence}));

// The sink and the attribute testers check nothing.
INSTANTIATE_TEST_SUITE_P(
    Unchecked, TesterCheck,
    testing::Values(CheckCase{"TesterEntitySink", {{"PathOpen", "off"}}, ""},
                    CheckCase{"TesterGetAttribute", {{"AttributeName", "Nowhere"}}, ""},
                    CheckCase{"TesterSetAttribute", {{"AttributeName", ""}}, ""}));

}  // namespace
