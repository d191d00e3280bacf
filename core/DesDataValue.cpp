/*
 * Manages the bytes of one value buffer, which TakeElement obtains and GiveBack returns.
 * Constructors take an element and fill it, assignment copies into the element already held, and
 * Reset exchanges it. An element must go back to the pool it came from, so data_ and pool_ change
 * together.
 */
#include "core/DesDataValue.h"

#include "core/AddressSanitizer.h"
#include "core/DataModelError.h"
#include "core/DesDataPool.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Under AddressSanitizer a buffer is a heap block of its own length, given back when released,
// so that a use after release or beyond the length is seen; a pool element would hide both.
double* TakeElement(std::size_t length, DesDataPool* pool)
{
    if (!pool || length > pool->GetElementSize())
        ThrowDataModelError();
    if constexpr (kAddressSanitizer)
        return static_cast<double*>(Made(::operator new(length, std::nothrow)));
    return static_cast<double*>(pool->Allocate());
}

void GiveBack(double* element, DesDataPool* pool)
{
    if constexpr (kAddressSanitizer)
        ::operator delete(element);
    else
        pool->Free(element);
}

}  // namespace

DesDataValue::DesDataValue(std::size_t length, DesDataPool* pool)
    : length_(length), data_(TakeElement(length, pool)), pool_(pool)
{
    std::memset(data_, 0, length_);
}

DesDataValue::DesDataValue(std::size_t length, const double* data, DesDataPool* pool)
    : length_(length), data_(TakeElement(length, pool)), pool_(pool)
{
    CopyFrom(data);
}

DesDataValue::DesDataValue(std::size_t length, const std::vector<double>& data, DesDataPool* pool)
    : length_(length), data_(nullptr), pool_(pool)
{
    // Tested before an element is taken: a constructor that raises runs no destructor, so the
    // element would not go back.
    if (data.size() * sizeof(double) != length)
        ThrowDataModelError();
    data_ = TakeElement(length, pool);
    std::copy(data.begin(), data.end(), data_);
}

DesDataValue::DesDataValue(const DesDataValue& other)
    : Pointee(other), length_(other.length_), data_(TakeElement(other.length_, other.pool_)),
      pool_(other.pool_)
{
    CopyFrom(other.data_);
}

DesDataValue& DesDataValue::operator=(const DesDataValue& other)
{
    if (this != &other) {
        // The element in hand is kept, so the lengths must agree; Reset can change the length.
        if (other.length_ != length_)
            ThrowDataModelError();
        CopyFrom(other.data_);
    }
    return *this;
}

DesDataValue::~DesDataValue() { GiveBack(data_, pool_); }

void DesDataValue::Reset(std::size_t length, const double* data, DesDataPool* pool)
{
    // Taken first, so that a raise leaves the old buffer in place. data must not point into that
    // old buffer, which is given back before the copy.
    double* fresh = TakeElement(length, pool);
    GiveBack(data_, pool_);
    data_ = fresh;
    length_ = length;
    pool_ = pool;
    CopyFrom(data);
}

void DesDataValue::CopyTo(double* destination) const { std::memcpy(destination, data_, length_); }
void DesDataValue::CopyFrom(const double* source) { std::memcpy(data_, source, length_); }
