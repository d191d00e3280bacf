/*
 * Keeps the name-to-code lookup in one process-wide map, which stays empty until
 * BuildAttribTypeMap runs; a lookup before that raises for every name.
 */
#include "core/AttribType.h"

#include "core/DataModelError.h"

const char* const AttribTypeNames[kNumAttribTypes] = {"int", "double", "string",
                                                      "zxArray *", "double *", "DesData"};

namespace {
std::map<std::string, int>& TypeMap()
{
    // Constructed on first use, so even a caller running during static initialisation finds a
    // valid map.
    static std::map<std::string, int> map;
    return map;
}
}  // namespace

void BuildAttribTypeMap()
{
    if (!TypeMap().empty())
        return;
    for (int code = 0; code < kNumAttribTypes; ++code)
        TypeMap().emplace(AttribTypeNames[code], code);
}

const std::map<std::string, int>& GetAttribTypeMap() { return TypeMap(); }

int GetAttribType(const std::string& typeName)
{
    auto found = TypeMap().find(typeName);
    if (found == TypeMap().end())
        ThrowDataModelError();
    return found->second;
}
