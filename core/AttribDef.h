// The definition of one named, typed attribute of an entity type: read-only flag and initial
// value. Each subclass overrides the typed getter and setter of its own type; every other
// typed operation raises, so a caller asking for the wrong type is refused.
#pragma once

#include "core/AttribType.h"
#include "core/AttribValues.h"
#include "core/DataModelError.h"
#include "core/DesData.h"
#include "core/DesDataInfo.h"
#include "core/Pointee.h"
#include "core/PointeeRef.h"

#include <string>

class AttribDef : public Pointee {
public:
    // An empty name raises "Halvex:EmptyAttributeName": no block could name the attribute.
    AttribDef(const std::string& name, int type, bool readOnly);
    AttribDef& operator=(const AttribDef&) = delete;

    const std::string& GetName() const { return name_; }
    int GetType() const { return type_; }
    // Also used to turn a definition into a search key, which takes the whole name.
    void SetName(const char* name) { name_ = name ? name : ""; }
    void SetName(const std::string& name) { name_ = name; }
    bool IsReadOnly() const { return readOnly_; }
    // The description every value must match; null except for DesData definitions.
    const PointeeRef<DesDataInfo>& GetShape() const { return shape_; }
    bool operator<(const AttribDef& other) const { return name_ < other.name_; }

    virtual bool IsCompatible(const DesDataInfo& info) const;
    virtual void GetInitialDesData(DesData& out) const;
    virtual void GetInitialZxArray(ZxArrayRef& out) const;
    virtual void GetInitialString(std::string& out) const;
    virtual void GetInitialPtrDouble(PtrDoubleRef& out) const;
    virtual void GetInitialDouble(double& out) const;
    virtual void GetInitialInt(int& out) const;
    virtual void SetInitialDesData(const DesData& value);
    virtual void SetInitialZxArray(ZxArrayRef value);
    virtual void SetInitialString(const std::string& value);
    virtual void SetInitialPtrDouble(PtrDoubleRef value);
    virtual void SetInitialDouble(double value);
    virtual void SetInitialInt(int value);

protected:
    AttribDef(const std::string& name, int type, bool readOnly, PointeeRef<DesDataInfo> shape);

private:
    std::string name_;
    int type_;                        // an AttribType code
    bool readOnly_;                   // every setter raises, here and on attributes made from this
    PointeeRef<DesDataInfo> shape_;   // DesData definitions only
};

// The initial value of one type; the setter refuses when the definition is read-only.
template <class T>
class AttribDefOf : public AttribDef {
public:
    AttribDefOf(const std::string& name, int type, T initial, bool readOnly)
        : AttribDef(name, type, readOnly), initial_(std::move(initial)) {}

    const T& GetInitial() const { return initial_; }

protected:
    AttribDefOf(const std::string& name, int type, PointeeRef<DesDataInfo> shape, T initial,
                bool readOnly)
        : AttribDef(name, type, readOnly, std::move(shape)), initial_(std::move(initial)) {}

    void StoreInitial(T value)
    {
        if (IsReadOnly())
            ThrowDataModelError();
        initial_ = std::move(value);
    }

private:
    T initial_;
};

class AttribDefInt final : public AttribDefOf<int> {
public:
    using AttribDefOf::AttribDefOf;
    void GetInitialInt(int& out) const override { out = GetInitial(); }
    void SetInitialInt(int value) override { StoreInitial(value); }
};

class AttribDefDouble final : public AttribDefOf<double> {
public:
    using AttribDefOf::AttribDefOf;
    void GetInitialDouble(double& out) const override { out = GetInitial(); }
    void SetInitialDouble(double value) override { StoreInitial(value); }
};

class AttribDefString final : public AttribDefOf<std::string> {
public:
    using AttribDefOf::AttribDefOf;
    void GetInitialString(std::string& out) const override { out = GetInitial(); }
    void SetInitialString(const std::string& value) override { StoreInitial(value); }
};

class AttribDefZxArray final : public AttribDefOf<ZxArrayRef> {
public:
    using AttribDefOf::AttribDefOf;
    void GetInitialZxArray(ZxArrayRef& out) const override { out = GetInitial(); }
    void SetInitialZxArray(ZxArrayRef value) override { StoreInitial(std::move(value)); }
};

class AttribDefPtrDouble final : public AttribDefOf<PtrDoubleRef> {
public:
    using AttribDefOf::AttribDefOf;
    void GetInitialPtrDouble(PtrDoubleRef& out) const override { out = GetInitial(); }
    void SetInitialPtrDouble(PtrDoubleRef value) override { StoreInitial(std::move(value)); }
};

// The initial value is not checked against the shape; attributes check what they are given.
class AttribDefDesData final : public AttribDefOf<DesData> {
public:
    AttribDefDesData(const std::string& name, int type, PointeeRef<DesDataInfo> shape,
                     const DesData& initial, bool readOnly)
        : AttribDefOf(name, type, std::move(shape), initial, readOnly) {}
    bool IsCompatible(const DesDataInfo& info) const override;
    void GetInitialDesData(DesData& out) const override { out = GetInitial(); }
    void SetInitialDesData(const DesData& value) override { StoreInitial(value); }
};
