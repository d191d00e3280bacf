// Entity descriptions as the host hands them over, and entities read from them.
#pragma once

#include "core/EntityList.h"
#include "data_model_error.h"

#include <memory>
#include <string>
#include <vector>

namespace entitytest {

struct EntryRow {
    std::string name;
    std::string type;
    zxArray* value;            // taken by the entries
    std::string isMutable{};   // 4 and 5 fields
    std::string ro{};          // 5 fields
};

// A struct array of entries with 3 (Name, Type, Value), 4 (+ isMutable) or 5 (+ RO) fields.
inline zxArray* Entries(const std::vector<EntryRow>& rows, int fields = 3)
{
    const char* names[] = {"Name", "Type", "Value", "isMutable", "RO"};
    zxArray* entries = zxCreateStructMatrix_730(rows.size(), 1, fields, names);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        zxSetField(entries, i, "Name", zxCreateString(rows[i].name.c_str()));
        zxSetField(entries, i, "Type", zxCreateString(rows[i].type.c_str()));
        zxSetField(entries, i, "Value", rows[i].value);
        if (fields >= 4)
            zxSetField(entries, i, "isMutable", zxCreateString(rows[i].isMutable.c_str()));
        if (fields >= 5)
            zxSetField(entries, i, "RO", zxCreateString(rows[i].ro.c_str()));
    }
    return entries;
}

// The one-element description {typeName, "Entity", entries}; takes entries.
inline zxArray* Description(const char* typeName, zxArray* entries)
{
    const char* names[] = {"Name", "Type", "Value"};
    zxArray* top = zxCreateStructMatrix_730(1, 1, 3, names);
    zxSetField(top, 0, "Name", zxCreateString(typeName));
    zxSetField(top, 0, "Type", zxCreateString("Entity"));
    zxSetField(top, 0, "Value", entries);
    return top;
}

inline zxArray* Scalar(double x) { return zxCreateDoubleScalar(x); }

// An entity of a new unnamed type read from description (taken).
inline std::unique_ptr<DesEntity> Read(EntityList& list, zxArray* description, bool isMutable = true)
{
    ZxArrayPtr held(description);
    return std::make_unique<DesEntity>(&list, new EntityDef(&list, "", false, isMutable, 1),
                                       held.get(), false, 0, false);
}

inline double ValueOf(const DesEntity& entity, const std::string& name)
{
    return entity.GetAttributeValue(name);
}

// Entity lists hand out owning raw pointers; this releases them.
struct Releaser {
    void operator()(DesEntity* entity) const { entity->Release(); }
};
using Held = std::unique_ptr<DesEntity, Releaser>;

}  // namespace entitytest
