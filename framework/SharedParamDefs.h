// Dialog parameter definitions that several block types share. Each returns a new definition
// (owned by the caller) for the given tab and item version; none is tunable.
#pragma once

#include "framework/HXBlockParamDef.h"

HXBlockParamDef* MakeEnableTOPortParamDef(int tab, int itemVersion);
// A statistics-switch popup.
HXBlockParamDef* MakeOnOffPopupParamDef(std::string name, std::string prompt, int tab,
                                        int itemVersion);
HXBlockParamDef* MakeStatNumberDepartedParamDef(int tab, int itemVersion);
HXBlockParamDef* MakeStatNumberInBlockParamDef(int tab, int itemVersion);
HXBlockParamDef* MakeStatAverageWaitParamDef(int tab, int itemVersion);
HXBlockParamDef* MakeStatAverageQueueLengthParamDef(int tab, int itemVersion);
HXBlockParamDef* MakeStatNumberTimedoutParamDef(int tab, int itemVersion);
HXBlockParamDef* MakeCapacityParamDef(int tab, int itemVersion);

// The signal-event trio of the blocks that react to a signal: the edge popup ("Rising",
// "Falling", "Either"; its prompt changes with the update type, see ShowSignalEdgeParam), the
// checkbox that puts reactions at the dialog's priority, and that priority.
HXBlockParamDef* NewSignalEdgeTypeParamDef(int tab, int itemVersion);
HXBlockParamDef* MakeSpecifyEventPriorityParamDef(int tab, int itemVersion);
HXBlockParamDef* MakeEventPriorityParamDef(int tab, int itemVersion);
