// The runner's figures of signal scopes: the checks of "hx_scope_support", the axis ranges,
// the plot files gnuplot draws, and texts from the model file that try to reach gnuplot or
// leave the plot folder.
#include "GnuplotPlot.h"
#include "RunnerApp.h"
#include "ScopePlots.h"

#include "blocks/library_models.h"
#include "framework/ZxArrayList.h"

#include <korrin/env/kn_host_functions.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using blocktest::DialogTexts;

// The parameters every item of the check names, in order; none when the check passes.
std::vector<std::string> ProblemParams(const DialogTexts& texts)
{
    // The model's name "m" and the block's name "scope" make up the path "m/scope" that the call,
    // the messages and the block path below have to agree on.
    KRModel model(blocktest::LibraryPrototypes(), "m");
    model.addBlock("SignalScope", "scope");
    for (const auto& [name, text] : texts)
        model.setParam("scope", name, text);
    // Nothing below names this object. It is a named local so that it lives past the call to
    // "hx_scope_support"; a temporary would be gone before that line.
    const hxrun::ScopePlots plots(model, "unused");
    ZxArrayList arrays;
    zxArray* arguments[2] = {arrays.AddString("ParamChkAndFigureUpdate"), arrays.AddString("m/scope")};
    // A failed check comes back as a diagnostic rather than an exception, and a null pointer means
    // that the check passed. The loop then runs over an empty list and the function returns no
    // names.
    const knsvDiagnosticPtr failure = knsvFEVAL_NoThrow(0, nullptr, 2, arguments, "hx_scope_support");
    std::vector<std::string> params;
    const std::vector<knsvDiagnosticItem> items = failure ? failure->items : std::vector<knsvDiagnosticItem>{};
    for (const knsvDiagnosticItem& item : items) {
        EXPECT_EQ(item.identifier, "HxRunScope:InvalidParameter");
        EXPECT_NE(item.message.find("of scope 'm/scope'"), std::string::npos) << item.message;
        EXPECT_EQ(model.blockPaths(item), "m/scope");
        // The parameter is the first quoted word of the message, the scope's path the second. For
        // "Parameter 'YMin' of scope ..." the quotes stand at 10 and 15, so four characters from
        // 11 on are taken. A message that quoted something else first would break this.
        const std::size_t open = item.message.find('\''), close = item.message.find('\'', open + 1);
        params.push_back(item.message.substr(open + 1, close - open - 1));
    }
    return params;
}

TEST(ScopeSupport, EachFigureParameterTheRunnerUsesIsChecked)
{
    using Params = std::vector<std::string>;
    // Problems are compared in order, and one call reports them all, as the last row shows with
    // four. A crossed pair is reported on its lower limit: YMin 5 with YMax 4 names YMin alone.
    // XMin 10 is refused without an XMax in its row, so a limit is also compared with the other's
    // default. A figure position needs the hx_figureposition call around four numbers, the last
    // two above zero; blanks around the text are allowed.
    const struct {
        DialogTexts texts;
        Params problems;
    } cases[] = {
        {{}, {}},
        {{{"PlotType", "Continuous"}, {"XMin", "-5"}, {"XMax", "1e3"}, {"YMin", "-1"},
          {"YMax", "1"}},
         {}},
        {{{"PlotType", "Bar"}}, {"PlotType"}},
        {{{"XMin", "10"}}, {"XMin"}},
        {{{"XMin", "11"}, {"XMax", "10"}}, {"XMin"}},
        {{{"XMax", "Inf"}}, {"XMax"}},
        {{{"XMin", "NaN"}}, {"XMin"}},
        {{{"YMin", "[1 2]"}}, {"YMin"}},
        {{{"YMax", "1+2i"}}, {"YMax"}},
        {{{"YMax", "high"}}, {"YMax"}},
        {{{"YMin", "5"}, {"YMax", "4"}}, {"YMin"}},
        {{{"XLimitExceededOption", "Grow"}}, {"XLimitExceededOption"}},
        {{{"YLimitExceededOption", "Keep axis limits unchanged"}}, {}},
        {{{"YLimitExceededOption", ""}}, {"YLimitExceededOption"}},
        {{{"PositionFigure", " hx_figureposition([0 0 10 10]) "}}, {}},
        {{{"PositionFigure", "hx_figureposition([1 2 3])"}}, {"PositionFigure"}},
        {{{"PositionFigure", "hx_figureposition([1 2 0 3])"}}, {"PositionFigure"}},
        {{{"PositionFigure", "hx_figureposition([1 2 3 -3])"}}, {"PositionFigure"}},
        {{{"PositionFigure", "[5 60 25 25]"}}, {"PositionFigure"}},
        {{{"PositionFigure", "hx_figureposition([5 60 25 25]"}}, {"PositionFigure"}},
        {{{"PlotType", "Bar"}, {"XMax", "x"}, {"YMin", "20"}, {"PositionFigure", ""}},
         {"PlotType", "XMax", "YMin", "PositionFigure"}},
    };
    for (const auto& c : cases) {
        // The rows share one test, so the label tells which texts a failure belongs to.
        std::ostringstream label;
        for (const auto& [name, text] : c.texts)
            label << name << "=" << text << " ";
        EXPECT_EQ(ProblemParams(c.texts), c.problems) << label.str();
    }
}

