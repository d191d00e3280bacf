// Sample times: when the host runs a block. The host passes records by shared pointer.
#pragma once

#include <boost/shared_ptr.hpp>

// A sample-time record. Special kinds are marked by period and offset pairs:
// ZOH-continuous (0, 1), inherited (-1, 0), triggered (-1, -1), variable (-2, 0);
// every other valid pair is discrete periodic with period > 0 and 0 <= offset < period.
struct knSampleTime {
    double period;
    double offset;
};
using knSampleTimePtr = boost::shared_ptr<const knSampleTime>;

enum class knSampleTimeKind { ZOHContinuous, Inherited, Triggered, Variable, Discrete, Invalid };

// Raises "Korrin:InvalidSampleTime" for a pair that is none of the kinds above.
knSampleTimePtr knCreateSampleTime(double period, double offset);
// The one shared ZOH-continuous record: runs at every major step.
const knSampleTimePtr& knGetTsZOHContinuous();

knSampleTimeKind knGetTsKind(const knSampleTime& ts);
// A null record is of no kind.
bool knIsZOHContinuousTs(const knSampleTimePtr& ts);
bool knIsInheritedTs(const knSampleTimePtr& ts);
bool knIsTriggeredTs(const knSampleTimePtr& ts);
bool knIsVariableTs(const knSampleTimePtr& ts);
bool knIsDiscreteTs(const knSampleTimePtr& ts);
