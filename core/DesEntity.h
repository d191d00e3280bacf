// The thing that travels through a discrete-event model: a named record of a type with named,
// typed attributes, nested child entities (one per type), named timers and a local timer.
// Entities are not shared: one holder at a time owns an entity (the event carrying it, then
// the block that took it) until Release, which deletes an entity of a mutable type and puts
// any other on its type's list of released entities, from which Clone takes it again. Lookups
// by name go through the owning entity list's search keys, so the owner must outlive them.
#pragma once

#include "core/AttribFactory.h"
#include "core/EntityDef.h"
#include "core/TimerData.h"
#include "framework/ZxOwned.h"

#include <korrin/env/zx.h>

#include <boost/container/flat_set.hpp>
#include <boost/container/small_vector.hpp>

#include <cstdint>
#include <memory>
#include <string>

class EntityList;
class HXExecBlock;

class DesEntity {
public:
    // owner must not be null; type gets one more holder. Reads the description (may be null),
    // then, when the type has no name yet, takes the description's "Name" as its name; names
    // the entity unless keepName. An empty type name in the description (here or a child's)
    // raises "Halvex:EmptyEntityTypeName".
    DesEntity(EntityList* owner, EntityDef* type, const zxArray* description, bool nested,
              int propagate, bool keepName);
    // Deep: children are copied, attributes and named timers cloned, the local timer copied.
    DesEntity(const DesEntity& other);
    // Entities of one type from one prototype: children are assigned pairwise (their types
    // must match, else raises), attributes and named timers become clones of the other's, the
    // local timer takes the other's name only.
    DesEntity& operator=(const DesEntity& other);
    ~DesEntity();
    // Entities come and go at the rate of arrivals: their storage is recycled (guarded by
    // bench/entity_bench.cpp); sanitizer builds use the heap so that a use after release shows.
    static void* operator new(std::size_t size);
    static void operator delete(void* entity, std::size_t size);

    // Reset: attributes at their initial values and the local timer stopped; else a copy of
    // this entity's state. The most recently released entity of a non-mutable type is reused.
    DesEntity* Clone(bool reset);
    DesEntity* CloneWithNewName(bool reset);
    void Release();
    void Clear();

    // Text of a char-array field of element index; a missing or other field raises.
    static ZxText ReadTextField(const zxArray* structArray, zxSize index, const char* field);

    // Naming, shared by all entities: the prefix followed by a running number.
    static std::string MakeUniqueName();
    // Also renames the children when the propagate flag is set.
    void SetName(const std::string& name);
    // Takes the next unique name; its text is made only when asked for (every new entity is
    // renamed, few are asked their name: guarded by bench/md1_bench.cpp).
    void Rename();
    std::string GetName() const;
    const PointeeRef<EntityDef>& GetEntityDef() const { return type_; }
    HXExecBlock* GetHolder() const { return holder_; }
    void SetHolder(HXExecBlock* block) { holder_ = block; }
    bool IsNested() const { return nested_; }

    // Searches this entity, then its children in order. Missing: null with noThrow, else raises.
    PointeeRef<Attribute> FindAttribute(const std::string& name, bool noThrow) const;
    PointeeRef<AttribDef> FindAttribDef(const std::string& name, bool noThrow) const;
    DesEntity* FindChildEntity(const std::string& typeName) const;
    // Values back to the initial ones, children too; is-set flags and timers stay.
    void ResetAttributes();

    // Each raises unless the attribute exists, is set and is of the operation's type.
    void SetAttributeDesData(const std::string& name, const DesData& value);
    void SetAttributeInt(const std::string& name, int value);
    void SetAttributeDouble(const std::string& name, double value);
    void GetAttributeInt(const std::string& name, int& value) const;
    void GetAttributeDouble(const std::string& name, double& value) const;
    // int (truncated), double or the first double of a DesData; other types: nothing / NaN.
    void SetAttributeValue(const std::string& name, double value);
    double GetAttributeValue(const std::string& name) const;
    bool HasAttribute(const std::string& name) const;
    // A missing attribute is created when the type is mutable (raises otherwise): the type
    // gets the definition, the type's prototype an unset attribute of it.
    void SetOrCreateAttributeDesData(const std::string& name, const DesData& value, bool readOnly);
    void SetOrCreateAttributeInt(const std::string& name, int value, bool readOnly);
    void SetOrCreateAttributeDouble(const std::string& name, double value, bool readOnly);

