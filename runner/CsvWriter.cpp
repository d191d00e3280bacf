#include "CsvWriter.h"

#include "TextForms.h"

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
    out_ << "signal,time";
    if (width <= 1)
        out_ << ",value";
    else
        for (int k = 1; k <= width; ++k)
            out_ << ",value" << k;
    out_ << "\n";
}

void CsvWriter::row(const std::string& field, double time, const double* values, int count)
{
    line_.assign(field);
    line_ += ',';
    AppendNumberText(line_, time);
    for (int k = 0; k < count; ++k) {
        line_ += ',';
        AppendNumberText(line_, values[k]);
    }
    line_ += '\n';
    out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
}

}  // namespace hxrun
