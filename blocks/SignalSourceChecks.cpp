/*
 * Checks random-number settings and sequences, and answers with the text of the first objection,
 * or an empty string when there is none. RefuseRandomNumberValues first tests each value by itself
 * and then the rules that tie values to the chosen distribution. A null pointer stands for an
 * absent value: it passes its own test, and rules that need it are skipped.
 */
#include "blocks/SignalSourceChecks.h"

#include "blocks/BlockParamChecks.h"

#include "core/RandomNumberGenerator.h"

namespace {
// Needs a non-null diagnostic; one without items becomes the empty string, which callers take as
// acceptance.
std::string MessageOf(const knsvDiagnosticPtr& diagnostic)
{
    return diagnostic->items.empty() ? std::string() : diagnostic->items.front().message;
}

std::string RefuseEachValue(const RandomNumberValues& values)
{
    if (!IsScalarRealOrAbsent(values.minimum))
        return "Minimum must be a scalar real value.";
    if (!IsScalarRealOrAbsent(values.maximum))
        return "Maximum must be a scalar real value.";
    // The integer test comes before the 32-bit test, so 2.5 is reported as not an integer rather
    // than as out of range.
    if (!IsScalarIntegerOrAbsent(values.numPoints))
        return "Number of points must be a scalar integer value.";
    if (!FitsInt32OrAbsent(values.numPoints))
        return "Number of points must fit in a 32-bit integer.";
    if (!IsScalarRealOrAbsent(values.mean))
        return "Mean must be a scalar real value.";
    if (!IsSeedOrAbsent(values.seed))
        return "Initial seed must be a scalar integer value.";
    if (!FitsInt32OrAbsent(values.seed))
        return "Initial seed must be less than 2147483648.";
    return {};
}

std::string RefuseDistribution(const RandomNumberValues& values, RandomDistribution distribution)
{
    // Equal limits separate the two uniform cases: a minimum and maximum of 3 pass for kUniform
    // but are refused for kDiscreteUniform.
    const bool hasRange = values.minimum != nullptr && values.maximum != nullptr;
    switch (distribution) {
    case RandomDistribution::kUniform:
        if (hasRange && ScalarOf(*values.maximum) < ScalarOf(*values.minimum))
            return "Minimum must be less than or equal to maximum for uniform continuous "
                   "distribution.";
        return {};
    case RandomDistribution::kDiscreteUniform:
        if (!hasRange)
            return {};
        if (ScalarOf(*values.maximum) <= ScalarOf(*values.minimum))
            return "Minimum must be strictly less than maximum for uniform discrete distribution.";
        if (values.numPoints == nullptr)
            return {};
        // A temporary generator is built just to run its own parameter check, which keeps those
        // rules in the generator class.
        return MessageOf(RNGUniformDiscrete(0, ScalarOf(*values.minimum),
                                            ScalarOf(*values.maximum),
                                            ScalarOf(*values.numPoints))
                             .CheckParameters());
    case RandomDistribution::kExponential:
        if (values.mean == nullptr)
            return {};
        return MessageOf(RNGExponential(0, ScalarOf(*values.mean)).CheckParameters());
    }
    return {};
}
}  // namespace

std::string RefuseRandomNumberValues(const RandomNumberValues& values,
                                     RandomDistribution distribution)
{
    std::string refusal = RefuseEachValue(values);
    // Runs only after the single checks pass, because ScalarOf is applied there to whatever is
    // present.
    if (refusal.empty())
        refusal = RefuseDistribution(values, distribution);
    return refusal;
}

std::string RefuseSequence(const KrEvaledPrmValue* sequence)
{
    return IsRealVectorOrAbsent(sequence) ? std::string() : "Sequence must be a real vector.";
}
