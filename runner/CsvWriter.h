// The logged signals as CSV, written row by row while the run logs them, so that the rows
// never pile up in memory.
#pragma once

#include <ostream>
#include <string>

namespace hxrun {

// "signal,time,value" rows (value1..valueN when a signal is wider than one), in the order they
// are logged. The stream must outlive the writer.
class CsvWriter {
public:
    explicit CsvWriter(std::ostream& out) : out_(out) {}

    // The first line, for rows of at most width values.
    void header(int width);
    // Called for every logged row (bench/runner_rates.sh): formats into a kept buffer, so that
    // a row allocates nothing once the buffer has grown.
    void row(const std::string& field, double time, const double* values, int count);

    // The field of a signal's name: quoted when it holds a separator, a quote or a line break.
    static std::string Field(const std::string& text);

private:
    std::ostream& out_;
    std::string line_;   // the row being formatted
};

}  // namespace hxrun
