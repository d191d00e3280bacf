/*
 * Builds and looks up the prototypes that new entities are cloned from, and keeps the lists of
 * released entities. Init makes the search keys first and then the two built-in prototypes, each
 * read from a temporary host struct. Lookups rename a shared key and search with it, so a key is
 * good for one search at a time.
 */
#include "core/EntityList.h"

#include "core/DataModelError.h"
#include "core/DesEvent.h"
#include "framework/ZxArrayList.h"

namespace {
const char* const kEntryFields[] = {"Name", "Type", "Value"};

// Fills element index of a struct with the fields Name, Type and Value; takes value.
void SetEntry(zxArray* structArray, zxSize index, const char* name, const char* type, zxArray* value)
{
    // The value goes in first, so the struct already owns it while the two strings are made.
    zxSetField(structArray, index, "Value", value);
    zxSetField(structArray, index, "Name", Made(zxCreateString(name)));
    zxSetField(structArray, index, "Type", Made(zxCreateString(type)));
}

// A one-element description {Name, "Entity", entries}, held by arrays.
zxArray* Description(ZxArrayList& arrays, const char* typeName, zxArray* entries)
{
    zxArray* top = Made(zxCreateStructMatrix_730(1, 1, 3, const_cast<const char**>(kEntryFields)));
    arrays.AddArray(top);
    SetEntry(top, 0, typeName, "Entity", entries);
    return top;
}
}  // namespace

EntityList::EntityList()
{
    BuildAttribTypeMap();
    Init(10);
}

EntityList::~EntityList()
{
    // Both steps run in the body, while the other members still exist; left to member destruction,
    // the prototypes would go last, being declared first.
    FreeReleased();
    prototypes_.clear();
}

void EntityList::Init(std::size_t reserve)
{
    ResetEntityNaming();
    DesEvent::ResetInstanceCounter();
    freeLists_.clear();
    freeLists_.reserve(reserve);
    keyDef_.Reset(new AttribDefDouble("<ILLEGAL>", ATTRIB_TYPE_DOUBLE, 0.0, false));
    // The raw pointer does not keep the type alive; the key entity made from it below does.
    keyType_ = new EntityDef(this, "<ILLEGAL>", false, false, 0);
    keyAttribute_ = CreateAttribute(keyDef_);
    keyEntity_ = std::make_unique<DesEntity>(this, keyType_, nullptr, false, 0, false);
    keyTimer_.Reset(new TimerData("<ILLEGAL>"));
    // The prototypes come after the keys, because a lookup by name while they are built needs the
    // keys.
    CreateStandardPrototype();
    CreateBlankPrototype();
}

void EntityList::CreateStandardPrototype()
{
    ZxArrayList arrays;
    zxArray* entries = Made(zxCreateStructMatrix_730(2, 1, 3, const_cast<const char**>(kEntryFields)));
    // The entries join the description before they are filled, so arrays already holds the whole
    // tree while the values are made.
    zxArray* description = Description(arrays, "StandardEntity", entries);
    SetEntry(entries, 0, "Priority", "DesData", Made(zxCreateDoubleScalar(10.0)));
    SetEntry(entries, 1, "Count", "DesData", Made(zxCreateDoubleScalar(0.0)));
    standard_ = CreatePrototype(description);
}

void EntityList::CreateBlankPrototype()
{
    ZxArrayList arrays;
    // The empty 0-by-0 matrix stands where the attribute entries would be, which gives an entity
    // without attributes.
    blank_ = CreatePrototype(Description(arrays, "BlankEntity", Made(zxCreateDoubleMatrix_730(0, 0, zxREAL))));
}

DesEntity* EntityList::CreatePrototype(const zxArray* description)
{
    // This reference keeps the type alive while the entity is built. If the set refuses the new
    // entity as a duplicate, both it and this type are deleted on return.
    PointeeRef<EntityDef> type(new EntityDef(this, "", false, true, 1));
    // A prototype already there for the type name stays and is the one returned.
    return prototypes_.insert(std::make_unique<DesEntity>(this, type.Get(), description, false, 0, true))
        .first->get();
}

void EntityList::AddPrototype(std::unique_ptr<DesEntity> entity)
{
    if (!entity)
        ThrowDataModelError();
    prototypes_.insert(std::move(entity));
}

DesEntity* EntityList::FindPrototype(const std::string& typeName)
{
    auto found = prototypes_.find(SearchKeyEntity(typeName));
    if (found != prototypes_.end())
        return found->get();
    // Children are searched only after the direct lookup fails, so a prototype wins over a child
    // of the same type name.
    for (const auto& prototype : prototypes_)
        if (DesEntity* child = prototype->FindChildEntity(typeName))
            return child;
    // A miss ends in an exception, which is why NewEntity uses the result without a null test.
    ThrowDataModelError();
}

// The built-in prototypes are cloned through their stored pointers, without a lookup by name.
DesEntity* EntityList::NewBlankEntity() { return blank_->CloneWithNewName(true); }
DesEntity* EntityList::NewStandardEntity() { return standard_->CloneWithNewName(true); }

DesEntity* EntityList::NewEntity(const std::string& typeName, bool reset)
{
    return FindPrototype(typeName)->CloneWithNewName(reset);
}

std::vector<std::unique_ptr<DesEntity>>& EntityList::FreeListOf(EntityDef& type)
{
    // A type stores a position rather than a pointer, because adding a list may move the others:
    // with two lists present, a new type gets index 2. For the same reason a returned reference
    // holds only until another type gets its first list.
    if (!type.IsIndexed()) {
        freeLists_.emplace_back();
        type.SetFreeListIndex(freeLists_.size() - 1);
        type.SetIndexed(true);
    }
    return freeLists_[type.GetFreeListIndex()];
}

void EntityList::FreeReleased()
{
    keyAttribute_.Release();
    keyTimer_.Release();
    keyEntity_.reset();
    // The key entity held the type, so this pointer would dangle. Prototype and timer lookups need
    // Init again after this.
    keyType_ = nullptr;
    freeLists_.clear();
}

const PointeeRef<AttribDef>& EntityList::SearchKeyDef(const std::string& name)
{
    // SearchKeyAttribute renames this same definition, so the result must be used before the next
    // search through either method.
    keyDef_->SetName(name);
    return keyDef_;
}

const PointeeRef<Attribute>& EntityList::SearchKeyAttribute(const std::string& name)
{
    // The key attribute refers to this definition and so takes on the name as well.
    keyDef_->SetName(name);
    return keyAttribute_;
}

const DesEntity* EntityList::SearchKeyEntity(const std::string& typeName)
{
    keyType_->SetTypeName(typeName);
    return keyEntity_.get();
}

const PointeeRef<TimerData>& EntityList::SearchKeyTimer(const std::string& name)
{
    keyTimer_->SetName(name);
    return keyTimer_;
}
