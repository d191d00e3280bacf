/*
 * Holds a signal value as a description plus a reference-counted buffer of doubles taken from a
 * pool chosen by byte size. Constructors go through Attach, which sets description, buffer, size
 * and pool together. Assignment shares the buffer, and the writing methods give a holder its own
 * buffer first if others share it. A description of zero bytes has no buffer, so code that touches
 * the data tests for that. Complex values are stored interleaved, real part first, and are split
 * or joined only when exchanged with separate real and imaginary arrays.
 */
#include "core/DesData.h"

#include "core/DataModelError.h"
#include "core/DesDataPool.h"
#include "framework/ZxOwned.h"

#include <korrin/env/zx.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

// A description from a host array, taken to be of class double.
PointeeRef<DesDataInfo> InfoOfArray(const zxArray* array)
{
    // The data is later read as doubles, so another class must be refused before a description
    // exists.
    if (!zxIsDouble(array))
        ThrowDataModelError();
    int width = CheckedSizeToInt(zxGetNumberOfElements(array));
    int numDims = CheckedSizeToInt(array->get_number_of_dimensions());
    std::vector<int> dims(numDims);
    for (int i = 0; i < numDims; ++i)
        dims[i] = CheckedSizeToInt(array->get_dimensions()[i]);
    return PointeeRef<DesDataInfo>(new DesDataInfo(width, 0, 0, 0, numDims, dims.data()));
}

PointeeRef<DesDataInfo> CopyOf(const DesDataInfo& info)
{
    // Descriptions are held by counted reference, so a caller's plain object, which may live on
    // the stack, is copied to the heap.
    return PointeeRef<DesDataInfo>(new DesDataInfo(info));
}

}  // namespace

template <class... BufferArgs>
void DesData::Attach(PointeeRef<DesDataInfo> info, const BufferArgs&... bufferArgs)
{
    // Expects a freshly constructed object: with zero bytes it leaves buffer_ and pool_ as they
    // are and ignores bufferArgs. The size is read before info is moved from.
    std::size_t byteSize = info->GetByteSize();
    if (byteSize != 0) {
        DesDataPool* pool = GetDesDataPool(byteSize);
        auto* buffer = new (std::nothrow) DesDataValue(byteSize, bufferArgs..., pool);
        if (!buffer)
            ThrowDataModelError();
        buffer_.Reset(buffer);
        // Kept so that SetData can draw a replacement buffer of the same size.
        pool_ = pool;
    }
    info_ = std::move(info);
    byteSize_ = byteSize;
}

void DesData::Fill(double value)
{
    // Counts doubles, not elements: 24 bytes take 3 writes, and both parts of an interleaved
    // complex element get the value.
    if (buffer_)
        std::fill_n(buffer_->GetData(), byteSize_ / sizeof(double), value);
}

DesData::DesData() { Attach(PointeeRef<DesDataInfo>(new DesDataInfo(1))); }

DesData::DesData(double value) : DesData(PointeeRef<DesDataInfo>(new DesDataInfo(1)), value) {}

DesData::DesData(const zxArray* array)
{
    PointeeRef<DesDataInfo> info = InfoOfArray(array);
    // An empty array gets a description only, and its data pointer is never asked for.
    if (info->GetByteSize() == 0)
        Attach(std::move(info));
    else
        Attach(std::move(info), static_cast<const double*>(zxGetPr(array)));
}

DesData::DesData(const DesDataInfo& info, double value) : DesData(CopyOf(info), value) {}

DesData::DesData(const DesDataInfo& info, const double* data) : DesData(CopyOf(info), data) {}

DesData::DesData(const DesDataInfo& info, const double* re, const double* im)
{
    // Anything but complexity 1 takes re alone, and im is not read.
    if (info.GetComplexity() != 1) {
        Attach(CopyOf(info), re);
        return;
    }
    Attach(CopyOf(info));
    if (!buffer_)
        return;
    double* data = buffer_->GetData();
    // Interleaves the parts: re {1, 2} and im {3, 4} are stored as 1, 3, 2, 4.
    for (int k = 0; k < info_->GetWidth(); ++k) {
        data[2 * k] = re[k];
        data[2 * k + 1] = im[k];
    }
}

DesData::DesData(PointeeRef<DesDataInfo> info, double value)
{
    Attach(std::move(info));
    Fill(value);
}

DesData::DesData(PointeeRef<DesDataInfo> info, const double* data) { Attach(std::move(info), data); }

DesData::DesData(PointeeRef<DesDataInfo> info, const std::vector<double>& data)
{
    // Attach would drop the data silently, as it makes no buffer for zero bytes.
    if (info->GetByteSize() == 0 && !data.empty())
        ThrowDataModelError();
    Attach(std::move(info), data);
}

DesData& DesData::operator=(const DesData& other)
{
    if (this != &other) {
        // The four members describe one buffer and must change together; the data itself is
        // shared, not copied.
        buffer_ = other.buffer_;
        info_ = other.info_;
        byteSize_ = other.byteSize_;
        pool_ = other.pool_;
    }
    return *this;
}

double DesData::FirstOrNaN() const
{
    const double* data = GetData(0);
    return data != nullptr ? *data : std::numeric_limits<double>::quiet_NaN();
}

const double* DesData::GetData(int index) const
{
    // index counts doubles, so the real part of complex element k is at 2 * k. It must lie inside
    // the buffer.
    return buffer_ ? buffer_->GetData() + index : nullptr;
}

