/*
 * Holds numeric parameter values, tests whether they form integer vectors or matrices, and looks
 * up labels in enumeration tables. A value copies its data in, either into two inline slots when
 * there is exactly one element or into separate buffers for the real and imaginary parts. The
 * integer checks read both forms through the same accessors, so they need not know which storage
 * is in use.
 */
#include <korrin/kr_prm_value.h>
#include <korrin/ut_enum_strs.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

KrEvaledPrmValue::KrEvaledPrmValue(std::vector<zxSize> dims, const double* real, const double* imag)
    : complex_(imag != nullptr), dims_(std::move(dims)), numElements_(1)
{
    // The product starts at 1, so empty dims count as a scalar. A single zero makes the value
    // empty: {3, 0} has 0 elements, and neither data pointer is read.
    for (zxSize d : dims_)
        numElements_ *= d;
    if (numElements_ == 1) {
        storage_ = Storage::Scalar;
        scalar_[0] = real[0];
        scalar_[1] = complex_ ? imag[0] : 0.0;
        return;
    }
    storage_ = Storage::Buffers;
    if (numElements_ > 0)
        real_.assign(real, real + numElements_);
    if (complex_ && numElements_ > 0)
        imag_.assign(imag, imag + numElements_);
}

KrEvaledPrmValue::KrEvaledPrmValue(double value) : KrEvaledPrmValue({1, 1}, &value, nullptr) {}

KrEvaledPrmValue KrEvaledPrmValue::FromArray(const zxArray* array)
{
    if (!zxIsDouble(array))
        throw std::invalid_argument("an evaluated parameter value is numeric");
    std::vector<zxSize> dims(zxGetDimensions(array), zxGetDimensions(array) + zxGetNumberOfDimensions(array));
    return KrEvaledPrmValue(std::move(dims), zxGetPr(array), zxIsComplex(array) ? zxGetPi(array) : nullptr);
}

const double* KrEvaledPrmValue::getImagData() const
{
    if (!complex_)
        return nullptr;
    return storage_ == Storage::Scalar ? &scalar_[1] : imag_.data();
}

namespace {
bool AllIntegers(const double* data, zxSize count)
{
    // Infinity equals its own truncation, so finiteness needs its own test. An empty array passes.
    for (zxSize i = 0; i < count; ++i)
        if (!std::isfinite(data[i]) || std::trunc(data[i]) != data[i])
            return false;
    return true;
}

bool HasIntegerParts(const KrEvaledPrmValue& value)
{
    const zxSize n = value.getNumElements();
    return AllIntegers(value.getRealData(), n) &&
           (!value.isComplex() || AllIntegers(value.getImagData(), n));
}
}  // namespace

bool gkp_IsIntVector(const KrEvaledPrmValue* value)
{
    if (value == nullptr)
        return false;
    // Counts dimensions other than 1: {1, 5} gives 1 and passes, {2, 3} gives 2 and fails. A zero
    // length counts as well, so {0, 0} is no vector.
    int longDims = 0;
    for (zxSize d : value->getDims())
        longDims += d != 1 ? 1 : 0;
    return longDims <= 1 && HasIntegerParts(*value);
}

bool gkp_IsInt2dMatrix(const KrEvaledPrmValue* value)
{
    return value != nullptr && value->getDims().size() == 2 && HasIntegerParts(*value);
}

bool utEnumStrs_string_to_EnumValue(const EnumStrs* table, const char* text, unsigned int* value)
{
    if (table == nullptr || text == nullptr)
        return false;
    for (int i = 0; i < table->count; ++i)
        if (std::strcmp(table->entries[i].label, text) == 0) {
            if (value != nullptr)
                *value = table->entries[i].value;
            return true;
        }
    return false;
}
