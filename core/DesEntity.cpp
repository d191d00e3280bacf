/*
 * Builds entities from a host struct description, copies them, and reads and writes their
 * attributes and timers. An entity owns its children, while its copies share its type, so a
 * definition added to the type reaches them as well. Clone and Release work as a pair: released
 * entities of immutable types wait in the owner's free lists for the next Clone. Below that,
 * operator new and the local timer functions reuse raw memory and timers. The name counter and the
 * entry level are state of the whole process.
 */
#include "core/DesEntity.h"

#include "core/AddressSanitizer.h"
#include "core/DataModelError.h"
#include "core/EngineError.h"
#include "core/EntityList.h"
#include "core/RunningNumber.h"
#include "framework/ZxOwned.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>
#include <vector>

namespace {
const char* const kLocalTimerName = "___Local_Timer__123-345";
constexpr int kMaxEntryLevel = 8;  // entries deeper than this are not read

// Process-wide, like the host's thread: entity names and the level of the entries being read.
constexpr std::string_view kNamePrefix = "en";
// 64 bits: no run makes enough entities to wrap it, so names stay unique.
std::uint64_t nameCounter = 1;
int entryLevel = 0;

// Each read of entries is one level deeper until it returns, also by an exception.
class EntryLevel {
public:
    EntryLevel() { ++entryLevel; }
    ~EntryLevel() { --entryLevel; }
    EntryLevel(const EntryLevel&) = delete;
    EntryLevel& operator=(const EntryLevel&) = delete;
    bool TooDeep() const { return entryLevel > kMaxEntryLevel; }
};

// The loop stops at the end of the shorter text, and the last test holds only if both ended:
// "TRUE" equals "true", "tru" does not. The casts are needed because tolower is undefined for
// negative char values.
bool EqualsIgnoringCase(const char* text, const char* word)
{
    for (; *text != '\0' && *word != '\0'; ++text, ++word)
        if (std::tolower(static_cast<unsigned char>(*text)) != std::tolower(static_cast<unsigned char>(*word)))
            return false;
    return *text == *word;
}

// Text other than "true" reads as false; a missing or non-text field raises.
bool ReadFlag(const zxArray* entries, zxSize index, const char* field)
{
    return EqualsIgnoringCase(DesEntity::ReadTextField(entries, index, field).get(), "true");
}

const zxArray* RequiredField(const zxArray* structArray, zxSize index, const char* field)
{
    const zxArray* value = zxGetField(structArray, index, field);
    if (value == nullptr)
        ThrowDataModelError();
    return value;
}

// An empty type name is what a type not named yet has.
const char* RequiredTypeName(const char* typeName)
{
    if (*typeName == '\0')
        RaiseEngineError("Halvex:EmptyEntityTypeName",
                         "An entity type name in the entity description is empty; every entity "
                         "type needs a name.");
    return typeName;
}

// Under AddressSanitizer nothing is reused, so that a use after release meets freed memory and not
// a recycled object.
constexpr bool kRecycled = !kAddressSanitizer;

// Never destroyed, so that entities deleted during static destruction still find them; what
// they hold stays reachable and is not a leak.
std::vector<void*>& FreeEntitySlots()
{
    static auto* slots = new std::vector<void*>;
    return *slots;
}
// Idle local timers keep their name's storage: a new local timer costs neither an allocation
// nor a copy of the long fixed name.
std::vector<TimerData*>& IdleLocalTimers()
{
    static auto* timers = new std::vector<TimerData*>;
    return *timers;
}

const TimerData& IdleLocalTimer()
{
    static const auto* idle = new TimerData(kLocalTimerName);
    return *idle;
}

// Cell (row, column) of a 2-row cell array; the cell takes the value.
void SetColumn(zxArray* cells, zxSize column, zxArray* name, zxArray* value)
{
    // Cells are numbered down the columns: column 1 has its name in cell 2 and its value in cell
    // 3.
    zxSetCell(cells, 2 * column, name);
    zxSetCell(cells, 2 * column + 1, value);
}
}  // namespace

// The next name is "en1" again, so names given before the call can occur a second time.
void ResetEntityNaming()
{
    nameCounter = 1;
}

