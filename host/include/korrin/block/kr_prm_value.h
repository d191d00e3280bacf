// The host's record of an evaluated dialog parameter: class, dims, complex flag and, for a
// value of class double, the doubles in element order. A scalar keeps its parts in the record
// itself, a larger value in separate buffers; the accessors hide which.
#pragma once

#include <korrin/env/zx.h>

#include <vector>

class KrEvaledPrmValue {
public:
    // imag is null for a real value; otherwise it holds as many doubles as real.
    KrEvaledPrmValue(std::vector<zxSize> dims, const double* real, const double* imag);
    // A real scalar.
    explicit KrEvaledPrmValue(double value);
    // Any host array; only one of class double has data.
    static KrEvaledPrmValue FromArray(const zxArray* array);

    zxClassID getClassID() const { return classID_; }
    bool isDouble() const { return classID_ == zxDOUBLE_CLASS; }
    zxSize getNumElements() const { return numElements_; }
    bool isComplex() const { return complex_; }
    const std::vector<zxSize>& getDims() const { return dims_; }
    // Null unless the value is of class double.
    const double* getRealData() const;
    // Null for a real value.
    const double* getImagData() const;

private:
    enum class Storage { Scalar, Buffers, None };
    KrEvaledPrmValue(zxClassID classID, std::vector<zxSize> dims);

    zxClassID classID_ = zxDOUBLE_CLASS;
    Storage storage_;
    bool complex_;
    std::vector<zxSize> dims_;
    zxSize numElements_;
    double scalar_[2] = {0.0, 0.0};  // real and imaginary part of a scalar
    std::vector<double> real_;       // Buffers only
    std::vector<double> imag_;       // Buffers of a complex value only
};

// Double values only; null fails. Integer tests: every part of every element is a finite
// integer. Real tests: the value is real, and every element is finite (RealVector) or not NaN
// (RealOrInf2dMatrix). Vector: at most one dimension other than 1; 2d matrix: two dimensions.
// Empty values pass.
bool gkp_IsIntVector(const KrEvaledPrmValue* value);
bool gkp_IsInt2dMatrix(const KrEvaledPrmValue* value);
bool gkp_IsRealVector(const KrEvaledPrmValue* value);
bool gkp_IsRealOrInf2dMatrix(const KrEvaledPrmValue* value);

// The shape of a parameter value as the host classifies it.
struct KrPrmDataAttribs {
    // A double value with at most one dimension other than 1 (empty values included).
    static bool IsPrmVector(const KrEvaledPrmValue* value);
};
