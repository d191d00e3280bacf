// Every parameter reader either reads a text or raises the extractor error, and a value read
// writes a text that reads back to the same value bit for bit.
#include "framework/ParamTextForm.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<double> Elements(const DesData& value)
{
    const double* data = value.GetData(0);
    return data ? std::vector<double>(data, data + value.GetInfo()->GetNumDoubles())
                : std::vector<double>();
}

void Require(bool holds)
{
    if (!holds)
        std::abort();
}

// Reads text as T; when it reads, its written form must read back to the same value.
template <class T, class Same>
void RoundTrip(const std::string& text, Same same)
{
    T value{};
    try {
        ReadParamText(text, value);
    } catch (const knsvDiagnosticException& e) {
        Require(e.identifier() == "Halvex:BlockParamExtractorError");
        return;
    }
    T again{};
    ReadParamText(WriteParamText(value), again);
    Require(same(value, again));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    RoundTrip<int>(text, [](int a, int b) { return a == b; });
    RoundTrip<bool>(text, [](bool a, bool b) { return a == b; });
    RoundTrip<DesData>(text, [](const DesData& a, const DesData& b) {
        const std::vector<double> x = Elements(a), y = Elements(b);
        return x.size() == y.size() && (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0);
    });
    std::string read;
    ReadParamText(text, read);
    Require(read == text && WriteParamText(read) == text);
    return 0;
}
