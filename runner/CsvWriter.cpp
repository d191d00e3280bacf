#include "CsvWriter.h"

#include "TextForms.h"

#include <algorithm>
#include <vector>

namespace hxrun {

std::string CsvWriter::Field(const std::string& text)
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

void CsvWriter::header(int width)
{
    flush();
    out_ << "signal,time";
    if (width <= 1)
        out_ << ",value";
    else
        for (int k = 1; k <= width; ++k)
            out_ << ",value" << k;
    out_ << "\n";
}

void CsvWriter::flush()
{
    if (used_ > 0)
        out_.write(buffer_, static_cast<std::streamsize>(used_));
    used_ = 0;
}

char* CsvWriter::format(char* at, const std::string& field, const double* values, int count) const
{
    at = std::copy(field.begin(), field.end(), at);
    *at++ = ',';
    at = std::copy_n(timeText_, timeLength_, at);
    for (int k = 0; k < count; ++k) {
        *at++ = ',';
        at = WriteNumberText(at, values[k]);
    }
    *at++ = '\n';
    return at;
}

void CsvWriter::row(const std::string& field, double time, const double* values, int count)
{
    if (time != lastTime_) {
        timeLength_ = static_cast<std::size_t>(WriteNumberText(timeText_, time) - timeText_);
        lastTime_ = time;
    }
    const std::size_t room = field.size() + timeLength_ + (kMaxNumberText + 1) * static_cast<std::size_t>(count) + 2;
    if (used_ + room > kBufferSize)
        flush();
    if (room > kBufferSize) {   // a row wider than the buffer: rare enough to take the slow way
        std::vector<char> wide(room);
        out_.write(wide.data(), format(wide.data(), field, values, count) - wide.data());
        return;
    }
    used_ += static_cast<std::size_t>(format(buffer_ + used_, field, values, count) - (buffer_ + used_));
}

}  // namespace hxrun
