// What a signal scope's dialog asks of its figure, as the runner's host environment reads it
// from the block's dialog texts by parameter name, and the axis ranges a figure ends with.
#pragma once

#include <string>
#include <vector>

class KRRootBlock;

namespace hxrun {

enum class PlotStyle { Stair, Stem, Continuous };
// What an axis does when a value falls beyond its limits.
enum class LimitRule { Stretch, Keep, Shift };

struct AxisRange {
    double low = 0.0;
    double high = 10.0;
};

struct ScopeFigure {
    PlotStyle style = PlotStyle::Stair;
    AxisRange x;                     // initial limits
    AxisRange y;
    LimitRule xRule = LimitRule::Stretch;
    LimitRule yRule = LimitRule::Stretch;
    bool grid = true;
    bool showCount = false;
    std::string title;
    std::string xLabel;
    std::string yLabel;
};

// A parameter the figure cannot use: its name and why.
struct FigureProblem {
    std::string param;
    std::string message;
};

// Reads the scope's figure; every parameter that is missing or unusable adds a problem and
// leaves its default: plot type, axis limits (finite real scalars, lower below upper), limit
// options and the figure position ("hx_figureposition([left bottom width height])", width and
// height positive).
ScopeFigure ReadScopeFigure(const KRRootBlock& block, std::vector<FigureProblem>& problems);

// The range an axis shows at the end: the initial limits, stretched over every finite value,
// kept, or shifted along as each value in turn fell beyond them.
AxisRange FinalRange(const AxisRange& initial, LimitRule rule, const std::vector<double>& values);

}  // namespace hxrun