// Null asks for the idle state, otherwise the copied timer's state is used. A recycled timer
// already has the fixed name, so taking the state is enough.
TimerData* DesEntity::NewLocalTimer(const TimerData* copied)
{
    const TimerData& from = copied != nullptr ? *copied : IdleLocalTimer();
    std::vector<TimerData*>& idle = IdleLocalTimers();
    if (!kRecycled || idle.empty())
        return new TimerData(from);
    TimerData* timer = idle.back();
    idle.pop_back();
    timer->TakeStateOf(from);
    return timer;
}

// The timer is parked without being destroyed, which preserves its name storage for NewLocalTimer.
void DesEntity::LocalTimerDeleter::operator()(TimerData* timer) const
{
    if (kRecycled)
        IdleLocalTimers().push_back(timer);
    else
        delete timer;
}

void* DesEntity::operator new(std::size_t size)
{
    std::vector<void*>& slots = FreeEntitySlots();
    // Each slot has the size of a DesEntity. A request of another size, as a derived class would
    // make, goes to the heap, and operator delete makes the same test to keep such blocks out of
    // the list.
    if (!kRecycled || size != sizeof(DesEntity) || slots.empty())
        return ::operator new(size);
    void* slot = slots.back();
    slots.pop_back();
    return slot;
}

// The destructor has run by now, so the slot is raw memory. The owner's free lists are another
// matter: they hold entities that are still alive.
void DesEntity::operator delete(void* entity, std::size_t size)
{
    if (kRecycled && size == sizeof(DesEntity))
        FreeEntitySlots().push_back(entity);
    else
        ::operator delete(entity);
}

// With type names A and B the name decides whatever the ordinals; two entities of type A with
// ordinals 5 and 2 sort as 2, 5.
bool DesEntity::Order::Less(const DesEntity& a, const DesEntity& b)
{
    const int byName = a.type_->GetTypeName().compare(b.type_->GetTypeName());
    return byName != 0 ? byName < 0 : a.ordinal_ < b.ordinal_;
}

DesEntity::DesEntity(EntityList* owner, EntityDef* type, const zxArray* description, bool nested,
                     int propagate, bool keepName)
    : owner_(owner), type_(type), nested_(nested), propagate_(propagate)
{
    if (owner_ == nullptr || !type_)
        ThrowDataModelError();
    ReadDescription(description);
    localTimer_.reset(NewLocalTimer(nullptr));
    // A type without a name takes it from the description, which is then required. A type that has
    // a name keeps it, and the field "Name" is not read.
    if (type_->GetTypeName().empty()) {
        if (description == nullptr)
            ThrowDataModelError();
        type_->SetTypeName(RequiredTypeName(ReadTextField(description, 0, "Name").get()));
    }
    // Rename may rename the children too, so it comes after ReadDescription, which creates them.
    if (!keepName)
        Rename();
}

// Children, attributes and timers are cloned; owner and type are shared. The name is copied as
// well, so a copy that needs its own comes from CloneWithNewName.
DesEntity::DesEntity(const DesEntity& other)
    : owner_(other.owner_), type_(other.type_), nested_(other.nested_), ordinal_(other.ordinal_),
      propagate_(other.propagate_), localTimer_(NewLocalTimer(other.localTimer_.get())),
      name_(other.name_), nameNumber_(other.nameNumber_), holder_(other.holder_)
{
    // Most entities are copies of a prototype without children, attributes or timers.
    if (!other.children_.empty()) {
        children_.reserve(other.children_.size());
        for (const auto& child : other.children_)
            children_.insert(children_.end(), std::make_unique<DesEntity>(*child));
    }
    if (!other.attributes_.empty() || !other.timers_.empty())
        CloneAttributesAndTimers(other);
}

// Replaces both sets by clones, so a write to one entity does not show in the other. The source
// sets are walked in their own order, which makes end() the right hint for each insert. other must
// not be this entity, since the sets are cleared first.
void DesEntity::CloneAttributesAndTimers(const DesEntity& other)
{
    attributes_.clear();
    attributes_.reserve(other.attributes_.size());
    for (const auto& attribute : other.attributes_)
        attributes_.insert(attributes_.end(), attribute->clone());
    timers_.clear();
    timers_.reserve(other.timers_.size());
    for (const auto& timer : other.timers_)
        timers_.insert(timers_.end(), PointeeRef<TimerData>(timer->clone()));
}

