// The value of the discrete-event domain: an array of doubles, real or complex (element k of a
// complex value is double 2k real, 2k + 1 imaginary), with a shared description and a shared,
// pooled buffer. Copies share both; a buffer held by more than one value is copied before it
// is written, so a copy costs two count increments (guarded by BM_DesDataCopy).
#pragma once

#include "core/DesDataInfo.h"
#include "core/DesDataValue.h"
#include "core/PointeeRef.h"
#include "core/ValueCrossings.h"

#include <cstddef>
#include <vector>

struct zxArray_tag;
typedef zxArray_tag zxArray;
class DesDataPool;

using DesDataPredicate = bool (*)(double previous, double current);

class DesData {
public:
    // The real scalar 0.
    DesData();
    explicit DesData(double value);
    // A real value of the array's elements and dims; only the real part of a complex array is
    // read. The array must be of class double (raises otherwise); an empty one gives no data.
    explicit DesData(const zxArray* array);
    // Each of these takes a private copy of info; every double (imaginary parts too) := value.
    DesData(const DesDataInfo& info, double value);
    DesData(const DesDataInfo& info, const double* data);
    // For a complex info the parts come interleaved from re and im; for a real one from re.
    DesData(const DesDataInfo& info, const double* re, const double* im);
    // These share info.
    DesData(PointeeRef<DesDataInfo> info, double value);
    DesData(PointeeRef<DesDataInfo> info, const double* data);
    // The vector must hold exactly the description's number of doubles (raises otherwise).
    DesData(PointeeRef<DesDataInfo> info, const std::vector<double>& data);
    DesData(const DesData& other) = default;
    DesData& operator=(const DesData& other);
    // Members go in reverse order: the buffer first, then the description.
    ~DesData() = default;

    // Double index, for reading; null when the value has no data.
    const double* GetData(int index) const;
    // Element 0 (its real part); NaN for a value without data.
    double FirstOrNaN() const;
    // Double index, for writing; a shared buffer is first copied for this value alone.
    double* GetWritableData(int index);
    // Replaces every byte; a shared buffer is left to its other holders, not copied.
    void SetData(const double* data);
    void CopyDataTo(double* destination) const;
    // A new host array owned by the caller; null for a value without data.
    zxArray* ToZxArray() const;

    const PointeeRef<DesDataInfo>& GetInfo() const { return info_; }
    std::size_t GetByteSize() const { return byteSize_; }

    // This value is the previous, current the new one; false when the descriptions differ.
    bool AnyPair(const DesData& current, DesDataPredicate predicate) const;
    bool AnyGreater(const DesData& current) const;
    bool AnyLess(const DesData& current) const;
    bool AnyFallingCrossing(const DesData& current) const;
    bool AnyRisingCrossing(const DesData& current) const;
    bool AnyFallingFromPositive(const DesData& current) const;
    bool AnyRisingToPositive(const DesData& current) const;

private:
    // Takes info, and a new buffer built from bufferArgs unless info describes no data.
    template <class... BufferArgs>
    void Attach(PointeeRef<DesDataInfo> info, const BufferArgs&... bufferArgs);
    void Fill(double value);

    PointeeRef<DesDataInfo> info_;     // never null
    PointeeRef<DesDataValue> buffer_;  // byteSize_ bytes; null when byteSize_ is 0
    std::size_t byteSize_ = 0;         // the description's byte size when the value was built
    DesDataPool* pool_ = nullptr;      // pool of byteSize_; null when byteSize_ is 0
};

// Empties values, then appends one value per element of a host cell array: the element's value,
// or the real scalar NaN for a missing or empty element. A non-cell raises.
void ConvertZxCellToDesDataVector(const zxArray* cell, std::vector<DesData>& values);