TEST(ScopeAxes, LimitsStretchOverTheDataStayOrShiftWithIt)
{
    using hxrun::LimitRule;
    // Each row starts from the range 0 to 10. Stretch widens to the smallest and largest finite
    // value: -2 and 14, with NaN and infinity passed over. Shift keeps the width of 10 and takes
    // the values in order: 25 moves the range to 15..25, then 3 moves it to 3..13, so the same
    // values in another order can end elsewhere. In 5, 12, 11 only the 12 moves it, to 2..12.
    const struct {
        LimitRule rule;
        std::vector<double> values;
        double low, high;
    } cases[] = {
        {LimitRule::Stretch, {}, 0, 10},
        {LimitRule::Stretch, {3, -2, 14, std::nan(""), HUGE_VAL}, -2, 14},
        {LimitRule::Keep, {-20, 30}, 0, 10},
        {LimitRule::Shift, {5, 12, 11}, 2, 12},
        {LimitRule::Shift, {25, 3}, 3, 13},
        {LimitRule::Shift, {-4}, -4, 6},
    };
    for (const auto& c : cases) {
        const hxrun::AxisRange range = hxrun::FinalRange({0, 10}, c.rule, c.values);
        EXPECT_EQ(range.low, c.low) << static_cast<int>(c.rule) << " " << c.values.size();
        EXPECT_EQ(range.high, c.high) << static_cast<int>(c.rule) << " " << c.values.size();
    }
}

TEST(ScopeFiles, TextsFromTheModelStayGnuplotStringsAndFileNamesStayInTheFolder)
{
    // Gnuplot leaves backquotes, macros and backslashes alone inside single quotes, so these pass
    // unchanged. A single quote would end the string and is doubled; a line break would end the
    // command and becomes a blank. The last row's "\\n" is a backslash and a letter, not a line
    // break, and therefore stays.
    const struct {
        const char* text;
        const char* quoted;
    } strings[] = {
        {"queue", "'queue'"},
        {"it's", "'it''s'"},
        {"a\nset output '/x'\r; system(\"rm\")", "'a set output ''/x'' ; system(\"rm\")'"},
        {"`touch x` @macro \\n", "'`touch x` @macro \\n'"},
    };
    for (const auto& s : strings)
        EXPECT_EQ(hxrun::GnuplotString(s.text), s.quoted);
    // A slash turns into "-" and the other punctuation and blanks into "_", one for one, so ".."
    // gives "__" and no part of the path can name a parent folder. An empty path still gives a
    // usable stem.
    const struct {
        const char* path;
        const char* stem;
    } stems[] = {
        {"md1/Scope", "md1-Scope"},
        {"../../etc/passwd", "__-__-etc-passwd"},
        {"m/a b;system('x')", "m-a_b_system__x__"},
        {"", "_"},
    };
    for (const auto& s : stems)
        EXPECT_EQ(hxrun::SafeFileStem(s.path), s.stem);
}

