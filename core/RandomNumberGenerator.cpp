#include "core/RandomNumberGenerator.h"

#include <cmath>
#include <cstring>

const char* const kRNGParameterErrorId = "Halvex:InvalidRNGParameter";

namespace {
constexpr uint32_t kLags = 32;
constexpr double kUlp53 = 0x1p-53;
constexpr double kIntegerTolerance = 0x1p-52;
}  // namespace

// The lag table, borrow, index and xorshift word of the core. Index and word are whole
// numbers kept as integers, which keeps conversions off the draw path.
struct RNGState {
    double lags[kLags];  // each a multiple of 2^-53 in [0, 1)
    double borrow;    // 0 or 2^-53, subtracted by the next draw
    uint32_t index;   // the lag the next draw replaces, 0 to 31
    uint32_t word;    // xorshift word mixed into the next draw
};

namespace {

uint32_t xorshift(uint32_t j)
{
    j ^= j << 13;
    j ^= j >> 17;
    j ^= j << 5;
    return j;
}

// Truncation toward zero to 32 bits that is defined for every double: NaN and values out of
// range give the most negative int32, as the hardware conversion does.
int32_t truncToInt32(double v)
{
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

uint64_t bitsOf(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

double fromBits(uint64_t bits)
{
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void seedState(RNGState& state, int32_t seed)
{
    // Zero would leave the xorshift word at zero for ever.
    const uint32_t start = seed == 0 ? 0x80000000u : static_cast<uint32_t>(seed);
    uint32_t j = start;
    for (uint32_t k = 0; k < kLags; ++k) {
        uint64_t acc = 0;
        for (int bit = 0; bit < 53; ++bit) {
            j = xorshift(j);
            acc = 2 * acc + ((j >> 19) & 1u);
        }
        state.lags[k] = static_cast<double>(acc) * kUlp53;
    }
    state.borrow = 0.0;
    state.index = 0;
    // The draws start from the seed's word, not from the word the table filling reached.
    state.word = start;
}

}  // namespace

RNGBase::RNGBase(int seed) : seed_(seed) {}

RNGBase::~RNGBase() = default;

void RNGBase::Seed(int seed)
{
    seed_ = seed;
    if (!state_)
        state_ = std::make_unique<RNGState>();
    seedState(*state_, seed_);
}

void RNGBase::Reset() { Seed(seed_); }

double RNGBase::Uniform(double a, double b)
{
    if (!state_)
        Reset();
    RNGState& s = *state_;
    uint32_t i = s.index;
    uint32_t j = s.word;

    double x = s.lags[(i + 20) % kLags] - s.lags[(i + 5) % kLags] - s.borrow;
    if (x < 0.0) {
        x += 1.0;
        s.borrow = kUlp53;
    } else {
        s.borrow = 0.0;
    }
    s.lags[i] = x;
    i = (i + 1) % kLags;

    // Only the returned number is mixed; the table keeps x. The low word takes the xorshift
    // word before its step, the upper 20 mantissa bits the word after it; sign and exponent
    // stay, so u stays in x's binade and in [0, 1).
    uint64_t bits = bitsOf(x) ^ j;
    j = xorshift(j);
    bits ^= static_cast<uint64_t>(j & 0xFFFFFu) << 32;
    const double u = fromBits(bits);

    s.index = i;
    s.word = j;
    const double width = b - a;
    return u * width + a;
}

knsvDiagnosticPtr RNGBase::ParameterDiagnostic(const char* message)
{
    if (!message)
        return std::make_shared<knsvDiagnostic>();
    return knsvCreateDiagnosticFromIdAndMsg(kRNGParameterErrorId, message);
}

RNGUniformContinuous::RNGUniformContinuous(int seed, double minimum, double maximum)
    : RNGBase(seed), minimum_(minimum), maximum_(maximum)
{
}

double RNGUniformContinuous::Draw() { return Uniform(minimum_, maximum_); }

// Every rule is written so that NaN fails it: a NaN parameter would make every draw NaN.
knsvDiagnosticPtr RNGUniformContinuous::CheckParameters() const
{
    if (!(minimum_ <= maximum_))
        return ParameterDiagnostic("The minimum must be less than or equal to the maximum");
    return ParameterDiagnostic(nullptr);
}

RNGUniformDiscrete::RNGUniformDiscrete(int seed, double minimum, double maximum, double numValues)
    : RNGBase(seed), minimum_(minimum), maximum_(maximum), numValues_(numValues), step_(0.0)
{
}

void RNGUniformDiscrete::Seed(int seed)
{
    if (!HasState())
        step_ = (maximum_ - minimum_) / (numValues_ - 1.0);
    RNGBase::Seed(seed);
}

void RNGUniformDiscrete::Reset()
{
    numValues_ = truncToInt32(numValues_);
    step_ = (maximum_ - minimum_) / (numValues_ - 1.0);
    RNGBase::Reset();
}

double RNGUniformDiscrete::Draw()
{
    const double u = Uniform(0.0, 1.0);
    return truncToInt32(numValues_ * u) * step_ + minimum_;
}

knsvDiagnosticPtr RNGUniformDiscrete::CheckParameters() const
{
    if (!(minimum_ < maximum_))
        return ParameterDiagnostic("The minimum must be less than the maximum");
    if (!(std::fabs(numValues_ - truncToInt32(numValues_)) < kIntegerTolerance))
        return ParameterDiagnostic(
            "The number of possible values for discrete uniform distribution must be an integer");
    if (!(numValues_ >= 2.0))
        return ParameterDiagnostic(
            "The number of possible values for discrete uniform distribution must be greater than 1");
    return ParameterDiagnostic(nullptr);
}

RNGExponential::RNGExponential(int seed, double mean) : RNGBase(seed), mean_(mean) {}

double RNGExponential::Draw()
{
    const double u = Uniform(0.0, 1.0);
    return -(std::log(u) * mean_);
}

knsvDiagnosticPtr RNGExponential::CheckParameters() const
{
    if (!(mean_ > 0.0))
        return ParameterDiagnostic("The mean must be a positive real number");
    return ParameterDiagnostic(nullptr);
}
