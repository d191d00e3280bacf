// Reproducible random numbers for intergeneration times, service times and random signals.
#pragma once

#include <korrin/diagnostics/kn_diagnostics.h>

#include <cstdint>
#include <memory>

struct RNGState;

// A generator draws one distribution from a shared pseudo-random core: a lagged
// subtract-with-borrow generator over 32 doubles whose output bits are mixed with a 32-bit
// xorshift word. The sequence depends on the seed only and is the same on every build, which
// is why the core's source is compiled without floating-point contraction. The state exists
// from the first Seed (or Reset) on; Reset restarts the sequence, so every run repeats it.
class RNGBase {
public:
    explicit RNGBase(int seed);
    virtual ~RNGBase();
    RNGBase(const RNGBase&) = delete;
    RNGBase& operator=(const RNGBase&) = delete;

    // Stores the seed and starts the sequence from it; the first call creates the state.
    virtual void Seed(int seed);
    // Starts the sequence again from the stored seed.
    virtual void Reset();
    // The next number of the generator's distribution; a generator never seeded starts from
    // its stored seed (hot path, guarded by bench/rng_bench.cpp).
    virtual double Draw() = 0;

protected:
    // The core's next number, mapped from [0, 1) to [a, b).
    double Uniform(double a, double b);
    bool HasState() const { return state_ != nullptr; }
    // A diagnostic with no items when message is null, else one item carrying it.
    static knsvDiagnosticPtr ParameterDiagnostic(const char* message);

private:
    int32_t seed_;                    // the seed every Reset starts from
    std::unique_ptr<RNGState> state_; // owned; null until the first Seed
};

// Uniform on [minimum, maximum).
class RNGUniformContinuous : public RNGBase {
public:
    RNGUniformContinuous(int seed, double minimum, double maximum);

    double Draw() override;
    // No items when the parameters are usable, else the first failing rule's message.
    knsvDiagnosticPtr CheckParameters() const;

private:
    double minimum_;  // lower bound, included
    double maximum_;  // upper bound, excluded
};

// One of the N equally spaced values minimum, minimum + step, ..., maximum.
class RNGUniformDiscrete : public RNGBase {
public:
    RNGUniformDiscrete(int seed, double minimum, double maximum, double numValues);

    void Seed(int seed) override;   // the first call also fixes the step
    void Reset() override;          // truncates N and recomputes the step first
    double Draw() override;
    knsvDiagnosticPtr CheckParameters() const;

private:
    double minimum_;    // smallest value drawn
    double maximum_;    // largest value drawn
    double numValues_;  // N, the number of possible values
    double step_;       // distance between neighbouring values; set at the first Seed
};

// Exponential with the given mean.
class RNGExponential : public RNGBase {
public:
    RNGExponential(int seed, double mean);

    double Draw() override;
    knsvDiagnosticPtr CheckParameters() const;

private:
    double mean_;  // expected value of a draw
};

// Identifier of the parameter-check diagnostics.
extern const char* const kRNGParameterErrorId;
