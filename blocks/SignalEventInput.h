// The signal input of the blocks that react to signal-based events (generators, gates,
// filter, latch): its dialog keeps an update type, an edge, a priority switch and a priority,
// and the input policy is made from them. The priority switch picks between a reaction at the
// dialog's priority and the block's own reaction without one (an event at priority -2 or a
// direct run inside the update).
#pragma once

#include <boost/shared_ptr.hpp>

#include <cstdint>

class EventCallback;
class HXBlock;
class HXBlockParamDefList;
class HXBlockParams;
class HXExecBlock;
class ReactiveInportPolicy;

// Where the dialog keeps the four settings: parameter indexes.
struct SignalEventParams {
    int updateType;       // popup: the update codes of the reactive inputs
    int edge;             // popup: "Rising", "Falling", "Either"
    int specifyPriority;  // checkbox
    int priority;         // edit
};

// The settings as the input policy takes them.
struct SignalEventSettings {
    int updateType;
    int edge;
    int executionType;
    std::int32_t priority;  // the dialog's, truncated toward zero
};

// executionWithoutPriority: the block's execution type while the priority switch is off.
SignalEventSettings ReadSignalEventSettings(const HXBlockParams& params,
                                            const SignalEventParams& where,
                                            int executionWithoutPriority);

// A reactive input muted during the initial-value pass (HXExecContext::CreateReactiveInport).
boost::shared_ptr<ReactiveInportPolicy> CreateSignalEventInput(HXExecBlock& block, int port,
                                                               const SignalEventSettings& settings,
                                                               EventCallback* callback);

// Before compiling: the block's defaults, and input 0 a function-call input with dynamic
// dims when it reacts to function calls (and is shown).
void DeclareSignalEventInputData(HXBlock& block, int updateType);

// Dialog callback of an update-type popup: the edge popup is shown for a trigger (prompt
// "Trigger type: ") and a value change (prompt "Type of change in signal value: "), hidden for
// any other update type.
void ShowSignalEdgeParam(HXBlock& block, int edgeParam, int updateType);

// Appends the edge popup, the priority switch and the priority (SharedParamDefs.h) after the
// update-type popup, so that the four settings sit at consecutive indexes.
void AddSignalEventParams(HXBlockParamDefList& list, int tab);
// The settings of a dialog that keeps them so, from the update type's index.
constexpr SignalEventParams SignalEventParamsFrom(int updateType)
{
    return {updateType, updateType + 1, updateType + 2, updateType + 3};
}
