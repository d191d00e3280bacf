/*
 * Builds, changes, compares and describes the shape of a value. Changes of width, dims or
 * complexity pass CheckSize, and dims are copied by CopyDims, before a field is assigned, so a
 * raise leaves the description as it was. The describing and copying-out methods count dims with
 * ReadableDims, which gives 0 without an array even when numDims_ is not 0. The comparisons build
 * on one another: SameDims serves HasDims, that serves IsDimsEqual, and both IsEqual and
 * IsDimsCompatible start from there.
 */
#include "core/DesDataInfo.h"

#include "core/DataModelError.h"
#include "core/EngineError.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>

namespace {

// Equal counts and, where both sides have dims to read, equal dims.
bool SameDims(int numA, const int* a, int numB, const int* b)
{
    if (numA != numB)
        return false;
    // Two missing arrays match; one missing array matches only when the common count is 0.
    if (!a || !b)
        return a == b || numA == 0;
    return std::equal(a, a + numA, b);
}

// Gives null for a width of 0 or less. For a positive width the array has at least one entry, so
// that even 0 dims give a non-null pointer. Raises on a negative count, or when dims are announced
// but missing.
std::unique_ptr<int[]> CopyDims(int width, int numDims, const int* dims)
{
    if (numDims < 0 || (width > 0 && numDims > 0 && !dims))
        ThrowDataModelError();
    if (width <= 0)
        return nullptr;
    std::unique_ptr<int[]> copy(new (std::nothrow) int[numDims > 0 ? numDims : 1]);
    if (!copy)
        ThrowDataModelError();
    std::copy(dims, dims + numDims, copy.get());
    return copy;
}

}  // namespace

void DesDataInfo::CheckSize(int width, int complexity)
{
    // A complex width of 1073741824 gives 2147483648 doubles, one more than INT_MAX, and raises;
    // 1073741823 gives 2147483646 and passes. A real width is an int itself and cannot fail.
    const std::int64_t doubles = NumDoublesOf(width, complexity);
    if (doubles > INT_MAX)
        RaiseEngineError("Halvex:ValueTooLarge",
                         "A complex value of width " + std::to_string(width) + " would hold " +
                             std::to_string(doubles) + " doubles; a value holds at most " +
                             std::to_string(INT_MAX) + ".");
}

// The address of the parameter serves as a dims array of one entry. numDims_ is declared before
// dims_, so it is ready when CopyDims reads it.
DesDataInfo::DesDataInfo(int width)
    : width_(width), dataTypeId_(0), complexity_(0), frameness_(0), numDims_(width > 0 ? 1 : 0),
      dims_(CopyDims(width, numDims_, &width))
{
}

DesDataInfo::DesDataInfo(int width, int dataTypeId, int complexity, int frameness, int numDims,
                         const int* dims)
    : width_(width), dataTypeId_(dataTypeId), complexity_(complexity), frameness_(frameness),
      numDims_(numDims), dims_(CopyDims(width, numDims, dims))
{
    CheckSize(width_, complexity_);
}

DesDataInfo::DesDataInfo(const DesDataInfo& other)
    : Pointee(other), width_(other.width_), dataTypeId_(other.dataTypeId_),
      complexity_(other.complexity_), frameness_(other.frameness_), numDims_(other.numDims_),
      dims_(CopyDims(other.width_, other.ReadableDims(), other.dims_.get()))
{
}

DesDataInfo& DesDataInfo::operator=(const DesDataInfo& other)
{
    if (this != &other)
        SetAll(other.width_, other.dataTypeId_, other.complexity_, other.frameness_,
               other.numDims_, other.dims_.get());
    return *this;
}

void DesDataInfo::SetAll(int width, int dataTypeId, int complexity, int frameness, int numDims,
                         const int* dims)
{
    CheckSize(width, complexity);
    SetDims(width, numDims, dims);
    // The steps that can raise are done, so the fields change together or not at all.
    dataTypeId_ = dataTypeId;
    complexity_ = complexity;
    frameness_ = frameness;
}

