// Any text either evaluates to a whole array with no message, or to null with one.
#include <korrin/block/kn_eval.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Touches every element so that a half-built array shows up under the sanitizers.
void Walk(const zxArray* a)
{
    if (zxIsCell(a)) {
        for (zxSize k = 0; k < zxGetNumberOfElements(a); ++k)
            Walk(zxGetCell(a, k));
        return;
    }
    if (!a)
        std::abort();
    volatile double sink = 0.0;
    const zxSize n = zxGetNumberOfElements(a);
    if (zxIsDouble(a)) {
        for (zxSize k = 0; k < n; ++k)
            sink = sink + zxGetPr(a)[k] + (zxIsComplex(a) ? zxGetPi(a)[k] : 0.0);
    } else if (zxIsChar(a)) {
        char* text = zxArrayToString(a);
        if (!text)
            std::abort();
        zxFree(text);
    } else {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    zxArray* array = knEvalText(text, error);
    if (array ? !error.empty() : error.empty())
        std::abort();
    if (array)
        Walk(array);
    zxDestroyArray(array);
    return 0;
}
