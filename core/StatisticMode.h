// The option index of every statistic switch of a block dialog ("Stat..." popups): whether a
// statistic is shown on a port. A statistic that is off is still kept.
#pragma once

enum StatisticMode {
    kStatisticOff = 0,             // "Off": no port
    kStatisticOn = 1,              // "On": a port
    kStatisticUponStopOrPause = 2, // "Upon stop or pause": a port, as On
};

// Modes outside the table show no port either.
inline constexpr bool HasStatisticPort(int mode)
{
    return mode == kStatisticOn || mode == kStatisticUponStopOrPause;
}