// Children are assigned in place, pair by pair, so pointers to them stay valid, whereas attributes
// and timers are replaced by new objects. Both sides need equally many children with the same type
// names in the same order. The owner is not changed.
DesEntity& DesEntity::operator=(const DesEntity& other)
{
    if (this == &other)
        return *this;
    if (children_.size() != other.children_.size())
        ThrowDataModelError();
    auto theirs = other.children_.begin();
    // All names are compared before the first child is written, so a mismatch at this level raises
    // with the entity unchanged.
    for (const auto& mine : children_)
        if (mine->type_->GetTypeName() != (*theirs++)->type_->GetTypeName())
            ThrowDataModelError();
    theirs = other.children_.begin();
    for (const auto& mine : children_)
        *mine = **theirs++;
    CloneAttributesAndTimers(other);
    type_ = other.type_;
    nested_ = other.nested_;
    propagate_ = other.propagate_;
    ordinal_ = other.ordinal_;
    name_ = other.name_;
    nameNumber_ = other.nameNumber_;
    holder_ = other.holder_;
    *localTimer_ = *other.localTimer_;
    return *this;
}

DesEntity::~DesEntity() = default;

// The caller owns the result. For an immutable, indexed type a released entity is reused if there
// is one: without reset it takes this entity's state by assignment, with reset it keeps its own
// attributes and has them reset. Otherwise a new copy is made, and reset works on that.
DesEntity* DesEntity::Clone(bool reset)
{
    // Owned here until the end, so that a raise during the assignment or the resets deletes the
    // entity.
    std::unique_ptr<DesEntity> result;
    if (!type_->IsMutable() && type_->IsIndexed()) {
        auto& released = owner_->FreeListOf(*type_);
        if (!released.empty()) {
            result = std::move(released.back());
            released.pop_back();
            if (!reset)
                *result = *this;
        }
    }
    if (!result)
        result = std::make_unique<DesEntity>(*this);
    if (reset) {
        result->ResetAttributes();
        result->localTimer_->ResetTimer();
    }
    return result.release();
}

DesEntity* DesEntity::CloneWithNewName(bool reset)
{
    DesEntity* result = Clone(reset);
    result->Rename();
    return result;
}

// The entity must come from new and have no other owner, such as a parent's children_, because it
// is deleted or handed to a free list; do not use the pointer afterwards. Entities of a mutable
// type can gain attributes of their own through SetOrCreate, so they are not kept for reuse.
void DesEntity::Release()
{
    if (type_->IsMutable()) {
        delete this;
        return;
    }
    owner_->FreeListOf(*type_).emplace_back(this);
}

// The type, the name and the local timer stay.
void DesEntity::Clear()
{
    attributes_.clear();
    timers_.clear();
    children_.clear();
}

// The result is never null: a missing field, a field that is not text and a failed conversion all
// raise, so callers use get() unchecked.
ZxText DesEntity::ReadTextField(const zxArray* structArray, zxSize index, const char* field)
{
    const zxArray* value = RequiredField(structArray, index, field);
    if (!zxIsChar(value))
        ThrowDataModelError();
    ZxText text(zxArrayToString(value));
    if (!text)
        ThrowDataModelError();
    return text;
}

void DesEntity::ReadDescription(const zxArray* description)
{
    // A top-level entity starts the count. A nested one is built while its parent's entries are
    // being read and must go on from that level, or the depth limit would not be reached.
    if (!nested_)
        entryLevel = 0;
    if (description == nullptr)
        return;
    if (!zxIsStruct(description) || zxGetNumberOfElements(description) != 1)
        ThrowDataModelError();
    const int fields = zxGetNumberOfFields(description);
    if (fields != 3 && fields != 4)
        ThrowDataModelError();
    // Read for its check alone: a missing or non-text "RO" raises, and the text itself is dropped.
    if (fields == 4)
        ReadTextField(description, 0, "RO");
    ReadEntries(RequiredField(description, 0, "Value"));
}

