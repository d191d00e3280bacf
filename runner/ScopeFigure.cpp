/*
 * Turns a scope block's dialog texts into a ScopeFigure and works out the range an axis ends with.
 * ReadScopeFigure sets one FigureReader over the block and the caller's problem list. The reader
 * fetches a text by parameter name and converts it; on failure it appends a problem and gives back
 * an empty or default result, so reading goes on past a bad parameter. Numeric texts pass through
 * knEvalText before they are checked. FinalRange works without a block: it needs the limits, the
 * rule and the values in order of arrival.
 */
#include "ScopeFigure.h"

#include <korrin/block/kn_eval.h>
#include <korrin/block/kr_root_block.h>
#include <korrin/block/ut_enum_strs.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace hxrun {

namespace {

using ArrayPtr = std::unique_ptr<zxArray, decltype(&zxDestroyArray)>;

// Holds references only, so the block and the problem list must outlive the reader. Problems are
// appended, and entries already in the list stay.
class FigureReader {
public:
    FigureReader(const KRRootBlock& block, std::vector<FigureProblem>& problems)
        : block_(block), problems_(problems)
    {
    }

    // The text of the named parameter; nothing, and a problem, when the block has none.
    std::optional<std::string> text(const std::string& name)
    {
        const int index = block_.getGrPrmIndexByName(name);
        if (index < 0) {
            problem(name, "the block has no parameter '" + name + "'");
            return std::nullopt;
        }
        return block_.getGrPrmValue(index);
    }

    // The value of the option the popup shows.
    std::optional<unsigned> option(const std::string& name)
    {
        const std::optional<std::string> label = text(name);
        // text() has already reported the missing parameter, so no second problem is added.
        if (!label)
            return std::nullopt;
        const KRPrmDesc* desc = block_.getGrPrmDesc(block_.getGrPrmIndexByName(name));
        unsigned value = 0;
        // A parameter without an option table is reported like a label the table does not know.
        // The null test must come first, as the lookup reads the table.
        if (desc->getEnumStrs() == nullptr ||
            !utEnumStrs_string_to_EnumValue(desc->getEnumStrs(), label->c_str(), &value)) {
            problem(name, "'" + *label + "' is not one of its options");
            return std::nullopt;
        }
        return value;
    }

    // Any text other than exactly "on" counts as off. The fallback applies only when the block
    // lacks the parameter, which text() also reports.
    bool checkbox(const std::string& name, bool fallback)
    {
        const std::optional<std::string> value = text(name);
        return value ? *value == "on" : fallback;
    }

    std::optional<double> finiteScalar(const std::string& name)
    {
        const std::optional<std::string> source = text(name);
        if (!source)
            return std::nullopt;
        std::string error;
        const ArrayPtr value(knEvalText(*source, error), &zxDestroyArray);
        // The type and the element count are tested before the first element is read, so an empty
        // matrix or a char array is turned down without touching its data.
        if (!value || !zxIsDouble(value.get()) || zxIsComplex(value.get()) ||
            zxGetNumberOfElements(value.get()) != 1 || !std::isfinite(zxGetPr(value.get())[0])) {
            problem(name, "'" + *source + "' is not a finite real number");
            return std::nullopt;
        }
        return zxGetPr(value.get())[0];
    }

    // Lower below upper, each finite; the default range otherwise.
    AxisRange limits(const std::string& lowName, const std::string& highName)
    {
        // Both limits are read before either is tested, so two bad texts give two problems.
        const std::optional<double> low = finiteScalar(lowName);
        const std::optional<double> high = finiteScalar(highName);
        if (!low || !high)
            return {};
        // Equal limits are refused too: 5 and 5 would leave an axis without width. The problem is
        // filed under the low parameter, and the range falls back to 0 to 10.
        if (!(*low < *high)) {
            problem(lowName, lowName + " must be less than " + highName);
            return {};
        }
        return {*low, *high};
    }