// One scope on a step, through the runner with plots in a folder of the test's own.
class ScopeRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep runs that share the temporary folder apart, also
        // when tests run in parallel processes.
        folder_ = fs::temp_directory_path() /
                  ("hx_scope_plots_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    // GoogleTest calls this after a failed assertion or a skip in the test body too, so no folder
    // stays behind.
    void TearDown() override { fs::remove_all(folder_); }

    struct Result {
        int status;
        std::string out;
        std::string err;
    };
    // Writes the model to model.json in the test's folder and runs the runner in this process,
    // with both streams captured. The model's name matters beyond the JSON, as it heads the stem
    // of the plot files.
    Result Run(const std::string& modelName, const std::string& title, const fs::path& plots)
    {
        std::ostringstream model;
        // Json() adds the enclosing quotes itself, so the literal has none around the name and the
        // title. Stop time 5 with sample time 1 gives samples at 0 to 5, which is the 6 that the
        // logged "count" ends on.
        model << R"({"name": )" << Json(modelName) << R"(, "stop": 5, "blocks": [
            {"name": "Step", "type": "Step", "params": {"Time": 2, "After": 3, "SampleTime": 1}},
            {"name": "In", "type": "KR2HXGateway"},
            {"name": "Scope", "type": "SignalScope", "params": {"Title": )" << Json(title) << R"(,
                "PlotType": "Stem", "ShowCountPlotted": "on", "StatNumberArrived": "On"}},
            {"name": "Out", "type": "HX2KRGateway"}],
          "signalLines": [{"from": "Step:1", "to": "In:1"}, {"from": "In:1", "to": "Scope:1"},
                          {"from": "Scope:1", "to": "Out:1"}],
          "log": [{"signal": "Out:1", "name": "count"}]})";
        const fs::path file = folder_ / "model.json";
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the runner opens the file.
        std::ofstream(file, std::ios::binary) << model.str();
        hxrun::RunnerOptions options;
        options.modelPath = file.string();
        options.plotFolder = plots.string();
        std::ostringstream out, err;
        const int status = hxrun::RunRunner(options, out, err);
        return {status, out.str(), err.str()};
    }
    // Escapes the double quote, the backslash and the newline, which is enough for the texts of
    // these tests. Other control characters pass through as they are and would not be valid JSON.
    static std::string Json(const std::string& text)
    {
        std::string quoted = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\')
                quoted += '\\';
            if (c == '\n')
                quoted += "\\n";
            else
                quoted += c;
        }
        return quoted + "\"";
    }
    // Binary mode keeps the bytes as they are, which the PNG signature check relies on. A file
    // that can't be opened reads as an empty string, so the caller's comparison fails instead of
    // this function.
    static std::string ReadAll(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Folders are listed as well as files, which is why "plots" itself appears in the expected
    // set. The set makes the comparison independent of the order in which the folder is walked.
    static std::set<std::string> Files(const fs::path& folder)
    {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            names.insert(fs::relative(entry.path(), folder).string());
        return names;
    }

    fs::path folder_;
};

// Looks through PATH as a shell would, without starting a process. Empty entries are skipped:
// "/usr/bin::/bin" tests two folders. An unset PATH counts as empty and gives false.
bool IsGnuplotInstalled()
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && ::access((fs::path(folder) / "gnuplot").c_str(), X_OK) == 0)
            return true;
    return false;
}

// This has to be a macro, since GTEST_SKIP returns from the function it stands in; inside a helper
// it would leave the test body running.
#define REQUIRE_GNUPLOT()                                                                  \
    if (!IsGnuplotInstalled())                                                        \
    GTEST_SKIP() << "gnuplot is not installed (apt-get install gnuplot-nox); plot files are " \
                    "not drawn"