void DesEntity::ReadEntries(const zxArray* entries)
{
    // Must live to the end of the method, as its destructor lowers the level again. The outermost
    // entity's entries are level 1, its child's level 2. A child found at level 8 is still built,
    // but its own entries, at level 9, are skipped without a raise.
    EntryLevel level;
    if (level.TooDeep())
        return;
    // An empty double or cell array stands for no entries; one with contents raises.
    if (zxIsDouble(entries) || zxIsCell(entries)) {
        if (!zxIsEmpty(entries))
            ThrowDataModelError();
        return;
    }
    if (!zxIsStruct(entries))
        ThrowDataModelError();
    const int fields = zxGetNumberOfFields(entries);
    for (zxSize i = 0; i < zxGetNumberOfElements(entries); ++i) {
        bool readOnly = false;
        bool isMutable = false;
        // The number of fields tells which flags to read: 3 none, 4 isMutable, 5 also RO. A flag
        // that is not read stays false.
        switch (fields) {
        case 3: break;
        case 4: isMutable = ReadFlag(entries, i, "isMutable"); break;
        case 5:
            readOnly = ReadFlag(entries, i, "RO");
            isMutable = ReadFlag(entries, i, "isMutable");
            break;
        default: ThrowDataModelError();
        }
        ZxText type = ReadTextField(entries, i, "Type");
        ZxText name = ReadTextField(entries, i, "Name");
        static constexpr char kEntity[] = "DesEntity";
        // Compares 9 characters, without the terminator, so a type text that continues after
        // "DesEntity" also makes a child.
        if (std::strncmp(type.get(), kEntity, sizeof kEntity - 1) == 0)
            AddChildEntity(entries, name.get(), i, readOnly, isMutable, type_->GetDepth());
        else
            ReadAttribute(entries, name.get(), i, readOnly);
    }
}

// A name may occur once per entity; a second one raises before the type is touched. The definition
// goes to the type, the attribute to this entity, marked as set because the description gave it a
// value.
void DesEntity::ReadAttribute(const zxArray* entries, const char* name, zxSize index, bool readOnly)
{
    if (FindOwnAttribute(name))
        ThrowDataModelError();
    const int code = GetAttribType(ReadTextField(entries, index, "Type").get());
    PointeeRef<AttribDef> definition =
        CreateAttribDef(name, code, RequiredField(entries, index, "Value"), readOnly);
    PointeeRef<Attribute> attribute = CreateAttribute(definition);
    attribute->SetIsSet(true);
    type_->AddAttribDef(definition);
    attributes_.insert(std::move(attribute));
}

// The child's constructor reads the field "Value" as a description of its own, which leads back to
// ReadEntries one level deeper. It gets its own type and a name at once. A second child with the
// same type name raises.
void DesEntity::AddChildEntity(const zxArray* entries, const char* typeName, zxSize index,
                               bool readOnly, bool isMutable, int depth)
{
    if (FindChildEntity(typeName) != nullptr)
        ThrowDataModelError();
    const zxArray* value = RequiredField(entries, index, "Value");
    PointeeRef<EntityDef> type(
        new EntityDef(owner_, RequiredTypeName(typeName), readOnly, isMutable, depth));
    children_.insert(std::make_unique<DesEntity>(owner_, type.Get(), value, true, 0, false));
}

std::uint64_t DesEntity::TakeNameNumber()
{
    const std::uint64_t number = nameCounter;
    nameCounter = NextRunningNumber(nameCounter);
    return number;
}

// A 64-bit number has at most 20 digits, so the 24 characters suffice and to_chars cannot fail.
// The number 42 gives "en42".
std::string DesEntity::FormatName(std::uint64_t number)
{
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    std::string name;
    name.reserve(kNamePrefix.size() + static_cast<std::size_t>(end - digits));
    name.append(kNamePrefix).append(digits, static_cast<std::size_t>(end - digits));
    return name;
}

// Draws on the same counter as Rename, so until the counter is reset the result differs from the
// automatic names of entities.
std::string DesEntity::MakeUniqueName() { return FormatName(TakeNameNumber()); }

void DesEntity::SetName(const std::string& name)
{
    name_ = name;
    // 0 tells GetName to use name_; any other number would take precedence over it.
    nameNumber_ = 0;
    RenameChildren();
}

// Stores only a number. The text is formed when GetName asks for it, so a clone whose name is not
// read costs no string.
void DesEntity::Rename()
{
    nameNumber_ = TakeNameNumber();
    RenameChildren();
}

// Each child consults its own propagate_ to decide whether its children follow.
void DesEntity::RenameChildren()
{
    if (propagate_ != 0)
        for (const auto& child : children_)
            child->Rename();
}

std::string DesEntity::GetName() const
{
    return nameNumber_ != 0 ? FormatName(nameNumber_) : name_;
}

PointeeRef<Attribute> DesEntity::FindOwnAttribute(const std::string& name) const
{
    auto found = attributes_.find(owner_->SearchKeyAttribute(name));
    return found == attributes_.end() ? PointeeRef<Attribute>() : *found;
}

