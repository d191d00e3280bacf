/*
 * Checks the random number generators in three ways: the exact bits of the sequences they draw,
 * the point from which Seed, Reset and a fresh generator start, and the diagnostics for bad
 * parameters. The tables hold functions that build a generator instead of generators themselves,
 * so each use starts from a new object and no test sees the state another one left. Sequence
 * comparisons allow no tolerance, so a change in the order of the floating-point operations can be
 * enough to fail them.
 */
#include "core/RandomNumberGenerator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using MakeRNG = std::function<std::unique_ptr<RNGBase>()>;

// The parameters are captured by value, so the factory can sit in a static table and be called any
// number of times.
MakeRNG uniform(int seed, double minimum, double maximum)
{
    return [=] { return std::make_unique<RNGUniformContinuous>(seed, minimum, maximum); };
}
MakeRNG discrete(int seed, double minimum, double maximum, double numValues)
{
    return [=] { return std::make_unique<RNGUniformDiscrete>(seed, minimum, maximum, numValues); };
}
MakeRNG exponential(int seed, double mean)
{
    return [=] { return std::make_unique<RNGExponential>(seed, mean); };
}

// Comparing bits is stricter than ==: it tells 0.0 from -0.0. Copying with memcpy reads the
// pattern without breaking the aliasing rules.
uint64_t bitsOf(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// FNV-1a over the little-endian bytes of each draw's bit pattern.
uint64_t digestOfDraws(RNGBase& rng, int count)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    for (int n = 0; n < count; ++n) {
        const uint64_t bits = bitsOf(rng.Draw());
        // Shifting takes the low byte first on every platform, so the digest doesn't depend on the
        // machine's byte order.
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= (bits >> (8 * byte)) & 0xFFu;
            hash *= 0x100000001b3ull;
        }
    }
    return hash;
}

// The digests in the table hold for this length alone; changing it means computing all of them
// again.
constexpr int kDigestLength = 4096;

// Expected values were computed independently from the generator's integer arithmetic.
struct SequenceCase {
    const char* name;
    MakeRNG make;
    double first[3];
    uint64_t digest;  // of the first kDigestLength draws
};

// Hexadecimal literals state each double exactly. The rows check one another: seed 12345 first
// gives u = 0.9077, and with 3 values from 1 to 3 that becomes trunc(3 * 0.9077) = 2 steps of 1
// above 1, hence 3. The next u, 0.1772, gives 0 steps, hence 1. The exponential row with that seed
// begins with -ln(0.9077), about 0.0969. Seed 0 and the most negative seed share one sequence.
const SequenceCase kSequences[] = {
    {"uniform seed 12345", uniform(12345, 0.0, 1.0),
     {0x1.d0bb4c6565e63p-1, 0x1.6af050f39f826p-3, 0x1.9bf5ae8485395p-1}, 0x1691f867ea8c063full},
    {"uniform seed 1 on [-2.5, 7)", uniform(1, -2.5, 7.0),
     {0x1.a34aa2d2d88bcp+2, 0x1.0c11de3e0ae76p+2, 0x1.a3f51efa7d99cp+2}, 0xe40b1bf3ee9d9802ull},
    {"uniform seed 0", uniform(0, 0.0, 1.0),
     {0x1.e677587d5ba2ep-1, 0x1.d95f26252e528p-3, 0x1.36b4123443a56p-1}, 0xbb140c0b9beea222ull},
    {"uniform most negative seed", uniform(INT_MIN, 0.0, 1.0),
     {0x1.e677587d5ba2ep-1, 0x1.d95f26252e528p-3, 0x1.36b4123443a56p-1}, 0xbb140c0b9beea222ull},
    {"uniform seed -1", uniform(-1, 0.0, 1.0),
     {0x1.5351dcba86547p-1, 0x1.b318a090325f3p-3, 0x1.d41261c0354f2p-1}, 0x626158b21d5316d7ull},
    {"discrete 1 to 3 in 3 values", discrete(12345, 1.0, 3.0, 3.0), {3.0, 1.0, 3.0},
     0x8953eb5083ff86bdull},
    {"discrete -1 to 1 in 5 values", discrete(7, -1.0, 1.0, 5.0), {-0.5, -1.0, 1.0},
     0xa55b6bdb652b8015ull},
    {"exponential mean 1", exponential(12345, 1.0),
     {0x1.8cc1ce96afaa7p-4, 0x1.bafa81e52eacbp+0, 0x1.bd3bbea1dbc67p-3}, 0xa8c26b2e2893f82bull},
    {"exponential mean 2.5 largest seed", exponential(INT_MAX, 2.5),
     {0x1.bf4723cc407b4p+2, 0x1.13da88efcda63p+2, 0x1.61373da1b6fdcp+0}, 0x9f9b2fd2eea1b82cull},
};

