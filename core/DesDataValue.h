// The buffer of a value: one element of a DesDataPool, returned to it on destruction (under
// AddressSanitizer a heap block of its own instead).
#pragma once

#include "core/Pointee.h"

#include <cstddef>
#include <vector>

class DesDataPool;

class DesDataValue : public Pointee {
public:
    // Zeroed bytes.
    DesDataValue(std::size_t length, DesDataPool* pool);
    DesDataValue(std::size_t length, const double* data, DesDataPool* pool);
    // The vector must hold exactly length / 8 doubles (raises otherwise).
    DesDataValue(std::size_t length, const std::vector<double>& data, DesDataPool* pool);
    DesDataValue(const DesDataValue& other);
    // Copies the bytes; the two must have the same length (raises otherwise).
    DesDataValue& operator=(const DesDataValue& other);
    ~DesDataValue() override;

    // Gives the element back and takes a fresh one from pool filled from data.
    void Reset(std::size_t length, const double* data, DesDataPool* pool);
    void CopyTo(double* destination) const;
    void CopyFrom(const double* source);

    double* GetData() const { return data_; }
    std::size_t GetLength() const { return length_; }
    DesDataPool* GetPool() const { return pool_; }

private:
    std::size_t length_;   // bytes in use
    double* data_;         // one element of pool_, owned
    DesDataPool* pool_;    // where data_ goes back; outlives this buffer
};
