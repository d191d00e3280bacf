// Option tables that several block types share, in the host's layout; each option's value is
// its index. Tables of a single block type live with that block.
#pragma once

#include <korrin/block/ut_enum_strs.h>

// "Off", "On", "Upon stop or pause": every statistic popup.
extern const EnumStrs kStatisticsSwitchOptions;
// "Sample-time hit from port ts", "Trigger from port tr", "Change in signal from port vc",
// "Function call from port fcn".
extern const EnumStrs kTriggerTypeOptions;
// Its first three entries: the signal-based events without the function call. Both are
// constant-initialised from one array, so they agree whatever order the library's files are
// initialised in.
extern const EnumStrs kSignalEventTypeOptions;
// "Rising", "Falling", "Either".
extern const EnumStrs kSignalEdgeOptions;
// "Dialog", "Signal port t".
extern const EnumStrs kServiceTimeSourceOptions;
// "Blank", "Standard".
extern const EnumStrs kEntityTypeOptions;
// "Error", "Default value", "Warn".
extern const EnumStrs kMissingAttributeOptions;