double* DesData::GetWritableData(int index)
{
    if (!buffer_)
        return nullptr;
    // Copy on write: a shared buffer is duplicated whole, since the caller may change only part of
    // it. Fetch the pointer anew after this value has been assigned to another, because a pointer
    // kept from before would write into the buffer both now share.
    if (buffer_->GetCount() > 1) {
        auto* own = new (std::nothrow) DesDataValue(*buffer_);
        if (!own)
            ThrowDataModelError();
        buffer_.Reset(own);
    }
    return buffer_->GetData() + index;
}

void DesData::SetData(const double* data)
{
    if (!buffer_)
        return;
    // A sole holder overwrites in place. A shared buffer is left to its other holders and a new
    // one is built straight from data; copying the old contents would be wasted, as all of them
    // are replaced.
    if (buffer_->GetCount() < 2) {
        buffer_->CopyFrom(data);
        return;
    }
    auto* fresh = new (std::nothrow) DesDataValue(byteSize_, data, pool_);
    if (!fresh)
        ThrowDataModelError();
    buffer_.Reset(fresh);
}

void DesData::CopyDataTo(double* destination) const
{
    if (buffer_)
        buffer_->CopyTo(destination);
}

zxArray* DesData::ToZxArray() const
{
    // Null here means an empty value, not a failure; failures raise. Otherwise the caller owns the
    // array returned.
    if (byteSize_ == 0)
        return nullptr;
    const DesDataInfo& info = *info_;
    const double* data = buffer_->GetData();
    bool complex = info.GetComplexity() == 1;
    int width = info.GetWidth();
    ZxArrayPtr array;
    // Width 1 ignores the description's dims and always gives a 1-by-1 array. Otherwise width 3
    // without dims gives 1-by-3, while dims {2, 3} with width 5 make 6 elements and raise below.
    if (width == 1) {
        array.reset(complex ? zxCreateDoubleMatrix_730(1, 1, zxCOMPLEX) : zxCreateDoubleScalar(data[0]));
    } else {
        // A description without dims becomes a row.
        std::vector<zxSize> dims{1, static_cast<zxSize>(width)};
        if (info.GetDims())
            dims.assign(info.GetDims(), info.GetDims() + info.GetNumDims());
        array.reset(zxCreateNumericArray_730(dims.size(), dims.data(), zxDOUBLE_CLASS,
                                             complex ? zxCOMPLEX : zxREAL));
    }
    // Dims that do not multiply to the width would leave the buffer and the array apart.
    if (!array || zxGetNumberOfElements(array.get()) != static_cast<zxSize>(width))
        ThrowDataModelError();
    double* re = zxGetPr(array.get());
    if (complex) {
        double* im = zxGetPi(array.get());
        // Undoes the interleaving: 1, 3, 2, 4 becomes re {1, 2} and im {3, 4}.
        for (int k = 0; k < width; ++k) {
            re[k] = data[2 * k];
            im[k] = data[2 * k + 1];
        }
    } else {
        std::memcpy(re, data, byteSize_);
    }
    // Ownership passes to the caller only now, so a raise above still frees the array.
    return array.release();
}

bool DesData::AnyPair(const DesData& current, DesDataPredicate predicate) const
{
    // Differing descriptions or a missing buffer count as no match rather than an error.
    if (!info_->IsEqual(*current.info_) || !buffer_ || !current.buffer_)
        return false;
    const double* p = buffer_->GetData();
    const double* c = current.buffer_->GetData();
    std::size_t n = std::min(byteSize_, current.byteSize_) / sizeof(double);
    // Works on raw doubles, so the real and imaginary parts of a complex value are tested
    // separately and one hit in either is enough.
    for (std::size_t i = 0; i < n; ++i)
        if (predicate(p[i], c[i]))
            return true;
    return false;
}

// These pass the receiver's element first and current's second. The order matters to the
// directional predicates, so call them on the earlier value.
bool DesData::AnyGreater(const DesData& current) const { return AnyPair(current, IsGreater); }
bool DesData::AnyLess(const DesData& current) const { return AnyPair(current, IsLess); }
bool DesData::AnyFallingCrossing(const DesData& current) const { return AnyPair(current, IsFallingCrossing); }
bool DesData::AnyRisingCrossing(const DesData& current) const { return AnyPair(current, IsRisingCrossing); }
bool DesData::AnyFallingFromPositive(const DesData& current) const { return AnyPair(current, IsFallingFromPositive); }
bool DesData::AnyRisingToPositive(const DesData& current) const { return AnyPair(current, IsRisingToPositive); }

void ConvertZxCellToDesDataVector(const zxArray* cell, std::vector<DesData>& values)
{
    // Cleared before the class test, so a cell of the wrong class leaves values empty when it
    // raises.
    values.clear();
    if (!zxIsCell(cell))
        ThrowDataModelError();
    zxSize count = zxGetNumberOfElements(cell);
    values.reserve(count);
    for (zxSize i = 0; i < count; ++i) {
        const zxArray* element = zxGetCell(cell, i);
        // Null and empty elements become a scalar NaN instead of being skipped, which keeps
        // positions aligned: {5, [], 7} gives 5, NaN, 7. A non-empty element that is not double
        // raises in the constructor, leaving the earlier elements in values.
        if (element && !zxIsEmpty(element))
            values.emplace_back(element);
        else
            values.emplace_back(utGetNaN());
    }
}
