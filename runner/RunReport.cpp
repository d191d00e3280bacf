#include "RunReport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace hxrun {

namespace {

// Wraps a CSV field in quotes when it holds a separator, a quote or a line break.
std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

std::string Join(const std::vector<std::string>& parts)
{
    std::string joined;
    for (const std::string& part : parts) {
        if (!joined.empty())
            joined += ", ";
        joined += part;
    }
    return joined;
}

std::string ValuesText(const std::vector<double>& values)
{
    if (values.size() == 1)
        return NumberText(values.front());
    std::string text = "[";
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k)
            text += ' ';
        text += NumberText(values[k]);
    }
    return text + "]";
}

void PrintMessage(std::ostream& out, const char* kind, const RunMessage& m)
{
    out << kind;
    if (!m.identifier.empty())
        out << " " << m.identifier;
    out << ": " << m.message << "\n";
    if (!m.blockPaths.empty()) {
        out << "  block: " << Join(m.blockPaths);
        if (!m.places.empty())
            out << " (" << Join(m.places) << " in the model file)";
        out << "\n";
    }
}

}  // namespace

std::string NumberText(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Inf" : "-Inf";
    // Times like 100000 read better in full; the exponent form is for the very large and small.
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0.0 || (magnitude >= 1e-4 && magnitude < 1e15);
    char buffer[400];
    const auto result = plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                              : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void PrintSummary(std::ostream& out, const ModelDescription& description, const RunOutcome& outcome)
{
    out << "Model " << description.name << ": " << description.blocks.size()
        << (description.blocks.size() == 1 ? " block" : " blocks") << ", from t = "
        << NumberText(description.startTime) << " to " << NumberText(description.stopTime) << "\n";
    if (!description.description.empty())
        out << description.description << "\n";
    if (outcome.failure)
        out << "Stopped by an error in the " << outcome.failure->phase << " phase";
    else
        out << "Simulated to t = " << NumberText(outcome.endTime);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3g", outcome.wallSeconds);
    out << " in " << seconds << " s\n";

    if (!outcome.signals.empty()) {
        out << "\nLogged signals (last value):\n";
        std::size_t width = 0;
        for (const SignalRecord& s : outcome.signals)
            width = std::max(width, s.signal.label.size());
        for (const SignalRecord& s : outcome.signals) {
            out << "  " << s.signal.label << std::string(width - s.signal.label.size() + 2, ' ');
            if (s.rows.empty())
                out << "(nothing logged)\n";
            else
                out << ValuesText(s.rows.back().values) << "   at t = " << NumberText(s.rows.back().time)
                    << ", " << s.rows.size() << (s.rows.size() == 1 ? " row" : " rows") << "\n";
        }
    }

    if (!outcome.warnings.empty()) {
        out << "\n";
        for (const RunMessage& w : outcome.warnings)
            PrintMessage(out, "Warning", w);
    }

    if (outcome.failure) {
        out << "\n";
        for (const RunMessage& error : outcome.failure->errors)
            PrintMessage(out, "Error", error);
        if (outcome.failure->time)
            out << "  time: " << NumberText(*outcome.failure->time) << "\n";
    }
}

void WriteCsv(std::ostream& out, const std::vector<SignalRecord>& signals)
{
    std::size_t width = 1;
    for (const SignalRecord& s : signals)
        for (const KRLoggedRow& row : s.rows)
            width = std::max(width, row.values.size());
    out << "signal,time";
    if (width == 1)
        out << ",value";
    else
        for (std::size_t k = 1; k <= width; ++k)
            out << ",value" << k;
    out << "\n";
    for (const SignalRecord& s : signals) {
        const std::string name = CsvField(s.signal.label);
        for (const KRLoggedRow& row : s.rows) {
            out << name << "," << NumberText(row.time);
            for (double v : row.values)
                out << "," << NumberText(v);
            out << "\n";
        }
    }
}

ProgressLine::ProgressLine(std::ostream& out, bool onTerminal, double startTime, double stopTime)
    : out_(out),
      onTerminal_(onTerminal),
      startTime_(startTime),
      stopTime_(stopTime),
      started_(Clock::now()),
      lastShown_(started_)
{
}

ProgressLine::~ProgressLine()
{
    if (shown_)
        out_ << "\r\033[K" << std::flush;
}

void ProgressLine::update(double time)
{
    if (!onTerminal_)
        return;
    const Clock::time_point now = Clock::now();
    if (now - started_ < std::chrono::seconds(1) || (shown_ && now - lastShown_ < std::chrono::milliseconds(100)))
        return;
    const double span = stopTime_ - startTime_;
    const double fraction = span > 0 ? std::clamp((time - startTime_) / span, 0.0, 1.0) : 1.0;
    char line[96];
    std::snprintf(line, sizeof line, "\r  simulating: t = %-12.6g %3d%%", time, static_cast<int>(fraction * 100));
    out_ << line << std::flush;
    lastShown_ = now;
    shown_ = true;
}

}  // namespace hxrun
