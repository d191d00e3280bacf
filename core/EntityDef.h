// An entity type: the attribute definitions its entities carry, whether entities may gain
// attributes at run time (mutable; such entities are deleted on release) and, once one of its
// entities has been released, the position of its list of released entities in the entity
// list. Shared by the type's prototype and every entity of the type.
#pragma once

#include "core/AttribDef.h"
#include "core/Pointee.h"
#include "core/PointeeRef.h"

#include <boost/container/flat_set.hpp>

#include <cstddef>
#include <string>

class EntityList;

struct AttribDefOrder {
    bool operator()(const PointeeRef<AttribDef>& a, const PointeeRef<AttribDef>& b) const
    {
        return a->GetName() < b->GetName();
    }
};

class EntityDef : public Pointee {
public:
    EntityDef(EntityList* owner, const std::string& typeName, bool readOnly, bool isMutable, int depth);
    ~EntityDef() override;

    // Null when the type has no definition of that name; looked up through the owner's key.
    PointeeRef<AttribDef> FindAttribDef(const std::string& name) const;
    // The first definition of a name stays.
    void AddAttribDef(const PointeeRef<AttribDef>& definition);
    // In name order.
    const boost::container::flat_set<PointeeRef<AttribDef>, AttribDefOrder>& GetAttribDefs() const
    {
        return definitions_;
    }

    const std::string& GetTypeName() const { return typeName_; }
    void SetTypeName(const std::string& name) { typeName_ = name; }
    void SetTypeName(const char* name) { typeName_ = name ? name : ""; }
    bool IsMutable() const { return mutable_; }
    bool IsReadOnly() const { return readOnly_; }
    bool IsIndexed() const { return indexed_; }
    void SetIndexed(bool indexed) { indexed_ = indexed; }
    std::size_t GetFreeListIndex() const { return freeListIndex_; }
    void SetFreeListIndex(std::size_t index) { freeListIndex_ = index; }
    int GetDepth() const { return depth_; }
    EntityList* GetOwner() const { return owner_; }

private:
    EntityList* owner_;                                                   // not owned
    boost::container::flat_set<PointeeRef<AttribDef>, AttribDefOrder> definitions_;  // by name
    std::size_t freeListIndex_ = 0;  // meaningful once indexed_
    bool indexed_ = false;           // the type has a list of released entities
    bool mutable_;                   // entities may gain attributes; released ones are deleted
    bool readOnly_;                  // as the entity description gave it
    std::string typeName_;
    int depth_;                      // 1 for prototype types, 0 for the search key
};
