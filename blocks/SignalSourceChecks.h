// The checks of the blocks that produce a value on each request: random numbers from a
// distribution and the elements of a sequence. Library blocks and testers list their
// distributions in different orders, so they name the chosen one with RandomDistribution.
// Each check answers the message of the first refusal, empty when every value passes; absent
// values (null) pass.
#pragma once

#include <string>

class KrEvaledPrmValue;

enum class RandomDistribution { kExponential, kUniform, kDiscreteUniform };

struct RandomNumberValues {
    const KrEvaledPrmValue* minimum;
    const KrEvaledPrmValue* maximum;
    const KrEvaledPrmValue* numPoints;
    const KrEvaledPrmValue* mean;
    const KrEvaledPrmValue* seed;
};

// The values one by one whatever the distribution, then the range of the chosen uniform
// distribution, then the chosen generator's own rules (at least two points, a positive mean),
// so that no draw is NaN or outside the range.
std::string RefuseRandomNumberValues(const RandomNumberValues& values,
                                     RandomDistribution distribution);

// A sequence must hold at least one element to be read from.
std::string RefuseSequence(const KrEvaledPrmValue* sequence);
