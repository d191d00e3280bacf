/*
 * Formats what a user reads about a run. PrintHeader comes before the run, a ProgressLine lives
 * while it lasts, and PrintSummary follows once that line has been cleared. Names and messages
 * taken from the model or the host pass through VisibleText before they reach a stream.
 */
#include "RunReport.h"

#include <algorithm>
#include <cstdio>

namespace hxrun {

namespace {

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
    // A scalar stands bare; other sizes are bracketed, so a row of two prints as [a b].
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
    // Errors that did not come from a host diagnostic have no identifier and read "Error: out of
    // memory".
    if (!m.identifier.empty())
        out << " " << VisibleText(m.identifier);
    out << ": " << VisibleText(m.message) << "\n";
    if (!m.blockPaths.empty()) {
        out << "  block: " << VisibleText(Join(m.blockPaths));
        if (!m.places.empty())
            out << " (" << VisibleText(Join(m.places)) << " in the model file)";
        out << "\n";
    }
}

}  // namespace

void PrintHeader(std::ostream& out, const ModelDescription& description)
{
    out << "Model " << VisibleText(description.name) << ": " << description.blocks.size()
        << (description.blocks.size() == 1 ? " block" : " blocks") << ", from t = "
        << NumberText(description.startTime) << " to " << NumberText(description.stopTime) << "\n";
    if (!description.description.empty())
        out << VisibleText(description.description) << "\n";
    out << std::flush;
}

void PrintSummary(std::ostream& out, std::ostream& err, const RunOutcome& outcome)
{
    if (outcome.failure)
        out << "Stopped by an error in the " << outcome.failure->phase << " phase";
    else if (outcome.interrupted)
        out << "Interrupted at t = " << NumberText(outcome.endTime);
    else
        out << "Simulated to t = " << NumberText(outcome.endTime);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3g", outcome.wallSeconds);
    out << " in " << seconds << " s\n";

    if (!outcome.signals.empty()) {
        out << "\nLogged signals (last value):\n";
        // Measured on the printed form, since VisibleText may change a label's length. With labels
        // "a" and "speed" the width is 5, so "a" is followed by 5 - 1 + 2 = 6 spaces.
        std::size_t width = 0;
        for (const SignalSummary& s : outcome.signals)
            width = std::max(width, VisibleText(s.signal.label).size());
        for (const SignalSummary& s : outcome.signals) {
            const std::string label = VisibleText(s.signal.label);
            out << "  " << label << std::string(width - label.size() + 2, ' ');
            // Before the first row lastValues is empty and lastTime is 0, which would read like a
            // real sample.
            if (s.rows == 0)
                out << "(nothing logged)\n";
            else
                out << ValuesText(s.lastValues) << "   at t = " << NumberText(s.lastTime) << ", " << s.rows
                    << (s.rows == 1 ? " row" : " rows") << "\n";
        }
    }

    if (!outcome.warnings.empty()) {
        out << "\n";
        for (const RunMessage& w : outcome.warnings)
            PrintMessage(out, "Warning", w);
    }
    // Flushed before anything goes to err, so that a terminal showing both streams has the summary
    // ahead of the errors.
    out << std::flush;

    if (outcome.failure) {
        for (const RunMessage& error : outcome.failure->errors)
            PrintMessage(err, "Error", error);
        if (outcome.failure->time)
            err << "  time: " << NumberText(*outcome.failure->time) << "\n";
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
    // Only a line that was drawn is erased, so a redirected stream gets no escape codes.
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
    // An empty span counts as complete, which avoids dividing by zero. From 2 to 10, time 4 gives
    // 2 / 8 = 0.25, shown as 25%.
    const double fraction = span > 0 ? std::clamp((time - startTime_) / span, 0.0, 1.0) : 1.0;
    char line[96];
    // The padded fields keep the line's length steady, so a redraw covers the digits of the one
    // before.
    std::snprintf(line, sizeof line, "\r  simulating: t = %-12.6g %3d%%", time, static_cast<int>(fraction * 100));
    out_ << line << std::flush;
    lastShown_ = now;
    shown_ = true;
}

}  // namespace hxrun
