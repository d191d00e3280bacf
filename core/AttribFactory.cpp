/*
 * Makes attribute definitions from host arrays, and attributes from definitions. Both functions
 * switch on the same type code: the first picks the definition class and converts the array to its
 * initial value, the second picks the attribute class that goes with it. Unknown codes, null
 * arguments and arrays of the wrong kind raise a data model error.
 */
#include "core/AttribFactory.h"

#include "framework/ZxOwned.h"

#include <korrin/env/zx.h>

#include <new>
#include <vector>

namespace {

template <class Made, class... Args>
Made* Make(Args&&... args)
{
    // The nothrow form turns failed allocation of the object into the data model error; exceptions
    // from the constructor, such as the one for an empty name, still pass through.
    auto* made = new (std::nothrow) Made(std::forward<Args>(args)...);
    if (!made)
        ThrowDataModelError();
    return made;
}

// The first double of a double array that has one.
double FirstDouble(const zxArray* value)
{
    // The emptiness test protects the read of element 0; elements after it are ignored.
    if (!zxIsDouble(value) || zxIsEmpty(value))
        ThrowDataModelError();
    return zxGetPr(value)[0];
}

std::string TextOf(const zxArray* value)
{
    // The converted text is owned by ZxText and copied into the returned string.
    ZxText text(zxArrayToString(value));
    if (!text)
        ThrowDataModelError();
    return text.get();
}

// A row or a column is one-dimensional.
PointeeRef<DesDataInfo> ShapeOf(const zxArray* value)
{
    if (!zxIsDouble(value))
        ThrowDataModelError();
    int width = CheckedSizeToInt(zxGetNumberOfElements(value));
    std::vector<int> dims;
    for (zxSize i = 0; i < value->get_number_of_dimensions(); ++i)
        dims.push_back(CheckedSizeToInt(value->get_dimensions()[i]));
    // A 1-by-5 array gets width 5 and sizes {5}, while a 2-by-3 one keeps {2, 3} with width 6.
    if (dims.size() == 2 && (dims[0] == 1 || dims[1] == 1))
        dims = {width};
    return PointeeRef<DesDataInfo>(
        Make<DesDataInfo>(width, 0, 0, 0, static_cast<int>(dims.size()), dims.data()));
}

AttribDef* MakeDesDataDef(const std::string& name, const zxArray* value, bool readOnly)
{
    // ShapeOf raises for anything but a double array, so the data may be read as doubles on the
    // next line.
    PointeeRef<DesDataInfo> shape = ShapeOf(value);
    DesData initial(shape, static_cast<const double*>(zxGetPr(value)));
    return Make<AttribDefDesData>(name, ATTRIB_TYPE_DESDATA, shape, initial, readOnly);
}

}  // namespace

PointeeRef<AttribDef> CreateAttribDef(const char* name, int type, const zxArray* value, bool readOnly)
{
    // The name becomes a std::string further down, which must not be built from a null pointer.
    if (!name || !value)
        ThrowDataModelError();
    switch (type) {
    case ATTRIB_TYPE_INT:
        return PointeeRef<AttribDef>(
            Make<AttribDefInt>(name, type, CheckedDoubleToInt(FirstDouble(value)), readOnly));
    case ATTRIB_TYPE_DOUBLE:
        return PointeeRef<AttribDef>(Make<AttribDefDouble>(name, type, FirstDouble(value), readOnly));
    case ATTRIB_TYPE_STRING:
        return PointeeRef<AttribDef>(Make<AttribDefString>(name, type, TextOf(value), readOnly));
    case ATTRIB_TYPE_ZXARRAY:
        return PointeeRef<AttribDef>(
            Make<AttribDefZxArray>(name, type, ShareZxArrayCopy(value), readOnly));
    case ATTRIB_TYPE_PTR_DOUBLE:
        // The pointer refers to a copy of the array, so it does not depend on the caller's array
        // staying alive.
        return PointeeRef<AttribDef>(Make<AttribDefPtrDouble>(
            name, type, PointIntoZxArray(ShareZxArrayCopy(value)), readOnly));
    case ATTRIB_TYPE_DESDATA:
        return PointeeRef<AttribDef>(MakeDesDataDef(name, value, readOnly));
    default:
        ThrowDataModelError();
    }
}

PointeeRef<Attribute> CreateAttribute(const PointeeRef<AttribDef>& definition)
{
    if (!definition)
        ThrowDataModelError();
    // Each code must select the class that matches the definition made for it above, as the typed
    // getters of any other definition raise.
    switch (definition->GetType()) {
    case ATTRIB_TYPE_INT: return PointeeRef<Attribute>(Make<AttributeInt>(definition));
    case ATTRIB_TYPE_DOUBLE: return PointeeRef<Attribute>(Make<AttributeDouble>(definition));
    case ATTRIB_TYPE_STRING: return PointeeRef<Attribute>(Make<AttributeString>(definition));
    case ATTRIB_TYPE_ZXARRAY: return PointeeRef<Attribute>(Make<AttributeZxArray>(definition));
    case ATTRIB_TYPE_PTR_DOUBLE: return PointeeRef<Attribute>(Make<AttributePtrDouble>(definition));
    case ATTRIB_TYPE_DESDATA: return PointeeRef<Attribute>(Make<AttributeDesData>(definition));
    default: ThrowDataModelError();
    }
}