// Searches this entity, then the children depth first; the first match wins. The inner calls pass
// noThrow, so a miss in one child moves on to the next and only the outermost call raises.
PointeeRef<Attribute> DesEntity::FindAttribute(const std::string& name, bool noThrow) const
{
    PointeeRef<Attribute> found = FindOwnAttribute(name);
    for (auto child = children_.begin(); !found && child != children_.end(); ++child)
        found = (*child)->FindAttribute(name, true);
    if (!found && !noThrow)
        ThrowDataModelError();
    return found;
}

PointeeRef<AttribDef> DesEntity::FindAttribDef(const std::string& name, bool noThrow) const
{
    PointeeRef<AttribDef> found = type_->FindAttribDef(name);
    if (!found && !noThrow)
        ThrowDataModelError();
    return found;
}

DesEntity* DesEntity::FindChildEntity(const std::string& typeName) const
{
    auto found = children_.find(owner_->SearchKeyEntity(typeName));
    return found == children_.end() ? nullptr : found->get();
}

void DesEntity::ResetAttributes()
{
    for (const auto& attribute : attributes_)
        attribute->Reset();
    for (const auto& child : children_)
        child->ResetAttributes();
}

// The attribute must exist here or in a child, be set and have exactly this type; nothing is
// converted. The reference stays valid after found is gone because the entity's set holds the
// attribute too.
Attribute& DesEntity::FindSet(const std::string& name, int type) const
{
    PointeeRef<Attribute> found = FindAttribute(name, true);
    if (!found || !found->GetIsSet() || found->GetDefinition()->GetType() != type)
        ThrowDataModelError();
    return *found;
}

void DesEntity::SetAttributeDesData(const std::string& name, const DesData& value)
{
    FindSet(name, ATTRIB_TYPE_DESDATA).SetDesData(value);
}

void DesEntity::SetAttributeInt(const std::string& name, int value)
{
    FindSet(name, ATTRIB_TYPE_INT).SetInt(value);
}

void DesEntity::SetAttributeDouble(const std::string& name, double value)
{
    FindSet(name, ATTRIB_TYPE_DOUBLE).SetDouble(value);
}

void DesEntity::GetAttributeInt(const std::string& name, int& value) const
{
    FindSet(name, ATTRIB_TYPE_INT).GetInt(value);
}

void DesEntity::GetAttributeDouble(const std::string& name, double& value) const
{
    FindSet(name, ATTRIB_TYPE_DOUBLE).GetDouble(value);
}

// Adapts the value to the attribute's type, where SetAttributeInt and its siblings demand a match.
// An attribute of a type not listed is left as it is.
void DesEntity::SetAttributeValue(const std::string& name, double value)
{
    PointeeRef<Attribute> attribute = FindAttribute(name, false);
    if (!attribute->GetIsSet())
        ThrowDataModelError();
    switch (attribute->GetDefinition()->GetType()) {
    case ATTRIB_TYPE_INT: attribute->SetInt(CheckedDoubleToInt(value)); break;
    case ATTRIB_TYPE_DOUBLE: attribute->SetDouble(value); break;
    case ATTRIB_TYPE_DESDATA: {
        DesData data;
        attribute->GetDesData(data);
        // A shared buffer is copied before this write, so the change reaches the attribute through
        // SetDesData below. Only element 0 is replaced: writing 9 to {3, 4, 5} gives {9, 4, 5}.
        // Null means a value without data.
        double* first = data.GetWritableData(0);
        if (first == nullptr)
            ThrowDataModelError();
        *first = value;
        attribute->SetDesData(data);
        break;
    }
    default: break;
    }
}

// A DesData attribute is represented by its element 0, and a type not listed gives NaN.
double DesEntity::GetAttributeValue(const std::string& name) const
{
    PointeeRef<Attribute> attribute = FindAttribute(name, false);
    if (!attribute->GetIsSet())
        ThrowDataModelError();
    switch (attribute->GetDefinition()->GetType()) {
    case ATTRIB_TYPE_INT: {
        int value = 0;
        attribute->GetInt(value);
        return value;
    }
    case ATTRIB_TYPE_DOUBLE: {
        double value = 0.0;
        attribute->GetDouble(value);
        return value;
    }
    case ATTRIB_TYPE_DESDATA: {
        DesData data;
        attribute->GetDesData(data);
        const double* first = data.GetData(0);
        if (first == nullptr)
            ThrowDataModelError();
        return *first;
    }
    default: return std::numeric_limits<double>::quiet_NaN();
    }
}

