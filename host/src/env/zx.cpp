/*
 * Implements the host's arrays: numeric, logical and character data as raw bytes, cells and
 * structures as slots that point to other arrays. The zx functions check class and null arguments
 * and go through zxArrayAccess, which creates, copies and widens the storage. A container owns the
 * arrays in its slots, so destroying it destroys them, and setting a slot hands the value over.
 * Running out of memory shows up as a null array or -1, not as an exception, and partly built
 * arrays are freed on the way out.
 */
#include <korrin/env/zx.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Bytes per element in the raw data. Cells and structures fall under 0: they get no raw bytes, as
// their contents are in the slots.
zxSize ElementSizeOf(zxClassID classID)
{
    switch (classID) {
    case zxLOGICAL_CLASS:
    case zxINT8_CLASS:
    case zxUINT8_CLASS:
        return 1;
    case zxCHAR_CLASS:
    case zxINT16_CLASS:
    case zxUINT16_CLASS:
        return 2;
    case zxSINGLE_CLASS:
    case zxINT32_CLASS:
    case zxUINT32_CLASS:
        return 4;
    case zxDOUBLE_CLASS:
    case zxINT64_CLASS:
    case zxUINT64_CLASS:
        return 8;
    default:
        return 0;
    }
}

bool IsNumericClass(zxClassID classID)
{
    // Holds only while the enumeration keeps the numeric classes together, from double to uint64.
    return classID >= zxDOUBLE_CLASS && classID <= zxUINT64_CLASS;
}

// Product of the dims, or false when it overflows.
bool CountElements(const std::vector<zxSize>& dims, zxSize& count)
{
    count = 1;
    for (zxSize d : dims) {
        // Tested by division before multiplying, since the product itself would wrap around
        // unnoticed. A zero dimension skips the test, as it cannot be divided by, and makes the
        // count 0.
        if (d != 0 && count > std::numeric_limits<zxSize>::max() / d)
            return false;
        count *= d;
    }
    return true;
}

// Brings dims to the form used throughout, with at least two and no trailing ones beyond the
// second: {3} becomes {3, 1}, {2, 3, 1, 1} becomes {2, 3}, and no dims at all give 0 by 0. Code
// that reads the first two dims relies on this.
std::vector<zxSize> NormalizedDims(zxSize ndim, const zxSize* dims)
{
    if (ndim == 0)
        return {0, 0};
    std::vector<zxSize> result(dims, dims + ndim);
    if (ndim == 1)
        result.push_back(1);
    while (result.size() > 2 && result.back() == 1)
        result.pop_back();
    return result;
}

template <class T>
T ReadAs(const unsigned char* p)
{
    // The data is a plain byte buffer; copying the bytes out avoids reading it through a pointer
    // of another type.
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

double ElementAsDouble(zxClassID classID, const unsigned char* p)
{
    switch (classID) {
    case zxDOUBLE_CLASS: return ReadAs<double>(p);
    case zxSINGLE_CLASS: return ReadAs<float>(p);
    case zxLOGICAL_CLASS: return ReadAs<bool>(p) ? 1.0 : 0.0;
    case zxCHAR_CLASS: return ReadAs<zxChar>(p);
    case zxINT8_CLASS: return ReadAs<std::int8_t>(p);
    case zxUINT8_CLASS: return ReadAs<std::uint8_t>(p);
    case zxINT16_CLASS: return ReadAs<std::int16_t>(p);
    case zxUINT16_CLASS: return ReadAs<std::uint16_t>(p);
    case zxINT32_CLASS: return ReadAs<std::int32_t>(p);
    case zxUINT32_CLASS: return ReadAs<std::uint32_t>(p);
    // A double holds whole numbers exactly only up to 2^53, so larger 64-bit values may be
    // rounded.
    case zxINT64_CLASS: return static_cast<double>(ReadAs<std::int64_t>(p));
    case zxUINT64_CLASS: return static_cast<double>(ReadAs<std::uint64_t>(p));
    default: return 0.0;
    }
}

}  // namespace

