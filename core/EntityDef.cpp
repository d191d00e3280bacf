/*
 * Holds the attribute definitions of an entity type in a set ordered by name, searched with a key
 * borrowed from the owning list.
 */
#include "core/EntityDef.h"

#include "core/EntityList.h"

EntityDef::EntityDef(EntityList* owner, const std::string& typeName, bool readOnly, bool isMutable,
                     int depth)
    : owner_(owner), mutable_(isMutable), readOnly_(readOnly), typeName_(typeName), depth_(depth)
{
}

EntityDef::~EntityDef() = default;

PointeeRef<AttribDef> EntityDef::FindAttribDef(const std::string& name) const
{
    // The set compares names only, so the renamed key matches a definition whose other fields
    // differ.
    const PointeeRef<AttribDef>& key = owner_->SearchKeyDef(name);
    auto found = definitions_.find(key);
    return found == definitions_.end() ? PointeeRef<AttribDef>() : *found;
}

void EntityDef::AddAttribDef(const PointeeRef<AttribDef>& definition)
{
    // A null must be stopped here, because the set's order dereferences its elements.
    if (!definition)
        ThrowDataModelError();
    definitions_.insert(definition);
}
