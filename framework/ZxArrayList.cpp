/*
 * Keeps raw host arrays in a list and destroys those still in it at the end. The functions that
 * make arrays pass them through Hold, which checks for null, and then AddArray. The pointers they
 * return are borrowed: they stay valid until the list destroys the array, unless it is removed
 * first.
 */
#include "framework/ZxArrayList.h"

#include "framework/ZxOwned.h"

#include <korrin/diagnostics/kn_diagnostics.h>
#include <korrin/env/kn_host_functions.h>

#include <algorithm>

ZxArrayList::ZxArrayList(zxArray* array) { AddArray(array); }

ZxArrayList::~ZxArrayList()
{
    for (zxArray* array : arrays_)
        zxDestroyArray(array);
}

void ZxArrayList::AddArray(zxArray* array)
{
    if (array == nullptr)
        return;
    // If push_front throws, held destroys the array; once the list has it, release prevents a
    // second owner.
    ZxArrayPtr held(array);
    arrays_.push_front(array);
    held.release();
}

void ZxArrayList::AddArrays(int count, zxArray* const* arrays)
{
    // Each array goes to the front, so a, b, c ends up as c, b, a.
    for (int i = 0; i < count; ++i)
        AddArray(arrays[i]);
}

zxArray* ZxArrayList::Hold(zxArray* made)
{
    // Tested before AddArray, which would silently ignore null.
    if (made == nullptr)
        knsvThrowIExceptionFromDiagnostic(knsvCreateMemoryAllocationDiagnostic(), nullptr);
    AddArray(made);
    return made;
}

zxArray* ZxArrayList::AddString(const char* text) { return Hold(zxCreateString(text)); }
zxArray* ZxArrayList::AddStdString(const std::string& text) { return AddString(text.c_str()); }

zxArray* ZxArrayList::AddDoubleMatrix(zxSize rows, zxSize columns, zxComplexity complexity)
{
    return Hold(zxCreateDoubleMatrix_730(rows, columns, complexity));
}

zxArray* ZxArrayList::AddDoubleScalar(double value) { return Hold(zxCreateDoubleScalar(value)); }

zxArray* ZxArrayList::AddAsText(const zxArray* array)
{
    zxArray* output = nullptr;
    zxArray* input = const_cast<zxArray*>(array);
    knsvFEVAL(1, &output, 1, &input, "arr2text");
    // Owns the call's result, so it is freed on return and also when the conversion below raises.
    ZxArrayPtr result(output);
    ZxText converted(zxArrayToString(output));
    if (!converted)
        knsvThrowIExceptionFromDiagnostic(knsvCreateMemoryAllocationDiagnostic(), nullptr);
    std::string text = converted.get();
    // Text such as "5" becomes "[5]", while "[1 2]" is kept as it is.
    if (text.empty() || text.front() != '[') {
        text.insert(text.begin(), '[');
        text.push_back(']');
    }
    return AddStdString(text);
}

// Leaves two arrays in the list, the scalar and its text, and returns the text.
zxArray* ZxArrayList::AddScalarAsText(double value) { return AddAsText(AddDoubleScalar(value)); }

// Compares pointers, not contents; an array that is not held is ignored. After removal the list no
// longer destroys it.
void ZxArrayList::Remove(const zxArray* array)
{
    auto found = std::find(arrays_.begin(), arrays_.end(), array);
    if (found != arrays_.end())
        arrays_.erase(found);
}

void ZxArrayList::RemoveArrays(int count, zxArray* const* arrays)
{
    for (int i = 0; i < count; ++i)
        Remove(arrays[i]);
}

void ZxArrayList::EraseAndDestroy(Entry entry)
{
    // The pointer is copied first because erase invalidates entry.
    zxArray* array = *entry;
    arrays_.erase(entry);
    zxDestroyArray(array);
}
