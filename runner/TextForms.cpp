/*
 * Formats numbers and messages for printing. WriteNumberText does the number work in a caller's
 * buffer, and the other two number functions wrap it; VisibleText is independent of them.
 */
#include "TextForms.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace hxrun {

char* WriteNumberText(char* at, double value)
{
    // Returns the end of the copy and writes no terminating NUL.
    const auto named = [at](std::string_view name) { return std::copy(name.begin(), name.end(), at); };
    if (std::isnan(value))
        return named("NaN");
    if (std::isinf(value))
        return named(value > 0 ? "Inf" : "-Inf");
    char* const end = at + kMaxNumberText;
    // Counts are the commonest values logged, and integers print far faster than doubles.
    const double magnitude = std::fabs(value);
    // Zero is kept out because the integer cast would lose the sign of -0.0. The bound also keeps
    // the cast within the range of int64_t.
    if (value != 0.0 && magnitude < 1e15 && value == std::trunc(value))
        return std::to_chars(at, end, static_cast<std::int64_t>(value)).ptr;
    // Times like 100000 read better in full; the exponent form is for the very large and small.
    const bool plain = magnitude == 0.0 || (magnitude >= 1e-4 && magnitude < 1e15);
    // So 0.25 prints as "0.25", but 0.00001 as "1e-05".
    return plain ? std::to_chars(at, end, value, std::chars_format::fixed).ptr : std::to_chars(at, end, value).ptr;
}

void AppendNumberText(std::string& text, double value)
{
    char buffer[kMaxNumberText];
    text.append(buffer, WriteNumberText(buffer, value));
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
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
        // escaped, breaking UTF-8 text.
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
