#include "TextForms.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace hxrun {

void AppendNumberText(std::string& text, double value)
{
    if (std::isnan(value)) {
        text += "NaN";
        return;
    }
    if (std::isinf(value)) {
        text += value > 0 ? "Inf" : "-Inf";
        return;
    }
    // Times like 100000 read better in full; the exponent form is for the very large and small.
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0.0 || (magnitude >= 1e-4 && magnitude < 1e15);
    char buffer[400];
    const auto result = plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                              : std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
}

std::string NumberText(double value)
{
    std::string text;
    AppendNumberText(text, value);
    return text;
}

std::string VisibleText(const std::string& text)
{
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace hxrun
