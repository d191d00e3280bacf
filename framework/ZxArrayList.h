// An owning list of host-environment arrays made as arguments of host-environment calls; it
// destroys every array it still holds when it goes. Each add puts the array at the front.
#pragma once

#include <korrin/env/zx.h>

#include <list>
#include <string>

class ZxArrayList {
public:
    ZxArrayList() = default;
    // Holds array; null holds nothing.
    explicit ZxArrayList(zxArray* array);
    ZxArrayList(const ZxArrayList&) = delete;
    ZxArrayList& operator=(const ZxArrayList&) = delete;
    ~ZxArrayList();

    // Takes ownership; null is ignored.
    void AddArray(zxArray* array);
    void AddArrays(int count, zxArray* const* arrays);
    // New arrays, held by the list; raises the host's memory-allocation diagnostic when the
    // host cannot make one, leaving the list unchanged.
    zxArray* AddString(const char* text);
    zxArray* AddStdString(const std::string& text);
    zxArray* AddDoubleMatrix(zxSize rows, zxSize columns, zxComplexity complexity);
    zxArray* AddDoubleScalar(double value);
    // The array as text in brackets, by the host's "arr2text"; array itself is not taken.
    zxArray* AddAsText(const zxArray* array);
    zxArray* AddScalarAsText(double value);

    // Let go of the first entry holding array without destroying it.
    void Remove(const zxArray* array);
    void RemoveArrays(int count, zxArray* const* arrays);
    using Entry = std::list<zxArray*>::iterator;
    void EraseAndDestroy(Entry entry);

    const std::list<zxArray*>& GetArrays() const { return arrays_; }
    Entry Begin() { return arrays_.begin(); }

private:
    zxArray* Hold(zxArray* made);  // raises for null

    std::list<zxArray*> arrays_;  // owned, newest first
};