TEST_F(ScopeRun, PlotsAreWrittenAsPngAndSvgWithTheTitle)
{
    REQUIRE_GNUPLOT();
    const Result r = Run("steps", "Queue length over time", folder_ / "plots");
    ASSERT_EQ(r.status, hxrun::kExitOk) << r.out << r.err;
    const fs::path png = folder_ / "plots" / "steps-Scope.png";
    const fs::path svg = folder_ / "plots" / "steps-Scope.svg";
    // The heading and both paths are matched as one text, so their order, PNG before SVG, and the
    // indent are checked too.
    EXPECT_NE(r.out.find("Plots written:\n  " + png.string() + "\n  " + svg.string() + "\n"),
              std::string::npos)
        << r.out;
    const std::string image = ReadAll(png);
    // These are the eight bytes that open every PNG file. An empty image gives an empty substr and
    // a plain mismatch, not an exception.
    EXPECT_EQ(image.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_GT(image.size(), 2000u);
    // SVG is text, so the title and the point count can be searched for here, unlike in the PNG.
    const std::string drawing = ReadAll(svg);
    EXPECT_NE(drawing.find("<svg"), std::string::npos);
    EXPECT_NE(drawing.find("Queue length over time"), std::string::npos);
    // Six points counted (t = 0 .. 5) and the initial-value pass's.
    EXPECT_NE(drawing.find("7 points"), std::string::npos);
}

TEST_F(ScopeRun, HostileTitlesAndModelNamesNeitherRunCommandsNorLeaveThePlotFolder)
{
    REQUIRE_GNUPLOT();
    // This file appears only if one of the touch commands in the title below is carried out.
    const fs::path marker = folder_ / "ran";
    // The title combines a single quote, a double quote, backquotes and a line break with two
    // commands, one of which would send the output to x.png.
    const std::string title = "a'b\" `touch " + marker.string() + "`\nsystem('touch " +
                              marker.string() + "'); set output '" + (folder_ / "x.png").string() +
                              "'";
    const Result r = Run("../../up;system('x')", title, folder_ / "plots");
    ASSERT_EQ(r.status, hxrun::kExitOk) << r.out << r.err;
    EXPECT_FALSE(fs::exists(marker));
    // Comparing the whole listing shows both that the two plots were drawn and that nothing else,
    // such as x.png, was added to the test's folder.
    EXPECT_EQ(Files(folder_), (std::set<std::string>{"model.json", "plots",
                                                     "plots/__-__-up_system__x__-Scope.png",
                                                     "plots/__-__-up_system__x__-Scope.svg"}));
}

TEST_F(ScopeRun, APlotThatCannotBeWrittenIsAWarningNamingTheFile)
{
    // With a plain file at the plot folder's path, no file can be created below it. The test needs
    // no gnuplot check and runs on machines without it as well.
    std::ofstream(folder_ / "taken") << "a file, not a folder";
    const Result r = Run("steps", "t", folder_ / "taken");
    ASSERT_EQ(r.status, hxrun::kExitOk) << r.out << r.err;
    EXPECT_NE(r.out.find("Warning HxRunScope:PlotNotWritten: The plot files '" +
                         (folder_ / "taken" / "steps-Scope.png").string()),
              std::string::npos)
        << r.out;
    // The run still reaches its end and prints its log: six samples, without the initial-value
    // pass that the plot's own count includes.
    EXPECT_NE(r.out.find("count  6"), std::string::npos) << r.out;
}

TEST_F(ScopeRun, ABadFigureParameterStopsTheRunAtItsPlaceInTheFile)
{
    const fs::path file = folder_ / "model.json";
    // Run() has fixed scope parameters, so this model is written by hand. YMin is a JSON number
    // here, not a text, and with no YMax given it is compared with the default.
    std::ofstream(file) << R"({"name": "bad", "blocks": [
        {"name": "Scope", "type": "SignalScope", "params": {"YMin": 12}}]})";
    hxrun::RunnerOptions options;
    options.modelPath = file.string();
    options.plotFolder = (folder_ / "plots").string();
    std::ostringstream out, err;
    EXPECT_EQ(hxrun::RunRunner(options, out, err), hxrun::kExitRunFailed);
    EXPECT_NE(out.str().find("HxRunScope:InvalidParameter: Parameter 'YMin' of scope 'bad/Scope': "
                             "YMin must be less than YMax."),
              std::string::npos)
        << out.str();
    // The place counts blocks from zero in the order of the file's array, so the single scope is
    // blocks[0].
    EXPECT_NE(out.str().find("blocks[0].params.YMin"), std::string::npos) << out.str();
}

}  // namespace
