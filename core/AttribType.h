// Value type codes of attributes, their names, and the map from names back to codes that the
// entity-description reader uses.
#pragma once

#include <map>
#include <string>

enum AttribType : int {
    ATTRIB_TYPE_INT = 0,
    ATTRIB_TYPE_DOUBLE = 1,
    ATTRIB_TYPE_STRING = 2,
    ATTRIB_TYPE_ZXARRAY = 3,
    ATTRIB_TYPE_PTR_DOUBLE = 4,
    ATTRIB_TYPE_DESDATA = 5,
};
constexpr int kNumAttribTypes = 6;

// Indexed by code.
extern const char* const AttribTypeNames[kNumAttribTypes];

// Fills the map from the names once; later calls do nothing.
void BuildAttribTypeMap();
const std::map<std::string, int>& GetAttribTypeMap();
// The code of a type name; a name that is not in the map raises.
int GetAttribType(const std::string& typeName);
