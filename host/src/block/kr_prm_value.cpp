/*
 * Holds evaluated parameter values and answers questions about them, and looks up option labels in
 * tables. A double array is copied into the value object, inline for one element and in buffers
 * otherwise, while for other classes just the class and dimensions are kept. The gkp_ checks
 * therefore test for a double first, then shape, then elements.
 */
#include <korrin/block/kr_prm_value.h>
#include <korrin/block/ut_enum_strs.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

KrEvaledPrmValue::KrEvaledPrmValue(std::vector<zxSize> dims, const double* real, const double* imag)
    : complex_(imag != nullptr), dims_(std::move(dims)), numElements_(1)
{
    for (zxSize d : dims_)
        numElements_ *= d;
    // Depends on the element count and not on the number of dimensions, so 1x1 and 1x1x1 are both
    // stored inline.
    if (numElements_ == 1) {
        storage_ = Storage::Scalar;
        scalar_[0] = real[0];
        scalar_[1] = complex_ ? imag[0] : 0.0;
        return;
    }
    storage_ = Storage::Buffers;
    // An empty value such as 0x3 has a product of 0; its source pointers are not read and the
    // buffers stay empty.
    if (numElements_ > 0)
        real_.assign(real, real + numElements_);
    if (complex_ && numElements_ > 0)
        imag_.assign(imag, imag + numElements_);
}

KrEvaledPrmValue::KrEvaledPrmValue(double value) : KrEvaledPrmValue({1, 1}, &value, nullptr) {}

// Storage::None makes getRealData return null, so callers have to ask isDouble before they read
// elements.
KrEvaledPrmValue::KrEvaledPrmValue(zxClassID classID, std::vector<zxSize> dims)
    : classID_(classID), storage_(Storage::None), complex_(false), dims_(std::move(dims)), numElements_(1)
{
    for (zxSize d : dims_)
        numElements_ *= d;
}

KrEvaledPrmValue KrEvaledPrmValue::FromArray(const zxArray* array)
{
    if (array == nullptr)
        throw std::invalid_argument("an evaluated parameter value is an array");
    std::vector<zxSize> dims(zxGetDimensions(array), zxGetDimensions(array) + zxGetNumberOfDimensions(array));
    if (!zxIsDouble(array))
        return KrEvaledPrmValue(zxGetClassID(array), std::move(dims));
    // The null imaginary pointer is what tells the constructor that the value is real.
    return KrEvaledPrmValue(std::move(dims), zxGetPr(array), zxIsComplex(array) ? zxGetPi(array) : nullptr);
}

const double* KrEvaledPrmValue::getRealData() const
{
    switch (storage_) {
    case Storage::Scalar:
        return &scalar_[0];
    case Storage::Buffers:
        return real_.data();
    default:
        return nullptr;
    }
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

template <class ElementTest>
bool IsRealWith(const KrEvaledPrmValue& value, ElementTest test)
{
    // The complex flag decides, so a complex value is refused even when its imaginary parts are
    // zero.
    if (value.isComplex())
        return false;
    const double* data = value.getRealData();
    for (zxSize i = 0; i < value.getNumElements(); ++i)
        if (!test(data[i]))
            return false;
    return true;
}

bool IsVectorShape(const KrEvaledPrmValue& value)
{
    // Counts dimensions other than 1. 1x5 has one and passes, 2x3 has two and fails; 1x0 passes,
    // but 0x0 fails.
    int longDims = 0;
    for (zxSize d : value.getDims())
        longDims += d != 1 ? 1 : 0;
    return longDims <= 1;
}

bool IsDoubleValue(const KrEvaledPrmValue* value) { return value != nullptr && value->isDouble(); }
}  // namespace

bool gkp_IsIntVector(const KrEvaledPrmValue* value)
{
    // The order matters: the first test guards against null and missing element data, on which the
    // later ones rely.
    return IsDoubleValue(value) && IsVectorShape(*value) && HasIntegerParts(*value);
}

bool gkp_IsInt2dMatrix(const KrEvaledPrmValue* value)
{
    return IsDoubleValue(value) && value->getDims().size() == 2 && HasIntegerParts(*value);
}

bool gkp_IsRealVector(const KrEvaledPrmValue* value)
{
    return IsDoubleValue(value) && IsVectorShape(*value) &&
           IsRealWith(*value, [](double x) { return std::isfinite(x); });
}

bool gkp_IsRealOrInf2dMatrix(const KrEvaledPrmValue* value)
{
    // Refuses NaN alone, so both infinities pass.
    return IsDoubleValue(value) && value->getDims().size() == 2 &&
           IsRealWith(*value, [](double x) { return !std::isnan(x); });
}

bool KrPrmDataAttribs::IsPrmVector(const KrEvaledPrmValue* value)
{
    return IsDoubleValue(value) && IsVectorShape(*value);
}

int utEnumStrs_string_to_EnumIndex(const EnumStrs* table, const char* text)
{
    if (table == nullptr || text == nullptr)
        return -1;
    // Returns the position in the table, not the value stored there. The comparison is
    // case-sensitive, and the first of two equal labels wins.
    for (std::uint64_t i = 0; i < table->count; ++i)
        if (std::strcmp(table->entries[i].label, text) == 0)
            return static_cast<int>(i);
    return -1;
}

bool utEnumStrs_string_to_EnumValue(const EnumStrs* table, const char* text, unsigned int* value)
{
    const int index = utEnumStrs_string_to_EnumIndex(table, text);
    if (index < 0)
        return false;
    // Callers may pass null to ask just whether the label exists. On failure the output is left
    // unwritten.
    if (value != nullptr)
        *value = static_cast<unsigned int>(table->entries[index].value);
    return true;
}

std::string utEnumStrs_labels(const EnumStrs* table)
{
    std::string labels;
    // Entries on and off give "on", "off", quotes included; a null table gives empty text.
    for (std::uint64_t i = 0; table != nullptr && i < table->count; ++i)
        labels += (labels.empty() ? "\"" : ", \"") + std::string(table->entries[i].label) + "\"";
    return labels;
}
