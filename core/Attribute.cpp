/*
 * Supplies the raising defaults behind the typed attributes and the constructors that load initial
 * values. Construction runs base first: the definition is checked for null, and then the typed
 * constructor calls its Reset, which reads that definition.
 */
#include "core/Attribute.h"

Attribute::Attribute(PointeeRef<AttribDef> definition) : definition_(std::move(definition))
{
    if (!definition_)
        ThrowDataModelError();
}

void Attribute::copy(const Attribute& other)
{
    if (this == &other)
        return;
    // Later resets, read-only tests and shape tests use the definition taken here; the value kept
    // is not checked against it.
    definition_ = other.definition_;
    isSet_ = other.isSet_;
}

// Typed constructors can call Reset because their own override is in place by then; called from
// the Attribute constructor it would land here and raise.
void Attribute::Reset() { ThrowDataModelError(); }
void Attribute::GetDesData(DesData&) const { ThrowDataModelError(); }
void Attribute::GetZxArray(ZxArrayRef&) const { ThrowDataModelError(); }
void Attribute::GetString(std::string&) const { ThrowDataModelError(); }
void Attribute::GetPtrDouble(PtrDoubleRef&) const { ThrowDataModelError(); }
void Attribute::GetDouble(double&) const { ThrowDataModelError(); }
void Attribute::GetInt(int&) const { ThrowDataModelError(); }
void Attribute::SetDesData(const DesData&) { ThrowDataModelError(); }
void Attribute::SetZxArray(ZxArrayRef) { ThrowDataModelError(); }
void Attribute::SetString(const std::string&) { ThrowDataModelError(); }
void Attribute::SetPtrDouble(PtrDoubleRef) { ThrowDataModelError(); }
void Attribute::SetDouble(double) { ThrowDataModelError(); }
void Attribute::SetInt(int) { ThrowDataModelError(); }

// Each typed attribute starts from its definition's initial value; a definition of another
// type refuses through its typed getter.
AttributeInt::AttributeInt(PointeeRef<AttribDef> definition) : AttributeOf(std::move(definition)) { Reset(); }
AttributeDouble::AttributeDouble(PointeeRef<AttribDef> definition) : AttributeOf(std::move(definition)) { Reset(); }
AttributeString::AttributeString(PointeeRef<AttribDef> definition) : AttributeOf(std::move(definition)) { Reset(); }
AttributeZxArray::AttributeZxArray(PointeeRef<AttribDef> definition) : AttributeOf(std::move(definition)) { Reset(); }
AttributePtrDouble::AttributePtrDouble(PointeeRef<AttribDef> definition) : AttributeOf(std::move(definition)) { Reset(); }
AttributeDesData::AttributeDesData(PointeeRef<AttribDef> definition) : AttributeOf(std::move(definition)) { Reset(); }

void AttributeDesData::SetDesData(const DesData& value)
{
    // Both tests come before the assignment, so a refused value leaves the old one in place.
    if (IsReadOnly() || !GetDefinition()->IsCompatible(*value.GetInfo()))
        ThrowDataModelError();
    // Shares the caller's buffer; DesData separates the holders when one of them is next written.
    value_ = value;
}