// An attribute that exists but is not set counts as missing.
bool DesEntity::HasAttribute(const std::string& name) const
{
    PointeeRef<Attribute> found = FindAttribute(name, true);
    return found && found->GetIsSet();
}

// Finds the attribute here or in a child, or creates it in this entity, which needs a mutable
// type. define is called only when the type has no definition of that name. The caller then stores
// the value and marks the attribute as set.
template <class Define>
Attribute& DesEntity::SetOrCreate(const std::string& name, int type, Define define)
{
    PointeeRef<Attribute> attribute = FindAttribute(name, true);
    if (!attribute) {
        if (!type_->IsMutable())
            ThrowDataModelError();
        PointeeRef<AttribDef> definition = FindAttribDef(name, true);
        if (!definition) {
            definition = define();
            type_->AddAttribDef(definition);
        }
        // The prototype gets the attribute too, so that entities copied from it later have it. It
        // keeps the state CreateAttribute gave it; the caller's value goes to this entity's
        // attribute.
        DesEntity* prototype = owner_->FindPrototype(type_->GetTypeName());
        if (!prototype->FindOwnAttribute(name))
            prototype->AddAttribute(CreateAttribute(definition));
        attribute = FindOwnAttribute(name);  // this entity may be the prototype
        if (!attribute) {
            // The reference returned must be to the attribute the set holds.
            auto [held, inserted] = attributes_.insert(CreateAttribute(definition));
            if (!inserted)
                ThrowDataModelError();
            attribute = *held;
        }
    }
    // Needed for created attributes as well: a definition already in the type may have another
    // type than the one asked for.
    if (attribute->GetDefinition()->GetType() != type)
        ThrowDataModelError();
    return *attribute;
}

void DesEntity::SetOrCreateAttributeDesData(const std::string& name, const DesData& value, bool readOnly)
{
    Attribute& attribute = SetOrCreate(name, ATTRIB_TYPE_DESDATA, [&] {
        // A private copy, so that later changes to the value's description do not reach the
        // definition.
        PointeeRef<DesDataInfo> shape(new DesDataInfo(*value.GetInfo()));
        return PointeeRef<AttribDef>(
            new AttribDefDesData(name, ATTRIB_TYPE_DESDATA, shape, DesData(shape, 0.0), readOnly));
    });
    attribute.SetDesData(value);
    attribute.SetIsSet(true);
}

void DesEntity::SetOrCreateAttributeInt(const std::string& name, int value, bool readOnly)
{
    Attribute& attribute = SetOrCreate(name, ATTRIB_TYPE_INT, [&] {
        return PointeeRef<AttribDef>(new AttribDefInt(name, ATTRIB_TYPE_INT, 0, readOnly));
    });
    attribute.SetInt(value);
    attribute.SetIsSet(true);
}

void DesEntity::SetOrCreateAttributeDouble(const std::string& name, double value, bool readOnly)
{
    Attribute& attribute = SetOrCreate(name, ATTRIB_TYPE_DOUBLE, [&] {
        return PointeeRef<AttribDef>(new AttribDefDouble(name, ATTRIB_TYPE_DOUBLE, 0.0, readOnly));
    });
    attribute.SetDouble(value);
    attribute.SetIsSet(true);
}

// The first pass raises on a set attribute that is not DesData or is set on both sides; the second
// writes, so such a raise leaves this entity unchanged. FindAttribute also searches the children,
// so a value may land in a child's unset attribute.
void DesEntity::MergeAttributes(const DesEntity& other)
{
    for (const auto& theirs : other.attributes_) {
        if (!theirs->GetIsSet())
            continue;
        if (theirs->GetDefinition()->GetType() != ATTRIB_TYPE_DESDATA)
            ThrowDataModelError();
        PointeeRef<Attribute> mine = FindAttribute(theirs->GetDefinition()->GetName(), true);
        if (mine && mine->GetIsSet())
            ThrowDataModelError();
    }
    for (const auto& theirs : other.attributes_) {
        if (!theirs->GetIsSet())
            continue;
        PointeeRef<Attribute> mine = FindAttribute(theirs->GetDefinition()->GetName(), true);
        if (!mine) {
            AddAttribute(theirs->clone());
            continue;
        }
        DesData value;
        theirs->GetDesData(value);
        mine->SetDesData(value);
        mine->SetIsSet(true);
    }
}

