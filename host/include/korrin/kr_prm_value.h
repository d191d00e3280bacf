// The host's record of an evaluated dialog parameter: dims, complex flag and the doubles in
// element order. A scalar keeps its parts in the record itself, a larger value in separate
// buffers; the accessors hide which.
#pragma once

#include <korrin/zx.h>

#include <vector>

class KrEvaledPrmValue {
public:
    // imag is null for a real value; otherwise it holds as many doubles as real.
    KrEvaledPrmValue(std::vector<zxSize> dims, const double* real, const double* imag);
    // A real scalar.
    explicit KrEvaledPrmValue(double value);
    // A numeric host array of class double.
    static KrEvaledPrmValue FromArray(const zxArray* array);

    zxSize getNumElements() const { return numElements_; }
    bool isComplex() const { return complex_; }
    const std::vector<zxSize>& getDims() const { return dims_; }
    const double* getRealData() const { return storage_ == Storage::Scalar ? &scalar_[0] : real_.data(); }
    // Null for a real value.
    const double* getImagData() const;

private:
    enum class Storage { Scalar, Buffers };

    Storage storage_;
    bool complex_;
    std::vector<zxSize> dims_;
    zxSize numElements_;
    double scalar_[2] = {0.0, 0.0};  // real and imaginary part of a scalar
    std::vector<double> real_;       // Buffers only
    std::vector<double> imag_;       // Buffers of a complex value only
};

// Every part of every element is a finite integer, and the value is a vector (at most one
// dimension other than 1) or a two-dimensional matrix; empty values pass. Null fails.
bool gkp_IsIntVector(const KrEvaledPrmValue* value);
bool gkp_IsInt2dMatrix(const KrEvaledPrmValue* value);
