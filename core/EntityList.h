// The entity registry of one exec subgraph: the prototypes "StandardEntity" (DesData
// attributes Priority = 10 and Count = 0) and "BlankEntity" (none), one list of released
// entities per non-mutable type (reused last in, first out), and the search keys through
// which every lookup by name in the data model runs without building a key object: the key's
// name is overwritten with the name sought and compared by the set's own order.
#pragma once

#include "core/DesEntity.h"

#include <memory>
#include <string>
#include <vector>

// Entity names start again at "en" followed by 1.
void ResetEntityNaming();

class EntityList {
public:
    EntityList();
    EntityList(const EntityList&) = delete;
    EntityList& operator=(const EntityList&) = delete;
    virtual ~EntityList();

    // Restarts entity naming and the event instance numbers, makes the keys and prototypes.
    void Init(std::size_t reserve);
    // Unless one of the same type name and ordinal is there.
    void AddPrototype(std::unique_ptr<DesEntity> entity);
    // The prototype of that type name, else the first prototype child of it; raises if none.
    DesEntity* FindPrototype(const std::string& typeName);
    DesEntity* NewBlankEntity();
    const DesEntity& GetBlankPrototype() const { return *blank_; }
    DesEntity* NewStandardEntity();
    DesEntity* NewEntity(const std::string& typeName, bool reset);

    // The type's list of released entities, made on the first release of the type.
    std::vector<std::unique_ptr<DesEntity>>& FreeListOf(EntityDef& type);
    // Deletes the released entities and the search keys.
    void FreeReleased();

    // Search keys renamed to the name sought.
    const PointeeRef<AttribDef>& SearchKeyDef(const std::string& name);
    const PointeeRef<Attribute>& SearchKeyAttribute(const std::string& name);
    const DesEntity* SearchKeyEntity(const std::string& typeName);
    const PointeeRef<TimerData>& SearchKeyTimer(const std::string& name);

private:
    void CreateStandardPrototype();
    void CreateBlankPrototype();
    // A prototype of a new mutable type of depth 1 read from the description.
    DesEntity* CreatePrototype(const zxArray* description);

    DesEntity::ChildSet prototypes_;           // owned, in entity order
    DesEntity* standard_ = nullptr;            // the built-in prototypes, in prototypes_
    DesEntity* blank_ = nullptr;
    PointeeRef<Attribute> keyAttribute_;       // on keyDef_
    PointeeRef<AttribDef> keyDef_;             // "<ILLEGAL>", code 1
    std::unique_ptr<DesEntity> keyEntity_;     // of keyType_
    EntityDef* keyType_ = nullptr;             // "<ILLEGAL>"; held through keyEntity_
    PointeeRef<TimerData> keyTimer_;           // "<ILLEGAL>"
    std::vector<std::vector<std::unique_ptr<DesEntity>>> freeLists_;  // per indexed type, oldest first
};
