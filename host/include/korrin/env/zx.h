// Host-environment arrays: numeric arrays of every class (real or complex, split storage),
// character arrays, cell arrays and structures. Every array has at least two dimensions and
// stores its elements in column-major order. Creation functions return null when memory runs
// out; an array handed to zxSetCell or zxSetField belongs to its container from then on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using zxSize = std::size_t;
using zxChar = char16_t;

enum zxClassID {
    zxUNKNOWN_CLASS = 0,
    zxCELL_CLASS,
    zxSTRUCT_CLASS,
    zxLOGICAL_CLASS,
    zxCHAR_CLASS,
    zxDOUBLE_CLASS = 6,  // 5 is not used by this host
    zxSINGLE_CLASS,
    zxINT8_CLASS,
    zxUINT8_CLASS,
    zxINT16_CLASS,
    zxUINT16_CLASS,
    zxINT32_CLASS,
    zxUINT32_CLASS,
    zxINT64_CLASS,
    zxUINT64_CLASS,
};

enum zxComplexity { zxREAL = 0, zxCOMPLEX = 1 };

struct zxArray_tag {
    const zxSize* get_dimensions() const { return dims_.data(); }
    zxSize get_number_of_dimensions() const { return dims_.size(); }

    zxArray_tag(const zxArray_tag&) = delete;
    zxArray_tag& operator=(const zxArray_tag&) = delete;
    ~zxArray_tag();

private:
    friend struct zxArrayAccess;   // the zx functions, in zx.cpp
    zxArray_tag() = default;

    zxClassID classID_ = zxUNKNOWN_CLASS;
    bool complex_ = false;
    std::vector<zxSize> dims_;                // at least two, no trailing 1 beyond the second
    std::vector<unsigned char> real_;         // numeric, logical and char elements
    std::vector<unsigned char> imag_;         // imaginary parts; empty unless complex_
    std::vector<zxArray_tag*> elements_;      // owned; cells, or numel x fields for structures
    std::vector<std::string> fieldNames_;     // structures only
};
typedef zxArray_tag zxArray;

// Creation (null when out of memory or when the class cannot hold numbers).
zxArray* zxCreateDoubleScalar(double value);
zxArray* zxCreateLogicalScalar(bool value);
zxArray* zxCreateDoubleMatrix_730(zxSize m, zxSize n, zxComplexity complexity);
zxArray* zxCreateNumericArray_730(zxSize ndim, const zxSize* dims, zxClassID classID,
                                  zxComplexity complexity);
zxArray* zxCreateString(const char* text);
zxArray* zxCreateCellMatrix_730(zxSize m, zxSize n);
zxArray* zxCreateStructMatrix_730(zxSize m, zxSize n, int numFields, const char** fieldNames);
zxArray* zxDuplicateArray(const zxArray* array);

// Destruction: an array with everything it contains; null is ignored.
void zxDestroyArray(zxArray* array);
// Frees memory the zx functions handed out (texts of zxArrayToString).
void zxFree(void* memory);

// Shape and class.
zxClassID zxGetClassID(const zxArray* array);
zxSize zxGetNumberOfElements(const zxArray* array);
zxSize zxGetNumberOfDimensions(const zxArray* array);
const zxSize* zxGetDimensions(const zxArray* array);
zxSize zxGetM(const zxArray* array);
zxSize zxGetN(const zxArray* array);   // product of every dimension after the first
zxSize zxGetElementSize(const zxArray* array);   // bytes per element; 0 for cells, structures
bool zxIsEmpty(const zxArray* array);
bool zxIsDouble(const zxArray* array);
bool zxIsComplex(const zxArray* array);
bool zxIsNumeric(const zxArray* array);
bool zxIsLogical(const zxArray* array);
bool zxIsChar(const zxArray* array);
bool zxIsCell(const zxArray* array);
bool zxIsStruct(const zxArray* array);

// Numeric data. zxGetPr and zxGetPi are null unless the array is of class double.
void* zxGetData(const zxArray* array);
void* zxGetImagData(const zxArray* array);
double* zxGetPr(const zxArray* array);
double* zxGetPi(const zxArray* array);
// The first real element as a double; 0 for an empty array, a cell or a structure.
double zxGetScalar(const zxArray* array);
// The characters of a char array as text (malloc'd, free with zxFree); null for another class.
char* zxArrayToString(const zxArray* array);

// Cells: the element is borrowed; zxSetCell takes value and destroys the element it replaces.
zxArray* zxGetCell(const zxArray* cell, zxSize index);
void zxSetCell(zxArray* cell, zxSize index, zxArray* value);

// Structures: the same ownership as cells. Field numbers count from 0; -1 means no such field.
int zxGetNumberOfFields(const zxArray* structure);
const char* zxGetFieldNameByNumber(const zxArray* structure, int number);
int zxGetFieldNumber(const zxArray* structure, const char* name);
int zxAddField(zxArray* structure, const char* name);
zxArray* zxGetField(const zxArray* structure, zxSize index, const char* name);
zxArray* zxGetFieldByNumber(const zxArray* structure, zxSize index, int number);
void zxSetField(zxArray* structure, zxSize index, const char* name, zxArray* value);
void zxSetFieldByNumber(zxArray* structure, zxSize index, int number, zxArray* value);

// Special doubles of the host's utility library.
double utGetNaN();
double utGetInf();
double utGetMinusInf();
