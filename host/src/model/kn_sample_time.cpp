/*
 * Classifies a sample time, a pair of period and offset, and makes shared, immutable ones.
 * Creation and the predicates at the end use the same classification, so a pair that creation
 * accepts never counts as Invalid later.
 */
#include <korrin/model/kn_sample_time.h>

#include "diagnostics/kn_raise.h"

#include <boost/make_shared.hpp>

#include <cmath>

knSampleTimeKind knGetTsKind(const knSampleTime& ts)
{
    // The special pairs are matched exactly: a period of -1 with an offset of 0.5 fits none of
    // them and ends as Invalid.
    const double p = ts.period, o = ts.offset;
    if (p == 0.0 && o == 1.0)
        return knSampleTimeKind::ZOHContinuous;
    if (p == -1.0 && o == 0.0)
        return knSampleTimeKind::Inherited;
    if (p == -1.0 && o == -1.0)
        return knSampleTimeKind::Triggered;
    if (p == -2.0 && o == 0.0)
        return knSampleTimeKind::Variable;
    // The offset must lie within one period: [0.1, 0.05] is Discrete, while [0.1, 0.1] and [0, 0]
    // are Invalid. NaN fails these comparisons too.
    if (std::isfinite(p) && p > 0.0 && o >= 0.0 && o < p)
        return knSampleTimeKind::Discrete;
    return knSampleTimeKind::Invalid;
}

knSampleTimePtr knCreateSampleTime(double period, double offset)
{
    const knSampleTime ts{period, offset};
    if (knGetTsKind(ts) == knSampleTimeKind::Invalid)
        knRaise("Korrin:InvalidSampleTime", "Invalid sample time [" + knNumberText(period) + ", " +
                                                knNumberText(offset) + "].");
    return boost::make_shared<const knSampleTime>(ts);
}

const knSampleTimePtr& knGetTsZOHContinuous()
{
    static const knSampleTimePtr zoh = boost::make_shared<const knSampleTime>(knSampleTime{0.0, 1.0});
    return zoh;
}

namespace {
// A null pointer has no kind, so the predicates below answer false for it.
bool isKind(const knSampleTimePtr& ts, knSampleTimeKind kind) { return ts && knGetTsKind(*ts) == kind; }
}  // namespace

bool knIsZOHContinuousTs(const knSampleTimePtr& ts) { return isKind(ts, knSampleTimeKind::ZOHContinuous); }
bool knIsInheritedTs(const knSampleTimePtr& ts) { return isKind(ts, knSampleTimeKind::Inherited); }
bool knIsTriggeredTs(const knSampleTimePtr& ts) { return isKind(ts, knSampleTimeKind::Triggered); }
bool knIsVariableTs(const knSampleTimePtr& ts) { return isKind(ts, knSampleTimeKind::Variable); }
bool knIsDiscreteTs(const knSampleTimePtr& ts) { return isKind(ts, knSampleTimeKind::Discrete); }