TEST(RandomNumberGenerator, SequencesMatchTheReferenceBitForBit)
{
    for (const auto& c : kSequences) {
        SCOPED_TRACE(c.name);
        auto rng = c.make();
        rng->Reset();
        for (double expected : c.first)
            EXPECT_EQ(bitsOf(rng->Draw()), bitsOf(expected));
        // The digest counts from the first draw, so the three draws above have to be rewound.
        rng->Reset();
        EXPECT_EQ(digestOfDraws(*rng, kDigestLength), c.digest);
    }
}

TEST(RandomNumberGenerator, ResetAfterDrawsRepeatsTheFirstNumber)
{
    for (const auto& c : kSequences) {
        SCOPED_TRACE(c.name);
        auto rng = c.make();
        rng->Reset();
        const double first = rng->Draw();
        for (int n = 0; n < 100; ++n)
            rng->Draw();
        rng->Reset();
        EXPECT_EQ(bitsOf(rng->Draw()), bitsOf(first));
    }
}

TEST(RandomNumberGenerator, SeedReplacesTheSeedThatResetStartsFrom)
{
    RNGUniformContinuous rng(5, 0.0, 1.0);
    rng.Seed(12345);
    // This draw moves the state on. Reset must then go back to 12345, the seed given last, and not
    // to the constructor's 5.
    rng.Draw();
    rng.Reset();
    EXPECT_EQ(rng.Draw(), kSequences[0].first[0]);
}

TEST(RandomNumberGenerator, GeneratorNeverSeededStartsFromItsStoredSeed)
{
    // Neither Seed nor Reset is called, so the first Draw has to start from the constructor's seed
    // by itself.
    RNGUniformContinuous rng(12345, 0.0, 1.0);
    EXPECT_EQ(rng.Draw(), kSequences[0].first[0]);
}

TEST(RandomNumberGenerator, EqualBoundsAlwaysGiveTheBound)
{
    RNGUniformContinuous rng(3, 5.0, 5.0);
    rng.Reset();
    // With a range of zero width the underlying number must drop out entirely, hence the exact
    // comparison.
    for (int n = 0; n < 100; ++n)
        ASSERT_EQ(rng.Draw(), 5.0);
}

TEST(RandomNumberGenerator, DiscreteResetTruncatesTheNumberOfValues)
{
    RNGUniformDiscrete fractional(12345, 1.0, 3.0, 3.7);
    RNGUniformDiscrete whole(12345, 1.0, 3.0, 3.0);
    // Reset turns 3.7 into 3, after which both generators have the same step and the same number
    // of values.
    fractional.Reset();
    whole.Reset();
    for (int n = 0; n < 100; ++n)
        ASSERT_EQ(fractional.Draw(), whole.Draw());
}

TEST(RandomNumberGenerator, DiscreteSeedKeepsTheFractionalNumberOfValues)
{
    // Seed alone fixes the step from N as given: step 2 / 2.7, k = trunc(3.7 u).
    RNGUniformDiscrete rng(12345, 1.0, 3.0, 3.7);
    rng.Seed(12345);
    const double u = kSequences[0].first[0];
    // With u = 0.9077, 3.7 * u is about 3.36 and truncates to 3; three steps of 0.7407 above 1
    // give about 3.22, where the path through Reset gives 3. The comparison is exact, so this
    // expression has to round just as the generator does.
    EXPECT_EQ(rng.Draw(), std::trunc(3.7 * u) * ((3.0 - 1.0) / (3.7 - 1.0)) + 1.0);
}

struct CheckCase {
    const char* name;
    std::function<knsvDiagnosticPtr()> check;
    const char* message;  // null when the parameters pass
};

