/*
 * Turns an update type and edge code into a newly made test. ForType chooses by type and hands the
 * edge to ForEdge for types 1 and 2 only; null from either means no match, which MakeSignalTrigger
 * turns into an error.
 */
#include "core/SignalUpdatePolicy.h"

#include "core/EngineError.h"

#include <string>

namespace {
template <class Rising, class Falling, class Either>
SignalUpdatePolicy* ForEdge(int edge)
{
    switch (edge) {
    case kEdgeRising: return new Rising;
    case kEdgeFalling: return new Falling;
    case kEdgeEither: return new Either;
    default: return nullptr;
    }
}

SignalUpdatePolicy* ForType(int updateType, int edge)
{
    switch (updateType) {
    case kUpdateDisabled: return new DisabledUpdate;
    case kUpdateSampleTimeHit:
    // Function calls share the test that accepts every update; the functionCall flag tells the two
    // types apart.
    case kUpdateFunctionCall: return new SampleTimeHit;
    // Type 1 with edge 2 gives TriggerEither, while type 0 accepts even edge 7.
    case kUpdateTrigger: return ForEdge<TriggerRising, TriggerFalling, TriggerEither>(edge);
    case kUpdateValueChange:
        return ForEdge<ValueChangeRising, ValueChangeFalling, ValueChangeEither>(edge);
    case kUpdateEnable: return new EnableUpdate;
    default: return nullptr;
    }
}
}  // namespace

SignalTrigger MakeSignalTrigger(int updateType, int edge)
{
    boost::shared_ptr<SignalUpdatePolicy> policy(ForType(updateType, edge));
    if (!policy)
        RaiseEngineError("Halvex:InvalidUpdateType",
                         "Signal update type " + std::to_string(updateType) + " with edge " +
                             std::to_string(edge) +
                             " is not valid: the type must be -1 to 4, and the edge of types "
                             "1 and 2 must be 0 (rising), 1 (falling) or 2 (either).");
    return {policy, updateType == kUpdateFunctionCall};
}
