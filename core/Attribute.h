// One attribute's instance on one entity: its definition, whether the entity has been given
// it, and the value. Read-only is always the definition's flag. As with definitions, each
// subclass overrides the typed getter and setter of its own type and every other one raises.
#pragma once

#include "core/AttribDef.h"

#include <string>

class Attribute : public Pointee {
public:
    explicit Attribute(PointeeRef<AttribDef> definition);
    Attribute& operator=(const Attribute&) = delete;

    // Takes the other's definition and is-set flag; the value stays.
    void copy(const Attribute& other);
    // A new attribute of the same class with the same definition, flag and value; a DesData
    // value is shared.
    virtual PointeeRef<Attribute> clone() const = 0;
    // Value := the definition's initial value; the is-set flag stays.
    virtual void Reset();

    const PointeeRef<AttribDef>& GetDefinition() const { return definition_; }
    bool GetIsSet() const { return isSet_; }
    void SetIsSet(bool isSet) { isSet_ = isSet; }
    bool IsReadOnly() const { return definition_->IsReadOnly(); }

    virtual void GetDesData(DesData& out) const;
    virtual void GetZxArray(ZxArrayRef& out) const;
    virtual void GetString(std::string& out) const;
    virtual void GetPtrDouble(PtrDoubleRef& out) const;
    virtual void GetDouble(double& out) const;
    virtual void GetInt(int& out) const;
    // Also raises when the value's description does not match the definition's shape.
    virtual void SetDesData(const DesData& value);
    virtual void SetZxArray(ZxArrayRef value);
    virtual void SetString(const std::string& value);
    virtual void SetPtrDouble(PtrDoubleRef value);
    virtual void SetDouble(double value);
    virtual void SetInt(int value);

protected:
    Attribute(const Attribute& other) = default;

private:
    PointeeRef<AttribDef> definition_;   // never null
    bool isSet_ = false;                 // the entity has been given this attribute
};

// The value of one type. Derived is the final class, so that clone makes one of its own kind.
template <class Derived, class T>
class AttributeOf : public Attribute {
public:
    const T& GetValue() const { return value_; }
    // Skips the read-only test.
    void StoreValue(T value) { value_ = std::move(value); }
    PointeeRef<Attribute> clone() const override
    {
        return PointeeRef<Attribute>(new Derived(static_cast<const Derived&>(*this)));
    }

protected:
    using Attribute::Attribute;
    AttributeOf(const AttributeOf& other) = default;

    void StoreChecked(T value)
    {
        if (IsReadOnly())
            ThrowDataModelError();
        value_ = std::move(value);
    }

    T value_{};
};

class AttributeInt final : public AttributeOf<AttributeInt, int> {
public:
    explicit AttributeInt(PointeeRef<AttribDef> definition);
    void Reset() override { GetDefinition()->GetInitialInt(value_); }
    void GetInt(int& out) const override { out = value_; }
    void SetInt(int value) override { StoreChecked(value); }
};

class AttributeDouble final : public AttributeOf<AttributeDouble, double> {
public:
    explicit AttributeDouble(PointeeRef<AttribDef> definition);
    void Reset() override { GetDefinition()->GetInitialDouble(value_); }
    void GetDouble(double& out) const override { out = value_; }
    void SetDouble(double value) override { StoreChecked(value); }
};

class AttributeString final : public AttributeOf<AttributeString, std::string> {
public:
    explicit AttributeString(PointeeRef<AttribDef> definition);
    void Reset() override { GetDefinition()->GetInitialString(value_); }
    void GetString(std::string& out) const override { out = value_; }
    void SetString(const std::string& value) override { StoreChecked(value); }
};

class AttributeZxArray final : public AttributeOf<AttributeZxArray, ZxArrayRef> {
public:
    explicit AttributeZxArray(PointeeRef<AttribDef> definition);
    void Reset() override { GetDefinition()->GetInitialZxArray(value_); }
    void GetZxArray(ZxArrayRef& out) const override { out = value_; }
    void SetZxArray(ZxArrayRef value) override { StoreChecked(std::move(value)); }
};

class AttributePtrDouble final : public AttributeOf<AttributePtrDouble, PtrDoubleRef> {
public:
    explicit AttributePtrDouble(PointeeRef<AttribDef> definition);
    void Reset() override { GetDefinition()->GetInitialPtrDouble(value_); }
    void GetPtrDouble(PtrDoubleRef& out) const override { out = value_; }
    void SetPtrDouble(PtrDoubleRef value) override { StoreChecked(std::move(value)); }
};

class AttributeDesData final : public AttributeOf<AttributeDesData, DesData> {
public:
    explicit AttributeDesData(PointeeRef<AttribDef> definition);
    void Reset() override { GetDefinition()->GetInitialDesData(value_); }
    void GetDesData(DesData& out) const override { out = value_; }
    void SetDesData(const DesData& value) override;
};