// The seed is fixed at 1, as these cases vary only the parameters. The arguments follow the seed
// in constructor order: minimum, maximum and, for the discrete generator, the number of values, or
// else the mean.
template <class Generator, class... Args>
std::function<knsvDiagnosticPtr()> checkOf(Args... args)
{
    return [=] { return Generator(1, args...).CheckParameters(); };
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// These texts are compared word for word, so rewording a message in a generator means changing it
// here too.
const char* const kMinMax = "The minimum must be less than or equal to the maximum";
const char* const kMinBelowMax = "The minimum must be less than the maximum";
const char* const kNotInteger =
    "The number of possible values for discrete uniform distribution must be an integer";
const char* const kTooFew =
    "The number of possible values for discrete uniform distribution must be greater than 1";
const char* const kMean = "The mean must be a positive real number";

// Several rows sit right at a limit. Equal bounds pass for the continuous generator but not for
// the discrete one. As a count, 1 + 2^-52 is the next double above 1 and is no integer, while
// 2^-53 is near enough to 0 to pass as one and then is too small. 2^31 - 1 is accepted and 2^31 is
// not. 0x1p-1074 is the smallest positive double, so any positive mean will do.
const CheckCase kChecks[] = {
    {"uniform min below max", checkOf<RNGUniformContinuous>(0.0, 1.0), nullptr},
    {"uniform min equal max", checkOf<RNGUniformContinuous>(5.0, 5.0), nullptr},
    {"uniform min above max", checkOf<RNGUniformContinuous>(1.0, 0.5), kMinMax},
    {"uniform NaN min", checkOf<RNGUniformContinuous>(kNaN, 1.0), kMinMax},
    {"uniform NaN max", checkOf<RNGUniformContinuous>(0.0, kNaN), kMinMax},
    {"discrete valid", checkOf<RNGUniformDiscrete>(1.0, 3.0, 3.0), nullptr},
    {"discrete two values", checkOf<RNGUniformDiscrete>(0.0, 1.0, 2.0), nullptr},
    {"discrete min equal max", checkOf<RNGUniformDiscrete>(3.0, 3.0, 3.0), kMinBelowMax},
    {"discrete NaN min", checkOf<RNGUniformDiscrete>(kNaN, 3.0, 3.0), kMinBelowMax},
    {"discrete one value", checkOf<RNGUniformDiscrete>(1.0, 3.0, 1.0), kTooFew},
    {"discrete negative count", checkOf<RNGUniformDiscrete>(1.0, 3.0, -4.0), kTooFew},
    {"discrete fractional count", checkOf<RNGUniformDiscrete>(1.0, 3.0, 2.5), kNotInteger},
    {"discrete count off by 2^-52", checkOf<RNGUniformDiscrete>(1.0, 3.0, 1.0 + 0x1p-52),
     kNotInteger},
    {"discrete count within 2^-52 of 0", checkOf<RNGUniformDiscrete>(1.0, 3.0, 0x1p-53), kTooFew},
    {"discrete count beyond 32 bits", checkOf<RNGUniformDiscrete>(1.0, 3.0, 0x1p31), kNotInteger},
    {"discrete largest 32-bit count", checkOf<RNGUniformDiscrete>(1.0, 3.0, 0x1p31 - 1), nullptr},
    {"discrete NaN count", checkOf<RNGUniformDiscrete>(1.0, 3.0, kNaN), kNotInteger},
    {"discrete infinite count", checkOf<RNGUniformDiscrete>(1.0, 3.0, kInf), kNotInteger},
    {"exponential positive mean", checkOf<RNGExponential>(0x1p-1074), nullptr},
    {"exponential zero mean", checkOf<RNGExponential>(0.0), kMean},
    {"exponential negative mean", checkOf<RNGExponential>(-1.0), kMean},
    {"exponential NaN mean", checkOf<RNGExponential>(kNaN), kMean},
};

TEST(RandomNumberGenerator, ParameterChecksReportTheFirstFailingRule)
{
    for (const auto& c : kChecks) {
        SCOPED_TRACE(c.name);
        const knsvDiagnosticPtr diagnostic = c.check();
        // The pointer is set even when the parameters pass; success shows as a diagnostic without
        // items.
        ASSERT_TRUE(diagnostic);
        if (!c.message) {
            EXPECT_EQ(knsvGetNumItemsInDiagnostic(diagnostic), 0);
            continue;
        }
        ASSERT_EQ(knsvGetNumItemsInDiagnostic(diagnostic), 1);
        EXPECT_EQ(diagnostic->items[0].identifier, kRNGParameterErrorId);
        EXPECT_EQ(diagnostic->items[0].message, c.message);
    }
}

}  // namespace
