/*
 * Defines the shared popup tables: file-local arrays of label and value pairs, and the exported
 * records that join such an array to its entry count.
 */
#include "framework/ParamOptionTables.h"

namespace {

const EnumStr kStatisticsSwitch[] = {{"Off", 0}, {"On", 1}, {"Upon stop or pause", 2}};
const EnumStr kTriggerType[] = {{"Sample-time hit from port ts", 0},
                                {"Trigger from port tr", 1},
                                {"Change in signal from port vc", 2},
                                {"Function call from port fcn", 3}};
const EnumStr kSignalEdge[] = {{"Rising", 0}, {"Falling", 1}, {"Either", 2}};
const EnumStr kServiceTimeSource[] = {{"Dialog", 0}, {"Signal port t", 1}};
const EnumStr kEntityType[] = {{"Blank", 0}, {"Standard", 1}};
const EnumStr kMissingAttribute[] = {{"Error", 0}, {"Default value", 1}, {"Warn", 2}};

// N is deduced from the array, so the count follows when an entry is added or dropped.
template <std::size_t N>
constexpr EnumStrs Table(const EnumStr (&entries)[N])
{
    return {N, entries};
}

}  // namespace

const EnumStrs kStatisticsSwitchOptions = Table(kStatisticsSwitch);
constinit const EnumStrs kTriggerTypeOptions = Table(kTriggerType);
// The count 3 is written by hand and cuts off the entry with value 3, which must therefore stay
// last in kTriggerType.
constinit const EnumStrs kSignalEventTypeOptions = {3, kTriggerType};
const EnumStrs kSignalEdgeOptions = Table(kSignalEdge);
const EnumStrs kServiceTimeSourceOptions = Table(kServiceTimeSource);
const EnumStrs kEntityTypeOptions = Table(kEntityType);
const EnumStrs kMissingAttributeOptions = Table(kMissingAttribute);
