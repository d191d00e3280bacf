/*
 * Turns parameter values into text and back through two overload sets chosen by the value's type.
 * Numbers are read by ReadPrefix; a DesData text is first split into tokens, which ReadElement
 * converts one by one. Writer and reader must agree on the separators and on the spellings of the
 * special values.
 */
#include "framework/ParamTextForm.h"

#include "core/DataModelError.h"

#include <korrin/diagnostics/kn_diagnostics.h>
#include <korrin/env/zx.h>

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace {

[[noreturn]] void ThrowExtractorError()
{
    knsvThrowIExceptionFromDiagnostic(
        knsvCreateDiagnosticFromIdAndMsg("Halvex:BlockParamExtractorError",
                                         "Internal error during block param extraction"),
        nullptr);
}

// Reads one T from the start of text; whatever follows is ignored.
template <class T>
T ReadPrefix(const std::string& text)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    T read{};
    // With noboolalpha a bool is read as a number, so "true" fails, and so does "2".
    stream >> std::noboolalpha >> read;
    if (stream.fail() || stream.bad())
        ThrowExtractorError();
    return read;
}

double ReadElement(const std::string& token)
{
    // The special spellings are matched whole and in capitals before the stream sees the token,
    // because stream extraction cannot be relied on to read them.
    if (token == "INF")
        return std::numeric_limits<double>::infinity();
    if (token == "-INF")
        return -std::numeric_limits<double>::infinity();
    if (token == "NAN")
        return utGetNaN();
    return ReadPrefix<double>(token);
}

bool IsElementSeparator(char c) { return c == ',' || c == ' ' || c == '{' || c == '}'; }

}  // namespace

std::string WriteParamText(int value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

std::string WriteParamText(bool value) { return value ? "1" : "0"; }

std::string WriteParamText(const std::string& value) { return value; }

std::string WriteParamText(const DesData& value)
{
    const DesDataInfo& info = *value.GetInfo();
    const double* data = value.GetData(0);
    if (data == nullptr)
        return {};
    const int n = info.GetWidth();
    // Complex elements take two doubles each, so a stride of 2 visits indices 0, 2, 4 and skips
    // the imaginary parts.
    const int stride = info.GetComplexity() == 1 ? 2 : 1;
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << std::scientific;
    // One digit before the point and 16 after make 17 significant digits, enough for an IEEE
    // double to read back exactly; 3.5 becomes 3.5000000000000000e+00.
    stream.precision(16);
    if (n > 1)
        stream << "{ ";
    for (int i = 0; i < n; ++i) {
        const double x = data[i * stride];
        if (std::isnan(x))
            stream << "NAN";
        else if (std::isinf(x))
            stream << (x > 0 ? "INF" : "-INF");
        else
            stream << x;
        if (i + 1 < n)
            stream << ", ";
    }
    if (n > 1)
        stream << " }";
    return stream.str();
}

std::string WriteParamText(const std::vector<DesData>&) { return "0"; }

void ReadParamText(const std::string& text, int& value) { value = ReadPrefix<int>(text); }

void ReadParamText(const std::string& text, bool& value) { value = ReadPrefix<bool>(text); }

void ReadParamText(const std::string& text, std::string& value) { value = text; }

void ReadParamText(const std::string& text, DesData& value)
{
    std::vector<double> elements;
    std::string token;
    // The added blank ends the last token, which would otherwise be lost when the text stops at a
    // digit. "{ 1, 2 }" gives the tokens "1" and "2".
    for (char c : text + ' ') {
        if (!IsElementSeparator(c)) {
            token += c;
        } else if (!token.empty()) {
            elements.push_back(ReadElement(token));
            token.clear();
        }
    }
    const int width = CheckedSizeToInt(elements.size());
    // Assigned last, so a token that raises leaves value as it was.
    value = DesData(PointeeRef<DesDataInfo>(new DesDataInfo(width)), elements);
}