    // Checks the text only: ScopeFigure has no field for the position, so a good value leaves no
    // trace.
    void position(const std::string& name)
    {
        const std::optional<std::string> source = text(name);
        if (source && !IsFigurePosition(*source))
            problem(name, "'" + *source +
                              "' is not hx_figureposition([left bottom width height]) with a "
                              "positive width and height");
    }

private:
    static bool IsFigurePosition(const std::string& text)
    {
        const std::string head = "hx_figureposition(";
        const std::size_t first = text.find_first_not_of(' ');
        const std::size_t last = text.find_last_not_of(' ');
        // The npos test comes first, as compare throws for a start beyond the end of the text. The
        // last test keeps the length computed below from wrapping around.
        if (first == std::string::npos || text.compare(first, head.size(), head) != 0 ||
            text[last] != ')' || last < first + head.size())
            return false;
        std::string error;
        // For "hx_figureposition([10 20 300 200])" the head takes 18 characters and the closing
        // bracket is at 33, so 33 - 0 - 18 = 15 characters, "[10 20 300 200]", are evaluated.
        const ArrayPtr value(
            knEvalText(text.substr(first + head.size(), last - first - head.size()), error),
            &zxDestroyArray);
        if (!value || !zxIsDouble(value.get()) || zxIsComplex(value.get()) ||
            zxGetNumberOfElements(value.get()) != 4)
            return false;
        const double* p = zxGetPr(value.get());
        // Left and bottom may be zero or negative; only width and height must be above zero.
        return std::all_of(p, p + 4, [](double v) { return std::isfinite(v); }) && p[2] > 0 &&
               p[3] > 0;
    }

    void problem(const std::string& param, std::string message)
    {
        problems_.push_back({param, std::move(message)});
    }

    const KRRootBlock& block_;
    std::vector<FigureProblem>& problems_;
};

LimitRule RuleOf(std::optional<unsigned> option)
{
    // A missing option counts as 0 and so stretches, as does a value above 2.
    switch (option.value_or(0)) {
    case 1:
        return LimitRule::Keep;
    case 2:
        return LimitRule::Shift;
    default:
        return LimitRule::Stretch;
    }
}

// Dialog texts of one blank stand for no text.
std::string Label(const std::optional<std::string>& text)
{
    // A text with any other character is kept whole, including its leading and trailing blanks.
    return text && text->find_first_not_of(' ') != std::string::npos ? *text : std::string();
}

}  // namespace

ScopeFigure ReadScopeFigure(const KRRootBlock& block, std::vector<FigureProblem>& problems)
{
    FigureReader read(block, problems);
    ScopeFigure figure;
    const std::optional<unsigned> style = read.option("PlotType");
    // PlotStyle has the values 0 to 2, so the cast below always meets a named one. A style of 3
    // adds a problem and leaves Stair.
    if (style && *style > 2)
        problems.push_back({"PlotType", "the plot type has no style of drawing"});
    else if (style)
        figure.style = static_cast<PlotStyle>(*style);
    figure.x = read.limits("XMin", "XMax");
    figure.xRule = RuleOf(read.option("XLimitExceededOption"));
    figure.y = read.limits("YMin", "YMax");
    figure.yRule = RuleOf(read.option("YLimitExceededOption"));
    read.position("PositionFigure");
    figure.grid = read.checkbox("AxisGrid", true);
    figure.showCount = read.checkbox("ShowCountPlotted", false);
    figure.title = Label(read.text("Title"));
    figure.xLabel = Label(read.text("XLabel"));
    figure.yLabel = Label(read.text("YLabel"));
    return figure;
}

AxisRange FinalRange(const AxisRange& initial, LimitRule rule, const std::vector<double>& values)
{
    AxisRange range = initial;
    // The width comes from the initial limits, so repeated shifts keep the same span.
    const double width = initial.high - initial.low;
    for (double v : values) {
        // One infinite value would otherwise stretch or shift the axis to infinity.
        if (!std::isfinite(v))
            continue;
        if (rule == LimitRule::Stretch) {
            range.low = std::min(range.low, v);
            range.high = std::max(range.high, v);
        } else if (rule == LimitRule::Shift && v > range.high) {
            // The order of the values matters. From 0 to 10, the values 12 then 1 give 2 to 12 and
            // then 1 to 11, while 1 then 12 end at 2 to 12. Keep matches no branch, so its range
            // stays the initial one.
            range = {v - width, v};
        } else if (rule == LimitRule::Shift && v < range.low) {
            range = {v, v + width};
        }
    }
    return range;
}

}  // namespace hxrun
