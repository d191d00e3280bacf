// How attributes hold values that live outside the data model. A host array is held as a
// shared, immutable array that the holders own together, so no definition or attribute can
// outlive the array it points to. A double pointer keeps alive what it points into when it
// came from a host array; one taken from plain memory is only borrowed.
#pragma once

#include <memory>

struct zxArray_tag;
typedef zxArray_tag zxArray;

using ZxArrayRef = std::shared_ptr<const zxArray>;
using PtrDoubleRef = std::shared_ptr<double>;

// A private copy of array (null for null); raises when memory runs out.
ZxArrayRef ShareZxArrayCopy(const zxArray* array);
// Takes ownership of array (null for null).
ZxArrayRef AdoptZxArray(zxArray* array);
// Points at the real data of the array's double class; keeps the array alive. A non-double
// or empty array raises.
PtrDoubleRef PointIntoZxArray(const ZxArrayRef& array);
// Memory owned elsewhere, which must outlive every holder.
PtrDoubleRef BorrowPtrDouble(double* data);