// dims may point into this object's own array, because the copy is complete before the assignment
// frees the old one.
void DesDataInfo::SetDims(int width, int numDims, const int* dims)
{
    CheckSize(width, complexity_);
    dims_ = CopyDims(width, numDims, dims);   // may raise; nothing changed then
    width_ = width;
    numDims_ = numDims;
}

void DesDataInfo::SetDims(const DimsInfo_T& dims) { SetDims(dims.width, dims.numDims, dims.dims); }

void DesDataInfo::SetDims(const DesDataInfo& other)
{
    SetDims(other.width_, other.numDims_, other.dims_.get());
}

// The record gets the held number of dims even when none can be read, so test its pointer, not the
// count, before reading. What the record held before is overwritten and not freed.
void DesDataInfo::GetDimsInfo(DimsInfo_T& record) const
{
    int readable = ReadableDims();
    int* copy = nullptr;
    if (readable > 0) {
        copy = static_cast<int*>(std::malloc(sizeof(int) * readable));
        if (!copy)
            ThrowDataModelError();
        std::copy(dims_.get(), dims_.get() + readable, copy);
    }
    record = {width_, numDims_, copy, nullptr};
}

void DesDataInfo::SetComplexity(int complexity)
{
    CheckSize(width_, complexity);
    complexity_ = complexity;
}

bool DesDataInfo::DimsAreOnesOrWidth() const
{
    return std::all_of(dims_.get(), dims_.get() + ReadableDims(),
                       [this](int d) { return d == 1 || d == width_; });
}

bool DesDataInfo::IsVector() const { return width_ >= 2 && DimsAreOnesOrWidth(); }

// Negative widths match on the width alone. From 0 up the number of dims counts too: width 0 with
// 2 dims differs from width 0 with 1.
bool DesDataInfo::HasDims(int width, int numDims, const int* dims) const
{
    return width_ == width && (width_ < 0 || SameDims(numDims_, dims_.get(), numDims, dims));
}

bool DesDataInfo::HasDims(const DimsInfo_T& dims) const
{
    return HasDims(dims.width, dims.numDims, dims.dims);
}

bool DesDataInfo::IsDimsEqual(const DesDataInfo& other) const
{
    return HasDims(other.width_, other.numDims_, other.dims_.get());
}

bool DesDataInfo::IsEqual(const DesDataInfo& other) const
{
    if (this == &other)
        return true;
    return IsDimsEqual(other) && complexity_ == other.complexity_ && frameness_ == other.frameness_;
}

bool DesDataInfo::IsDimsCompatible(const DesDataInfo& other) const
{
    int w = width_;
    int v = other.width_;
    if (IsDimsEqual(other))
        return true;
    // One element is compatible with one element: {1} and [1x1] pass though their numbers of dims
    // differ.
    if (w == 1 && v == 1)
        return true;
    // {4} passes against [1x4] and [4x1]; it fails against [2x2], as 2 is neither 1 nor the width,
    // and against [1x3] on the width.
    if (numDims_ == 1 && v > 1)
        return w == v && other.DimsAreOnesOrWidth();
    if (other.numDims_ == 1 && w > 1)
        return w == v && DimsAreOnesOrWidth();
    return false;
}

// Up to one readable dim the width chooses the words; from two on the dims are written out. Width
// 6 as {6} is a vector, as {2, 3} "a [2x3] matrix", and [1x4] is worded as a matrix too.
std::string DesDataInfo::DescribeDims() const
{
    int readable = ReadableDims();
    if (readable <= 1) {
        if (width_ < 0)
            return "a signal of unknown dimensions";
        if (width_ == 0)
            return "an empty signal";
        if (width_ == 1)
            return "a scalar";
        return "an one dimensional vector with " + std::to_string(width_) + " elements";
    }
    std::string text = "a [";
    for (int i = 0; i < readable; ++i) {
        if (i > 0)
            text += 'x';
        text += std::to_string(dims_[i]);
    }
    return text + "] matrix";
}

std::string DesDataInfo::DescribeComplexity() const
{
    return complexity_ == 1 ? "a signal of numeric type complex" : "a signal of numeric type real";
}

std::string DesDataInfo::DescribeFrameness() const
{
    return frameness_ == 1 ? "a frame-based signal" : "a sample-based signal";
}