// The one place that sees inside an array.
struct zxArrayAccess {
    // A new array of the given class and dims with zeroed data; null when out of memory.
    static zxArray* Create(zxClassID classID, std::vector<zxSize> dims, bool complex,
                           zxSize numFields = 0)
    {
        zxSize count = 0;
        if (!CountElements(dims, count))
            return nullptr;
        zxSize bytesPerElement = ElementSizeOf(classID);
        // The count may fit while the bytes do not, so the size of the data is checked separately
        // before the multiplication below.
        if (bytesPerElement != 0 && count > std::numeric_limits<zxSize>::max() / bytesPerElement)
            return nullptr;
        try {
            auto* array = new zxArray;
            array->classID_ = classID;
            array->complex_ = complex;
            array->dims_ = std::move(dims);
            try {
                array->real_.assign(count * bytesPerElement, 0);
                if (complex)
                    array->imag_.assign(count * bytesPerElement, 0);
                // One slot for each element and field, all null. Cells pass numFields 1;
                // structures start with 0 and get their slots through AddField.
                if (classID == zxCELL_CLASS || classID == zxSTRUCT_CLASS)
                    array->elements_.assign(count * numFields, nullptr);
            } catch (const std::bad_alloc&) {
                // The array already exists when filling it runs out of memory, so it is freed
                // here; the outer handler covers the allocation of the array itself.
                delete array;
                return nullptr;
            }
            return array;
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }

    // A deep copy: nested arrays are duplicated recursively, so the copy shares nothing with the
    // source and either one can be destroyed first.
    static zxArray* Duplicate(const zxArray& from)
    {
        zxArray* copy = Create(from.classID_, from.dims_, from.complex_);
        if (!copy)
            return nullptr;
        try {
            copy->real_ = from.real_;
            copy->imag_ = from.imag_;
            copy->fieldNames_ = from.fieldNames_;
            // Slots start as null and are not copied from the source. If a nested copy fails,
            // deleting the half-filled copy then frees just the children made so far, and none of
            // the source's.
            copy->elements_.assign(from.elements_.size(), nullptr);
        } catch (const std::bad_alloc&) {
            delete copy;
            return nullptr;
        }
        for (std::size_t i = 0; i < from.elements_.size(); ++i) {
            if (!from.elements_[i])
                continue;
            copy->elements_[i] = Duplicate(*from.elements_[i]);
            if (!copy->elements_[i]) {
                delete copy;
                return nullptr;
            }
        }
        return copy;
    }

    static zxClassID ClassOf(const zxArray* a) { return a ? a->classID_ : zxUNKNOWN_CLASS; }
    static bool IsComplex(const zxArray* a) { return a && a->complex_; }
    static const std::vector<zxSize>* Dims(const zxArray* a) { return a ? &a->dims_ : nullptr; }

    static void* Real(const zxArray* a)
    {
        // An array without elements gives null, not a pointer to no data, so callers must be ready
        // for null from a valid array too.
        return a && !a->real_.empty() ? const_cast<unsigned char*>(a->real_.data()) : nullptr;
    }
    static void* Imag(const zxArray* a)
    {
        return a && !a->imag_.empty() ? const_cast<unsigned char*>(a->imag_.data()) : nullptr;
    }

    static std::vector<std::string>* Fields(const zxArray* a)
    {
        return a && a->classID_ == zxSTRUCT_CLASS ? &const_cast<zxArray*>(a)->fieldNames_ : nullptr;
    }

    // Slot of a cell element or a structure field; null when out of range.
    static zxArray** Slot(const zxArray* a, zxSize index, zxSize field)
    {
        auto& elements = const_cast<zxArray*>(a)->elements_;
        // A structure's slots lie element by element, with all fields of one element together:
        // with 3 fields, element 2 and field 1 are at 2 * 3 + 1 = 7. A cell has a width of 1, so
        // the index is the slot.
        zxSize width = a->classID_ == zxSTRUCT_CLASS ? a->fieldNames_.size() : 1;
        if (field >= width || index >= zxGetNumberOfElements(a))
            return nullptr;
        return &elements[index * width + field];
    }

    // Appends a field; false when out of memory.
    static bool AddField(zxArray* s, const char* name)
    {
        zxSize count = zxGetNumberOfElements(s);
        zxSize oldWidth = s->fieldNames_.size();
        try {
            // The new slots are allocated before the structure is touched. Each element's row
            // grows by one: going from 2 fields to 3, element 1's field 0 moves from slot 2 to
            // slot 3, and the added slots stay null.
            std::vector<zxArray*> widened(count * (oldWidth + 1), nullptr);
            s->fieldNames_.push_back(name);
            for (zxSize i = 0; i < count; ++i)
                for (zxSize f = 0; f < oldWidth; ++f)
                    widened[i * (oldWidth + 1) + f] = s->elements_[i * oldWidth + f];
            s->elements_.swap(widened);
        } catch (const std::bad_alloc&) {
            // The name may or may not have been added when memory ran out; taking it off again
            // keeps the names in step with the slots, whose layout depends on their number.
            if (s->fieldNames_.size() > oldWidth)
                s->fieldNames_.pop_back();
            return false;
        }
        return true;
    }
};

namespace {
// The container owns value from here on; without a slot the caller's array is still given up.
void Place(zxArray** slot, zxArray* value)
{
    // Reached with a wrong container, an index out of range or an unknown field. The value is
    // destroyed all the same, so a caller must not use or free it after any set call.
    if (!slot) {
        zxDestroyArray(value);
        return;
    }
    // Setting the value that is already there must not destroy it. Any other old value is freed,
    // which ends the life of pointers got from the slot before.
    if (*slot != value)
        zxDestroyArray(*slot);
    *slot = value;
}
}  // namespace

zxArray_tag::~zxArray_tag()
{
    // Runs down through nested containers, and null slots do no harm. An array must therefore sit
    // in one slot at most, or it would be deleted twice.
    for (zxArray* element : elements_)
        delete element;
}

zxArray* zxCreateDoubleScalar(double value)
{
    zxArray* array = zxArrayAccess::Create(zxDOUBLE_CLASS, {1, 1}, false);
    if (array)
        *zxGetPr(array) = value;
    return array;
}

zxArray* zxCreateLogicalScalar(bool value)
{
    zxArray* array = zxArrayAccess::Create(zxLOGICAL_CLASS, {1, 1}, false);
    if (array)
        *static_cast<bool*>(zxGetData(array)) = value;
    return array;
}

zxArray* zxCreateDoubleMatrix_730(zxSize m, zxSize n, zxComplexity complexity)
{
    return zxArrayAccess::Create(zxDOUBLE_CLASS, {m, n}, complexity == zxCOMPLEX);
}

zxArray* zxCreateNumericArray_730(zxSize ndim, const zxSize* dims, zxClassID classID,
                                  zxComplexity complexity)
{
    // Cells and structures are refused here because they need slots, which their own create
    // functions set up.
    if (!IsNumericClass(classID) && classID != zxLOGICAL_CLASS && classID != zxCHAR_CLASS)
        return nullptr;
    if (ndim > 0 && !dims)
        return nullptr;
    // The dims are normalized before Create is entered, so an allocation failure there is not
    // covered by Create's own handlers.
    try {
        return zxArrayAccess::Create(classID, NormalizedDims(ndim, dims), complexity == zxCOMPLEX);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

zxArray* zxCreateString(const char* text)
{
    if (!text)
        text = "";
    zxSize length = std::strlen(text);
    // An empty text gives a 0 by 0 array, any other a single row: "abc" becomes 1 by 3.
    zxArray* array = zxArrayAccess::Create(zxCHAR_CLASS, {length == 0 ? 0u : 1u, length}, false);
    if (!array)
        return nullptr;
    auto* chars = static_cast<unsigned char*>(zxGetData(array));
    for (zxSize i = 0; i < length; ++i) {
        // Going through unsigned char keeps bytes above 127 positive: 0xE9 becomes 233 and is not
        // sign-extended into a large character code.
        zxChar c = static_cast<unsigned char>(text[i]);
        std::memcpy(chars + i * sizeof c, &c, sizeof c);
    }
    return array;
}

zxArray* zxCreateCellMatrix_730(zxSize m, zxSize n)
{
    return zxArrayAccess::Create(zxCELL_CLASS, {m, n}, false, 1);
}

zxArray* zxCreateStructMatrix_730(zxSize m, zxSize n, int numFields, const char** fieldNames)
{
    if (numFields < 0 || (numFields > 0 && !fieldNames))
        return nullptr;
    // Starts without fields and adds them one at a time, so names and slots grow together. If a
    // name is null or memory runs out, the whole structure is given up.
    zxArray* array = zxArrayAccess::Create(zxSTRUCT_CLASS, {m, n}, false, 0);
    for (int f = 0; array && f < numFields; ++f) {
        if (!fieldNames[f] || !zxArrayAccess::AddField(array, fieldNames[f])) {
            zxDestroyArray(array);
            return nullptr;
        }
    }
    return array;
}

zxArray* zxDuplicateArray(const zxArray* array)
{
    return array ? zxArrayAccess::Duplicate(*array) : nullptr;
}

void zxDestroyArray(zxArray* array) { delete array; }

void zxFree(void* memory) { std::free(memory); }

zxClassID zxGetClassID(const zxArray* array) { return zxArrayAccess::ClassOf(array); }

// A null array counts as having no elements, so zxIsEmpty is true for it.
zxSize zxGetNumberOfElements(const zxArray* array)
{
    const auto* dims = zxArrayAccess::Dims(array);
    zxSize count = 0;
    return dims && CountElements(*dims, count) ? count : 0;
}

zxSize zxGetNumberOfDimensions(const zxArray* array) { return array ? array->get_number_of_dimensions() : 0; }
const zxSize* zxGetDimensions(const zxArray* array) { return array ? array->get_dimensions() : nullptr; }
zxSize zxGetM(const zxArray* array) { return array ? array->get_dimensions()[0] : 0; }

zxSize zxGetN(const zxArray* array)
{
    const auto* dims = zxArrayAccess::Dims(array);
    zxSize n = 0;
    // All dimensions after the first are multiplied together, so a 2 by 3 by 4 array reports 12
    // columns.
    return dims && CountElements({dims->begin() + 1, dims->end()}, n) ? n : 0;
}

zxSize zxGetElementSize(const zxArray* array) { return ElementSizeOf(zxGetClassID(array)); }
bool zxIsEmpty(const zxArray* array) { return zxGetNumberOfElements(array) == 0; }
bool zxIsDouble(const zxArray* array) { return zxGetClassID(array) == zxDOUBLE_CLASS; }
bool zxIsComplex(const zxArray* array) { return zxArrayAccess::IsComplex(array); }
bool zxIsNumeric(const zxArray* array) { return IsNumericClass(zxGetClassID(array)); }
bool zxIsLogical(const zxArray* array) { return zxGetClassID(array) == zxLOGICAL_CLASS; }
bool zxIsChar(const zxArray* array) { return zxGetClassID(array) == zxCHAR_CLASS; }
bool zxIsCell(const zxArray* array) { return zxGetClassID(array) == zxCELL_CLASS; }
bool zxIsStruct(const zxArray* array) { return zxGetClassID(array) == zxSTRUCT_CLASS; }

void* zxGetData(const zxArray* array) { return zxArrayAccess::Real(array); }
void* zxGetImagData(const zxArray* array) { return zxArrayAccess::Imag(array); }
// The class is checked before the cast, so data of another class gives null and is not read as
// doubles.
double* zxGetPr(const zxArray* array) { return zxIsDouble(array) ? static_cast<double*>(zxGetData(array)) : nullptr; }
double* zxGetPi(const zxArray* array) { return zxIsDouble(array) ? static_cast<double*>(zxGetImagData(array)) : nullptr; }

double zxGetScalar(const zxArray* array)
{
    const void* data = zxGetData(array);
    // Converts the first element's real part, whatever the size of the array. Empty arrays, cells
    // and structures have no data and give 0.0, which cannot be told from a stored zero.
    return data ? ElementAsDouble(zxGetClassID(array), static_cast<const unsigned char*>(data)) : 0.0;
}

char* zxArrayToString(const zxArray* array)
{
    if (!zxIsChar(array))
        return nullptr;
    zxSize length = zxGetNumberOfElements(array);
    // One byte more for the terminator. The caller owns the text and releases it with zxFree,
    // which matches this malloc.
    auto* text = static_cast<char*>(std::malloc(length + 1));
    if (!text)
        return nullptr;
    const auto* chars = static_cast<const unsigned char*>(zxGetData(array));
    for (zxSize i = 0; i < length; ++i) {
        zxChar c = ReadAs<zxChar>(chars + i * sizeof c);
        // Codes up to 255 are kept as a single byte; anything above does not fit and becomes a
        // question mark.
        text[i] = c < 256 ? static_cast<char>(c) : '?';
    }
    text[length] = '\0';
    return text;
}

zxArray* zxGetCell(const zxArray* cell, zxSize index)
{
    zxArray** slot = zxIsCell(cell) ? zxArrayAccess::Slot(cell, index, 0) : nullptr;
    // The element still belongs to the cell, so the caller must not destroy it. Null means an
    // unset slot, a bad index or an array that is not a cell.
    return slot ? *slot : nullptr;
}

void zxSetCell(zxArray* cell, zxSize index, zxArray* value)
{
    Place(zxIsCell(cell) ? zxArrayAccess::Slot(cell, index, 0) : nullptr, value);
}

int zxGetNumberOfFields(const zxArray* structure)
{
    const auto* fields = zxArrayAccess::Fields(structure);
    return fields ? static_cast<int>(fields->size()) : 0;
}

const char* zxGetFieldNameByNumber(const zxArray* structure, int number)
{
    const auto* fields = zxArrayAccess::Fields(structure);
    if (!fields || number < 0 || static_cast<zxSize>(number) >= fields->size())
        return nullptr;
    return (*fields)[number].c_str();
}

int zxGetFieldNumber(const zxArray* structure, const char* name)
{
    const auto* fields = zxArrayAccess::Fields(structure);
    if (!fields || !name)
        return -1;
    for (zxSize f = 0; f < fields->size(); ++f)
        if ((*fields)[f] == name)
            return static_cast<int>(f);
    return -1;
}

int zxAddField(zxArray* structure, const char* name)
{
    if (!zxIsStruct(structure) || !name)
        return -1;
    // Adding a name that is already there returns its number and leaves the stored values alone. A
    // new field goes to the end, so the numbers of existing fields do not change.
    int existing = zxGetFieldNumber(structure, name);
    if (existing >= 0)
        return existing;
    return zxArrayAccess::AddField(structure, name) ? zxGetNumberOfFields(structure) - 1 : -1;
}

zxArray* zxGetFieldByNumber(const zxArray* structure, zxSize index, int number)
{
    // Negative numbers are stopped before the cast to an unsigned size. This also catches the -1
    // that zxGetFieldNumber gives zxGetField for an unknown name.
    if (!zxIsStruct(structure) || number < 0)
        return nullptr;
    zxArray** slot = zxArrayAccess::Slot(structure, index, static_cast<zxSize>(number));
    return slot ? *slot : nullptr;
}

zxArray* zxGetField(const zxArray* structure, zxSize index, const char* name)
{
    return zxGetFieldByNumber(structure, index, zxGetFieldNumber(structure, name));
}

void zxSetFieldByNumber(zxArray* structure, zxSize index, int number, zxArray* value)
{
    Place(zxIsStruct(structure) && number >= 0
              ? zxArrayAccess::Slot(structure, index, static_cast<zxSize>(number))
              : nullptr,
          value);
}

void zxSetField(zxArray* structure, zxSize index, const char* name, zxArray* value)
{
    // An unknown name does not add a field: its number is -1, so the value is destroyed. Call
    // zxAddField first for a new field.
    zxSetFieldByNumber(structure, index, zxGetFieldNumber(structure, name), value);
}

double utGetNaN() { return std::numeric_limits<double>::quiet_NaN(); }
double utGetInf() { return std::numeric_limits<double>::infinity(); }
double utGetMinusInf() { return -std::numeric_limits<double>::infinity(); }