    // Takes the other's set DesData attributes; a name set in both raises before anything
    // changes. Attributes this entity lacks arrive as copies, never as the other's objects.
    void MergeAttributes(const DesEntity& other);
    // Unless one of that name is there.
    void AddAttribute(const PointeeRef<Attribute>& attribute);
    // A DesData definition in the type; an existing one must be compatible with info.
    void DefineDesDataAttribute(const std::string& name, const PointeeRef<DesDataInfo>& info,
                                bool readOnly);

    TimerData* GetLocalTimer() const { return localTimer_.get(); }
    PointeeRef<TimerData> FindTimer(const std::string& name, bool raiseIfMissing) const;
    PointeeRef<TimerData> GetOrCreateTimer(const std::string& name);
    // Copies of the other's timers; a name in both raises before anything changes.
    void MergeTimers(const DesEntity& other);
    static PointeeRef<TimerData> NewTimer(const char* name);

    // New host arrays owned by the caller: 2 x N cells of names and values. Unset attributes
    // leave their column empty; a set attribute that is not DesData raises.
    zxArray* ExportAttributes() const;
    zxArray* ExportTimers() const;

    static PointeeRef<AttribDef> CreateAttribDef(const char* name, int type, const zxArray* value,
                                                 bool readOnly);
    static PointeeRef<Attribute> CreateAttribute(const PointeeRef<AttribDef>& definition);
    static int GetAttribType(const std::string& typeName);

    // Sets of the entity list and of children: by type name, then ordinal.
    struct Order {
        using is_transparent = void;
        static bool Less(const DesEntity& a, const DesEntity& b);
        template <class A, class B>
        bool operator()(const A& a, const B& b) const { return Less(*a, *b); }
    };
    struct AttributeOrder {
        bool operator()(const PointeeRef<Attribute>& a, const PointeeRef<Attribute>& b) const
        {
            return a->GetDefinition()->GetName() < b->GetDefinition()->GetName();
        }
    };
    struct TimerOrder {
        bool operator()(const PointeeRef<TimerData>& a, const PointeeRef<TimerData>& b) const
        {
            return *a < *b;
        }
    };
    using ChildSet = boost::container::flat_set<std::unique_ptr<DesEntity>, Order>;

private:
    struct LocalTimerDeleter {
        void operator()(TimerData* timer) const;
    };
    using AttributeSet = boost::container::flat_set<
        PointeeRef<Attribute>, AttributeOrder,
        boost::container::small_vector<PointeeRef<Attribute>, 4>>;
    using TimerSet = boost::container::flat_set<PointeeRef<TimerData>, TimerOrder>;

    static std::uint64_t TakeNameNumber();
    static std::string FormatName(std::uint64_t number);
    void RenameChildren();
    // Replaces both sets with clones of the other's.
    void CloneAttributesAndTimers(const DesEntity& other);
    // A copy of copied, or a new idle local timer for null.
    static TimerData* NewLocalTimer(const TimerData* copied);
    void ReadDescription(const zxArray* description);
    void ReadEntries(const zxArray* entries);
    void ReadAttribute(const zxArray* entries, const char* name, zxSize index, bool readOnly);
    void AddChildEntity(const zxArray* entries, const char* typeName, zxSize index, bool readOnly,
                        bool isMutable, int depth);
    // This entity's own attribute of that name, children not searched.
    PointeeRef<Attribute> FindOwnAttribute(const std::string& name) const;
    // The attribute of that name, created as SetOrCreate... says, marked set; its type checked.
    template <class Define>
    Attribute& SetOrCreate(const std::string& name, int type, Define define);
    Attribute& FindSet(const std::string& name, int type) const;

    EntityList* owner_;                 // the list that made the entity; not owned
    PointeeRef<EntityDef> type_;
    bool nested_;                       // lives inside another entity
    int ordinal_ = 0;                   // second key of the entity order
    int propagate_;                     // renaming renames the children too
    std::unique_ptr<TimerData, LocalTimerDeleter> localTimer_;  // owned by this entity alone
    AttributeSet attributes_;           // one per name
    ChildSet children_;                 // owned; one per type name
    TimerSet timers_;                   // named timers, one per name
    std::string name_ = "<none>";      // the name while nameNumber_ is 0
    std::uint64_t nameNumber_ = 0;      // else the name is the prefix followed by this number
    HXExecBlock* holder_ = nullptr;     // block that received the entity last; not owned
};
