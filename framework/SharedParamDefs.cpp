/*
 * Builds the dialog parameter definitions by allocating an HXBlockParamDef and initialising it as
 * a checkbox, popup or edit field. Names and prompts are fixed here, except in
 * MakeOnOffPopupParamDef, which takes them from its caller and serves the five statistics
 * functions. Tab and item version are passed through unchanged.
 */
#include "framework/SharedParamDefs.h"

#include "framework/ParamOptionTables.h"

#include <utility>

HXBlockParamDef* MakeEnableTOPortParamDef(int tab, int itemVersion)
{
    auto* definition = new HXBlockParamDef;
    definition->InitCheckbox("EnableTOPort", "Enable TO port for timed-out entities", tab, false,
                             itemVersion);
    return definition;
}

// Despite the name, the popup offers three choices: "Off" is 0, "On" is 1 and "Upon stop or pause"
// is 2. A change to this function or its table reaches every statistics parameter below.
HXBlockParamDef* MakeOnOffPopupParamDef(std::string name, std::string prompt, int tab,
                                        int itemVersion)
{
    auto* definition = new HXBlockParamDef;
    // The definition gets the address of the shared table, which has static storage and so
    // outlives the definition; a local table would not do here.
    definition->InitPopup(std::move(name), std::move(prompt), tab, &kStatisticsSwitchOptions,
                          false, itemVersion);
    return definition;
}

HXBlockParamDef* MakeStatNumberDepartedParamDef(int tab, int itemVersion)
{
    return MakeOnOffPopupParamDef("StatNumberDeparted", "Number of entities departed, #d", tab,
                                  itemVersion);
}

HXBlockParamDef* MakeStatNumberInBlockParamDef(int tab, int itemVersion)
{
    return MakeOnOffPopupParamDef("StatNumberInBlock", "Number of entities in block, #n", tab,
                                  itemVersion);
}

HXBlockParamDef* MakeStatAverageWaitParamDef(int tab, int itemVersion)
{
    return MakeOnOffPopupParamDef("StatAverageWait", "Average wait, w", tab, itemVersion);
}

HXBlockParamDef* MakeStatAverageQueueLengthParamDef(int tab, int itemVersion)
{
    return MakeOnOffPopupParamDef("StatAverageQueueLength", "Average queue length, len", tab,
                                  itemVersion);
}

HXBlockParamDef* MakeStatNumberTimedoutParamDef(int tab, int itemVersion)
{
    return MakeOnOffPopupParamDef("StatNumberTimedout", "Number of entities timed out, #to", tab,
                                  itemVersion);
}

// An edit field has no option table, and no range is set here, so limits on the capacity have to
// be checked elsewhere.
HXBlockParamDef* MakeCapacityParamDef(int tab, int itemVersion)
{
    auto* definition = new HXBlockParamDef;
    definition->InitEdit("Capacity", "Capacity", tab, false, itemVersion);
    return definition;
}

HXBlockParamDef* NewSignalEdgeTypeParamDef(int tab, int itemVersion)
{
    auto* definition = new HXBlockParamDef;
    // The options are "Rising" 0, "Falling" 1 and "Either" 2, from the shared edge table.
    definition->InitPopup("SignalEdgeType", "Type of change in signal value: ", tab,
                          &kSignalEdgeOptions, false, itemVersion);
    return definition;
}

// Creates the checkbox alone; nothing here ties it to the EventPriority field, so a dialog that
// needs both must call both functions.
HXBlockParamDef* MakeSpecifyEventPriorityParamDef(int tab, int itemVersion)
{
    auto* definition = new HXBlockParamDef;
    definition->InitCheckbox("SpecifyEventPriority",
                             "Resolve simultaneous signal updates according to event priority",
                             tab, false, itemVersion);
    return definition;
}

HXBlockParamDef* MakeEventPriorityParamDef(int tab, int itemVersion)
{
    auto* definition = new HXBlockParamDef;
    definition->InitEdit("EventPriority", "Event Priority: ", tab, false, itemVersion);
    return definition;
}
