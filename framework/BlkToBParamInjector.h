// Writes one simulation parameter as text, for the generated model's parameter table. An
// injector points into its parameter, so the parameter must outlive it; the block that
// collects injectors owns them until it deletes them.
#pragma once

#include "framework/ParamTextForm.h"

#include <string>

class BlkToBParamInjectorBase {
public:
    explicit BlkToBParamInjectorBase(const std::string* name) : name_(name) {}
    BlkToBParamInjectorBase(const BlkToBParamInjectorBase&) = delete;
    BlkToBParamInjectorBase& operator=(const BlkToBParamInjectorBase&) = delete;

    virtual std::string GetValueText() const = 0;
    virtual ~BlkToBParamInjectorBase() = default;

    const std::string& GetName() const { return *name_; }

private:
    const std::string* name_;  // the parameter's name; not owned
};

template <class T>
class BlkToBParamInjector final : public BlkToBParamInjectorBase {
public:
    BlkToBParamInjector(const std::string* name, const T* value)
        : BlkToBParamInjectorBase(name), value_(value) {}

    std::string GetValueText() const override { return WriteParamText(*value_); }

private:
    const T* value_;  // the parameter's value; not owned
};
