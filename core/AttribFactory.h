// Building definitions from host values and attributes from definitions.
#pragma once

#include "core/AttribDef.h"
#include "core/Attribute.h"

// A definition of type code `type` whose initial value comes from the host array `value`:
// int (the first double truncated toward zero), double (the first double), string (the text
// of a char array), host array (a private copy), double pointer (into a private copy of a
// double array) or DesData (a row or column becomes one dimension). A null value, a value of
// another class than the type needs, an empty numeric value, an int out of range and an
// unknown code raise.
PointeeRef<AttribDef> CreateAttribDef(const char* name, int type, const zxArray* value, bool readOnly);
// A new attribute of the definition's type, not yet set; an unknown code raises.
PointeeRef<Attribute> CreateAttribute(const PointeeRef<AttribDef>& definition);
