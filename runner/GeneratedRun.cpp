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
    std::string word = "'";
    for (char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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
    const fs::path library = fs::absolute(libraryPath);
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
    const std::string command = ShellWord((dir / "model").string()) + " > " + ShellWord(output.string());
    const int status = std::system(command.c_str());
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

bool CompareRuns(const std::vector<SignalRecord>& simulated, const knProgramOutput& generated, std::ostream& out)
{
    for (const SignalRecord& record : simulated) {
        const knProgramOutput::Logger* logger = nullptr;
        for (const knProgramOutput::Logger& candidate : generated.loggers)
            if (candidate.name == record.signal.loggerName)
                logger = &candidate;
        if (logger == nullptr) {
            out << "The generated program logs no signal \"" << record.signal.label << "\".\n";
            return false;
        }
        const std::size_t rows = std::max(record.rows.size(), logger->rows.size());
        for (std::size_t r = 0; r < rows; ++r) {
            const KRLoggedRow* mine = r < record.rows.size() ? &record.rows[r] : nullptr;
            const KRLoggedRow* theirs = r < logger->rows.size() ? &logger->rows[r] : nullptr;
            if (mine == nullptr || theirs == nullptr || !SameRow(*mine, *theirs)) {
                out << "\"" << record.signal.label << "\" differs at row " << r << ": simulated " << RowText(mine)
                    << ", generated " << RowText(theirs) << "\n";
                return false;
            }
        }
    }
    if (generated.loggers.size() != simulated.size()) {
        out << "The generated program logs " << generated.loggers.size() << " signals, the simulation "
            << simulated.size() << ".\n";
        return false;
    }
    out << "identical\n";
    return true;
}

}  // namespace hxrun
