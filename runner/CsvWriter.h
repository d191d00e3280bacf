// The logged signals as CSV, written row by row while the run logs them, so that the rows
// never pile up in memory.
#pragma once

#include "TextForms.h"

#include <cstddef>
#include <limits>
#include <ostream>
#include <string>

namespace hxrun {

// "signal,time,value" rows (value1..valueN when a signal is wider than one), in the order they
// are logged. Rows gather in a buffer of the writer's own that goes to the stream whenever it
// fills, and at flush or destruction. The stream must outlive the writer.
class CsvWriter {
public:
    explicit CsvWriter(std::ostream& out) : out_(out) {}
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;
    ~CsvWriter() { flush(); }

    // The first line, for rows of at most width values.
    void header(int width);
    // Called for every logged row (bench/runner_rates.sh): formats straight into the buffer,
    // and the signals logged at one step share the text of its time.
    void row(const std::string& field, double time, const double* values, int count);
    // Hands the buffered rows to the stream.
    void flush();

    // The field of a signal's name: quoted when it holds a separator, a quote or a line break.
    static std::string Field(const std::string& text);

private:
    static constexpr std::size_t kBufferSize = std::size_t{1} << 16;

    // The row at `at`, which has room for it; returns its end.
    char* format(char* at, const std::string& field, const double* values, int count) const;

    std::ostream& out_;
    char buffer_[kBufferSize];
    std::size_t used_ = 0;
    double lastTime_ = std::numeric_limits<double>::quiet_NaN();   // whose text timeText_ holds
    char timeText_[kMaxNumberText];
    std::size_t timeLength_ = 0;
};

}  // namespace hxrun
