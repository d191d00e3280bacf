/*
 * Draws a scope figure as PNG and SVG by writing a data file and a script to a scratch folder and
 * running gnuplot on them. DrawWithGnuplot() leads the way: it writes the points, takes the
 * commands from GnuplotScript(), starts the process and judges the result by exit status and by
 * the two image files. The scratch folder also holds gnuplot's log, from which the error text is
 * taken before the folder goes.
 */
#include "GnuplotPlot.h"

#include "RunReport.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to the child, so that gnuplot sees the same environment as the caller.
extern char** environ;

namespace hxrun {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSize = "size 800,600";

std::string Range(const AxisRange& range)
{
    return "[" + NumberText(range.low) + ":" + NumberText(range.high) + "]";
}

const char* PlotWith(PlotStyle style)
{
    switch (style) {
    case PlotStyle::Stem:
        // The comma starts a second plot of the same data, since an empty file name in gnuplot
        // repeats the previous one: impulses draw the stems, points their heads.
        return "impulses lw 1.5 lc rgb '#0000ff', "
               "'' using 1:2 with points pt 7 ps 0.6 lc rgb '#0000ff'";
    case PlotStyle::Continuous:
        return "lines lw 1.5 lc rgb '#0000ff'";
    case PlotStyle::Stair:
        break;
    }
    return "steps lw 1.5 lc rgb '#0000ff'";
}

// One figure's commands, drawn on whichever terminal is set.
void WriteFigure(std::ostream& out, const ScopeFigure& figure, const ScopePoints& points,
                 const std::string& dataFile)
{
    // noenhanced keeps characters such as _ and ^ literal; gnuplot would otherwise read them as
    // subscript and superscript marks.
    out << "set title " << GnuplotString(figure.title) << " noenhanced\n"
        << "set xlabel " << GnuplotString(figure.xLabel) << " noenhanced\n"
        << "set ylabel " << GnuplotString(figure.yLabel) << " noenhanced\n"
        << (figure.grid ? "set grid\n" : "unset grid\n")
        << "set xrange " << Range(FinalRange(figure.x, figure.xRule, points.x)) << "\n"
        << "set yrange " << Range(FinalRange(figure.y, figure.yRule, points.y)) << "\n"
        << "unset key\n";
    if (figure.showCount)
        out << "set label 1 " << GnuplotString(std::to_string(points.x.size()) + " points")
            << " at graph 0.02, graph 0.95 noenhanced\n";
    // Without points there is nothing to read from the data file, yet gnuplot needs a plot command
    // to produce an image; plotting NaN gives the empty axes.
    if (points.x.empty())
        out << "plot NaN notitle\n";
    else
        out << "plot " << GnuplotString(dataFile) << " using 1:2 with " << PlotWith(figure.style)
            << "\n";
}

// A folder of its own for one figure's script and data, removed with it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        // mkdtemp replaces the six X in place and creates the folder. path_ is set only on
        // success, so an empty path_ means that there is no folder to use or remove.
        std::string pattern = (fs::temp_directory_path() / "hx_plot_XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~ScratchFolder()
    {
        // The error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty())
            fs::remove_all(path_, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    std::string file(const char* name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// gnuplot's exit status; -1 when it could not be started.
int RunGnuplot(const std::string& script, const std::string& log)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With an empty standard input gnuplot cannot sit waiting for someone to type.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in order: standard output already goes to the log here, so standard error
    // joins it there.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::string program = "gnuplot";
    std::string argument = script;
    // No shell is involved, so the script's path needs no quoting. argv wants writable characters,
    // hence the local strings, which outlive the spawn call.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "gnuplot", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR tries again; other
    // errors give up.
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The last line gnuplot wrote, which names its complaint.
std::string LastLine(const std::string& file)
{
    std::ifstream in(file);
    std::string line, last;
    // Lines that are empty or hold only blanks and carets are passed over, as gnuplot uses a caret
    // line just to mark a position.
    while (std::getline(in, line))
        if (line.find_first_not_of(" ^") != std::string::npos)
            last = line;
    return last;
}

bool IsWritten(const std::string& file)
{
    std::error_code ec;
    return fs::is_regular_file(file, ec) && fs::file_size(file, ec) > 0;
}

}  // namespace

std::string GnuplotString(const std::string& text)
{
    // In gnuplot's single-quoted strings a backslash is literal and a quote is doubled, so it's
    // becomes 'it''s'. Control characters turn into blanks, since a line break would end the
    // command.
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "''";
        else if (std::iscntrl(static_cast<unsigned char>(c)))
            quoted += ' ';
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string SafeFileStem(const std::string& blockPath)
{
    // Top/My Scope gives Top-My_Scope; no slash survives, so the stem cannot name a subfolder.
    std::string stem;
    for (char c : blockPath) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
            stem += c;
        else
            stem += c == '/' ? '-' : '_';
    }
    return stem.empty() ? "_" : stem;
}

std::string GnuplotScript(const ScopeFigure& figure, const ScopePoints& points,
                          const std::string& dataFile, const std::string& pngFile,
                          const std::string& svgFile)
{
    std::ostringstream script;
    // The figure is written out twice, once per terminal, so both images come from one gnuplot run
    // over the same data.
    script << "set terminal pngcairo " << kSize << " noenhanced\n"
           << "set output " << GnuplotString(pngFile) << "\n";
    WriteFigure(script, figure, points, dataFile);
    script << "set terminal svg " << kSize << " noenhanced\n"
           << "set output " << GnuplotString(svgFile) << "\n";
    WriteFigure(script, figure, points, dataFile);
    // Closes the SVG file, so that it is complete before gnuplot ends.
    script << "set output\n";
    return script.str();
}

std::optional<std::string> DrawWithGnuplot(const ScopeFigure& figure, const ScopePoints& points,
                                           const std::string& pngFile, const std::string& svgFile)
{
    // Declared first, so that the folder outlives all use of its files and is removed on each
    // return.
    const ScratchFolder scratch;
    if (!scratch.ok())
        return "no temporary folder for gnuplot's files";
    const std::string dataFile = scratch.file("points.dat");
    const std::string scriptFile = scratch.file("figure.gp");
    const std::string logFile = scratch.file("gnuplot.log");
    {
        std::ofstream data(dataFile, std::ios::binary);
        // Stops at the shorter of the two lists, so each line has both coordinates.
        for (std::size_t i = 0; i < points.x.size() && i < points.y.size(); ++i)
            data << NumberText(points.x[i]) << ' ' << NumberText(points.y[i]) << '\n';
        std::ofstream script(scriptFile, std::ios::binary);
        script << GnuplotScript(figure, points, dataFile, pngFile, svgFile);
        // Flushing before the check brings out late write errors, and the block's end closes both
        // files before gnuplot opens them.
        if (!data.flush() || !script.flush())
            return "gnuplot's files could not be written";
    }
    std::error_code ec;
    // Images of an earlier run are removed first, or IsWritten() could take them for this run's.
    fs::remove(pngFile, ec);
    fs::remove(svgFile, ec);
    const int status = RunGnuplot(scriptFile, logFile);
    if (status < 0)
        return "gnuplot could not be run";
    // An exit status of 0 is not enough: both images must also exist and hold something.
    if (status != 0 || !IsWritten(pngFile) || !IsWritten(svgFile)) {
        const std::string complaint = LastLine(logFile);
        return complaint.empty() ? "gnuplot failed" : "gnuplot: " + complaint;
    }
    return std::nullopt;
}

}  // namespace hxrun
