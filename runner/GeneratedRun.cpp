/*
 * Builds and runs a generated C program through the shell, then checks its logged rows against a
 * simulation. CompileProgram() must succeed before RunProgram(), which parses the program's
 * captured output into loggers. RunComparison then hands out one sink per simulated signal; each
 * sink walks its logger's rows in step with the simulation, and report() is meant for after the
 * last row, when surplus program rows can be told from rows still to come.
 */
#include "GeneratedRun.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace hxrun {

namespace {
namespace fs = std::filesystem;

// A path as one word of a shell command.
std::string ShellWord(const std::string& text)
{
    // Single quotes keep the shell from interpreting anything inside; a quote in the text closes
    // the word, adds an escaped quote and reopens it, so it's becomes 'it'\''s'.
    std::string word = "'";
    for (char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

std::string FileText(const fs::path& path)
{
    // A file that cannot be opened gives empty text, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Comparing bits is stricter than == for zeros, as 0.0 and -0.0 differ, and looser for NaN, as two
// NaNs of the same bits match.
bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool SameRow(const KRLoggedRow& a, const KRLoggedRow& b)
{
    if (!SameBits(a.time, b.time) || a.values.size() != b.values.size())
        return false;
    for (std::size_t e = 0; e < a.values.size(); ++e)
        if (!SameBits(a.values[e], b.values[e]))
            return false;
    return true;
}

std::string RowText(const KRLoggedRow* row)
{
    if (row == nullptr)
        return "no row";
    std::ostringstream text;
    // 17 significant digits tell any two different finite doubles apart, so a difference in the
    // last bit still shows in the message.
    text.precision(17);
    text << "t = " << row->time << ":";
    for (double value : row->values)
        text << " " << value;
    return text.str();
}
}  // namespace

bool CompileProgram(const std::string& folder, const std::string& libraryPath, std::ostream& err)
{
    const fs::path dir(folder);
    // The library's folder is also built into the program as its run-time search path; a relative
    // one would depend on the directory the program is started from.
    const fs::path library = fs::absolute(libraryPath);
    // With -Werror a mere warning fails the build. Both output streams of the compiler go to
    // cc.txt, which is read back only on failure.
    const std::string command = std::string(HX_C_COMPILER) + " -std=c99 -pedantic -Wall -Werror -O2 " +
                                HX_C_SANITIZE_FLAGS + " -I" + ShellWord(dir.string()) + " -I" +
                                ShellWord(HX_RUNTIME_INCLUDE_DIR) + " " + ShellWord((dir / "model.c").string()) +
                                " -o " + ShellWord((dir / "model").string()) + " " + ShellWord(library.string()) +
                                " -Wl,-rpath," + ShellWord(library.parent_path().string()) + " -lm > " +
                                ShellWord((dir / "cc.txt").string()) + " 2>&1";
    if (std::system(command.c_str()) == 0)
        return true;
    err << "The generated program does not compile:\n" << FileText(dir / "cc.txt");
    return false;
}

std::optional<knProgramOutput> RunProgram(const std::string& folder, std::ostream& err)
{
    const fs::path dir(folder);
    const fs::path output = dir / "output.txt";
    // Only standard output is captured for parsing; what the program writes to standard error
    // still reaches the caller's.
    const std::string command = ShellWord((dir / "model").string()) + " > " + ShellWord(output.string());
    const int status = std::system(command.c_str());
    // The exit status may be read only after a normal exit; otherwise the message shows -1.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        err << "The generated program failed (status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ").\n";
        return std::nullopt;
    }
    std::ifstream in(output, std::ios::binary);
    try {
        return knReadProgramOutput(in);
    } catch (const knsvDiagnosticException& e) {
        err << e.message() << "\n";
        return std::nullopt;
    }
}

// One simulated signal against the program's rows of the same logger; keeps the first
// difference only.
class RunComparison::SignalCheck : public KRLogSink {
public:
    SignalCheck(const LoggedSignal& signal, const knProgramOutput::Logger* logger)
        : signal_(signal), logger_(logger)
    {
    }

    void row(double time, const double* values, int count) override
    {
        // After the first difference rows_ stands still as well; difference() needs it only while
        // none has been found.
        if (logger_ == nullptr || difference_)
            return;
        const KRLoggedRow mine{time, std::vector<double>(values, values + count)};
        // Rows are paired by position, not by time. If the program logged 3 rows, the fourth
        // simulated one has index 3, finds no partner and is reported as "generated no row".
        const KRLoggedRow* theirs = rows_ < logger_->rows.size() ? &logger_->rows[rows_] : nullptr;
        if (theirs == nullptr || !SameRow(mine, *theirs))
            difference_ = Difference(rows_, RowText(&mine), RowText(theirs));
        ++rows_;
    }

    // The first difference, also a program that logged more rows than the simulation.
    std::optional<std::string> difference() const
    {
        if (logger_ == nullptr)
            return "The generated program logs no signal \"" + signal_.label + "\".";
        // Surplus program rows show only once the simulation is over: with 4 simulated rows and 5
        // generated ones, rows_ is 4 and row 4 is reported as "simulated no row".
        if (!difference_ && rows_ < logger_->rows.size())
            return Difference(rows_, RowText(nullptr), RowText(&logger_->rows[rows_]));
        return difference_;
    }

private:
    std::string Difference(std::size_t row, const std::string& mine, const std::string& theirs) const
    {
        return "\"" + signal_.label + "\" differs at row " + std::to_string(row) + ": simulated " + mine +
               ", generated " + theirs;
    }

    LoggedSignal signal_;
    const knProgramOutput::Logger* logger_;   // null: the program logs no such signal
    std::size_t rows_ = 0;                    // simulated rows seen
    std::optional<std::string> difference_;
};

// Only a reference is kept, and the checks point into its loggers, so the program's output must
// outlive the comparison and stay unchanged.
RunComparison::RunComparison(const knProgramOutput& generated) : generated_(generated) {}
// Defined here, where SignalCheck is complete, because destroying the unique_ptrs needs its full
// type.
RunComparison::~RunComparison() = default;

KRLogSink* RunComparison::observe(const LoggedSignal& signal)
{
    const knProgramOutput::Logger* logger = nullptr;
    for (const knProgramOutput::Logger& candidate : generated_.loggers)
        if (candidate.name == signal.loggerName)
            logger = &candidate;
    // Each check is allocated on its own, so the sink pointers handed out stay valid when checks_
    // grows.
    checks_.push_back(std::make_unique<SignalCheck>(signal, logger));
    return checks_.back().get();
}

bool RunComparison::report(std::ostream& out) const
{
    for (const auto& check : checks_)
        if (const std::optional<std::string> difference = check->difference()) {
            out << *difference << "\n";
            return false;
        }
    // By now each observed signal has matched a logger, so a differing count points to signals
    // that only one side accounts for, such as a logger nobody observed.
    if (generated_.loggers.size() != checks_.size()) {
        out << "The generated program logs " << generated_.loggers.size() << " signals, the simulation "
            << checks_.size() << ".\n";
        return false;
    }
    out << "identical\n";
    return true;
}

}  // namespace hxrun
