// The Signal Scope's dialog parameters by index, and the values of the popups the library's
// own code reads; the block and its exec block share them.
#pragma once

struct SignalScopeParams {
    enum Param {
        kPlotType = 0,
        kXInputOptionSignal = 1,
        kOpenScopeAtSimStart = 2,
        kXMax = 3,
        kXMin = 4,
        kXLimitExceededOption = 5,
        kYMax = 6,
        kYMin = 7,
        kYLimitExceededOption = 8,
        kAxisGrid = 9,
        kTitle = 10,
        kXLabel = 11,
        kYLabel = 12,
        kPositionFigure = 13,
        kShowCountPlotted = 14,
        kDataStoreOption = 15,
        kDataPointsLimit = 16,
        kStatNumberArrived = 17,
        kLineDisables = 18,
        kLineColors = 19,
        kLineStyles = 20,
        kLineMarkers = 21,
        kShowToolbar = 22,
    };
    // Option values of the popups the block's own code reads.
    enum XInputOption { kXFromEventTime = 0, kXFromIndex = 1 };
    enum LimitExceededOption { kStretchLimits = 0, kKeepLimits = 1, kShiftLimits = 2 };
    enum DataStoreOption { kStoreDisabled = 0, kStoreUnlimited = 1, kStoreLimited = 2 };
};