// An attribute whose key is already in the set is not inserted, and no raise tells so; look the
// name up first.
void DesEntity::AddAttribute(const PointeeRef<Attribute>& attribute)
{
    if (!attribute)
        ThrowDataModelError();
    attributes_.insert(attribute);
}

// Adds a definition to the type but no attribute to this entity. A compatible definition already
// there is kept, with its own readOnly.
void DesEntity::DefineDesDataAttribute(const std::string& name, const PointeeRef<DesDataInfo>& info,
                                       bool readOnly)
{
    if (!info)
        ThrowDataModelError();
    PointeeRef<AttribDef> existing = type_->FindAttribDef(name);
    if (existing) {
        if (!existing->IsCompatible(*info))
            ThrowDataModelError();
        return;
    }
    type_->AddAttribDef(PointeeRef<AttribDef>(
        new AttribDefDesData(name, ATTRIB_TYPE_DESDATA, info, DesData(info, 0.0), readOnly)));
}

// localTimer_ is held apart from this set and is not found here.
PointeeRef<TimerData> DesEntity::FindTimer(const std::string& name, bool raiseIfMissing) const
{
    auto found = timers_.find(owner_->SearchKeyTimer(name));
    if (found != timers_.end())
        return *found;
    if (raiseIfMissing)
        ThrowDataModelError();
    return {};
}

PointeeRef<TimerData> DesEntity::GetOrCreateTimer(const std::string& name)
{
    PointeeRef<TimerData> timer = FindTimer(name, false);
    if (!timer) {
        timer.Reset(new TimerData(name));  // the whole name, as the search key has it
        timers_.insert(timer);
    }
    return timer;
}

// All names are checked before the first insert, so a timer present on both sides raises with this
// entity unchanged.
void DesEntity::MergeTimers(const DesEntity& other)
{
    for (const auto& theirs : other.timers_)
        if (FindTimer(theirs->Name(), false))
            ThrowDataModelError();
    for (const auto& theirs : other.timers_)
        timers_.insert(PointeeRef<TimerData>(theirs->clone()));
}

// A null name becomes an empty one. The timer is not put into timers_.
PointeeRef<TimerData> DesEntity::NewTimer(const char* name)
{
    return PointeeRef<TimerData>(new TimerData(name != nullptr ? name : ""));
}

// Gives one column per attribute, in the order of the set. An unset attribute still uses up its
// column: with a set, b unset and c set, columns 0 and 2 are filled and column 1 stays as created.
zxArray* DesEntity::ExportAttributes() const
{
    ZxArrayPtr cells(Made(zxCreateCellMatrix_730(2, attributes_.size())));
    zxSize column = 0;
    for (const auto& attribute : attributes_) {
        if (attribute->GetIsSet()) {
            DesData value;
            attribute->GetDesData(value);
            // Data and name are owned here until both exist, so a raise while the name is made
            // frees the data.
            ZxArrayPtr data(value.ToZxArray());
            ZxArrayPtr name(Made(zxCreateString(attribute->GetDefinition()->GetName().c_str())));
            SetColumn(cells.get(), column, name.release(), data.release());
        }
        ++column;
    }
    return cells.release();
}

zxArray* DesEntity::ExportTimers() const
{
    ZxArrayPtr cells(Made(zxCreateCellMatrix_730(2, timers_.size())));
    zxSize column = 0;
    for (const auto& timer : timers_) {
        ZxArrayPtr name(Made(zxCreateString(timer->Name().c_str())));
        ZxArrayPtr lapsed(Made(zxCreateDoubleScalar(timer->GetLapsedTime())));
        SetColumn(cells.get(), column++, name.release(), lapsed.release());
    }
    return cells.release();
}

PointeeRef<AttribDef> DesEntity::CreateAttribDef(const char* name, int type, const zxArray* value,
                                                 bool readOnly)
{
    // The leading :: is needed: without it the call would find this member again and recurse
    // without end. The same holds for the two methods below.
    return ::CreateAttribDef(name, type, value, readOnly);
}

PointeeRef<Attribute> DesEntity::CreateAttribute(const PointeeRef<AttribDef>& definition)
{
    return ::CreateAttribute(definition);
}

int DesEntity::GetAttribType(const std::string& typeName) { return ::GetAttribType(typeName); }
