// When a signal update is an event for its block: a test of the value before the update
// against the value after it. Every test uses plain floating-point comparisons, so a NaN on
// either side is never an event except for SampleTimeHit, and 0 and -0 are equal.
#pragma once

#include "core/ValueCrossings.h"

#include <boost/shared_ptr.hpp>

class SignalUpdatePolicy {
public:
    virtual bool IsEvent(double previous, double current) const = 0;
    virtual ~SignalUpdatePolicy() = default;
};

// Update type codes, and the edge codes of types 1 and 2.
enum SignalUpdateType {
    kUpdateDisabled = -1,
    kUpdateSampleTimeHit = 0,
    kUpdateTrigger = 1,
    kUpdateValueChange = 2,
    kUpdateFunctionCall = 3,
    kUpdateEnable = 4,
};
enum SignalEdge { kEdgeRising = 0, kEdgeFalling = 1, kEdgeEither = 2 };

// The trigger a reactive input installs for an update type and edge, and whether the input
// is a function-call input (its value reads 0 and every update runs). A type outside -1..4,
// or types 1 and 2 with an edge outside 0..2, would leave the input without a trigger: they
// raise "Halvex:InvalidUpdateType".
struct SignalTrigger {
    boost::shared_ptr<SignalUpdatePolicy> policy;
    bool functionCall;
};
SignalTrigger MakeSignalTrigger(int updateType, int edge);

class DisabledUpdate : public SignalUpdatePolicy {
public:
    bool IsEvent(double, double) const override { return false; }
};

class SampleTimeHit : public SignalUpdatePolicy {
public:
    bool IsEvent(double, double) const override { return true; }
};

class TriggerRising : public SignalUpdatePolicy {
public:
    bool IsEvent(double p, double c) const override { return IsRisingCrossing(p, c); }
};

class TriggerFalling : public SignalUpdatePolicy {
public:
    bool IsEvent(double p, double c) const override { return IsFallingCrossing(p, c); }
};

class TriggerEither : public SignalUpdatePolicy {
public:
    bool IsEvent(double p, double c) const override
    {
        return IsRisingCrossing(p, c) || IsFallingCrossing(p, c);
    }
};

class ValueChangeRising : public SignalUpdatePolicy {
public:
    bool IsEvent(double p, double c) const override { return IsLess(p, c); }
};

class ValueChangeFalling : public SignalUpdatePolicy {
public:
    bool IsEvent(double p, double c) const override { return IsGreater(p, c); }
};

class ValueChangeEither : public SignalUpdatePolicy {
public:
    bool IsEvent(double p, double c) const override { return IsLess(p, c) || IsGreater(p, c); }
};

// Crossing between positive and not positive, either way.
class EnableUpdate : public SignalUpdatePolicy {
public:
    bool IsEvent(double p, double c) const override
    {
        return IsFallingFromPositive(p, c) || IsRisingToPositive(p, c);
    }
};
