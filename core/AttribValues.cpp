/*
 * Wraps host arrays and raw doubles in shared pointers whose control block decides who frees the
 * memory; a failed host copy or allocation becomes the data model's error.
 */
#include "core/AttribValues.h"

#include "core/DataModelError.h"

#include <korrin/env/zx.h>

#include <new>

ZxArrayRef AdoptZxArray(zxArray* array)
{
    try {
        return ZxArrayRef(array, zxDestroyArray);
    } catch (const std::bad_alloc&) {   // no control block; the array was destroyed
        ThrowDataModelError();
    }
}

ZxArrayRef ShareZxArrayCopy(const zxArray* array)
{
    if (!array)
        return nullptr;
    zxArray* copy = zxDuplicateArray(array);
    if (!copy)
        ThrowDataModelError();
    return AdoptZxArray(copy);
}

PtrDoubleRef PointIntoZxArray(const ZxArrayRef& array)
{
    double* data = zxGetPr(array.get());
    if (!data)
        ThrowDataModelError();
    // The aliasing constructor shares the array's ownership count while pointing at its data.
    return PtrDoubleRef(array, data);
}

// Aliasing an empty pointer leaves no control block, so data is never freed from here.
PtrDoubleRef BorrowPtrDouble(double* data) { return PtrDoubleRef(PtrDoubleRef(), data); }
