/*
 * Holds a block's evaluated parameters and hands out their values by index and type. The typed
 * getters go through one checked lookup, which raises an error for a missing index or a different
 * type instead of returning a default. Cloning and injector registration walk the same vector in
 * index order.
 */
#include "framework/HXBlockParams.h"

#include <korrin/diagnostics/kn_diagnostics.h>

namespace {

template <class T> const char* TypeName();
template <> const char* TypeName<bool>() { return "a checkbox value"; }
template <> const char* TypeName<int>() { return "an option index"; }
template <> const char* TypeName<std::string>() { return "a text"; }
template <> const char* TypeName<DesData>() { return "a numeric value"; }
template <> const char* TypeName<std::vector<DesData>>() { return "a list of values"; }

// Builds texts such as "Block parameter 3 (Gain) is not a text". For a null parameter the reason
// passed in is ignored and the text ends in "does not exist".
[[noreturn]] void ThrowAccessError(int i, const BlockParamBase* parameter, const std::string& what)
{
    std::string text = "Block parameter " + std::to_string(i);
    if (parameter && !parameter->GetName().empty())
        text += " (" + parameter->GetName() + ")";
    text += parameter ? " " + what : " does not exist";
    knsvThrowIExceptionFromDiagnostic(
        knsvCreateDiagnosticFromIdAndMsg("Halvex:BlockParamAccessError", text.c_str()), nullptr);
}

}  // namespace

template <class T>
const TypedBlockParam<T>& HXBlockParams::Typed(int i) const
{
    const BlockParamBase* parameter = GetParam(i);
    // The kind comparison is what justifies the static_cast below, so each value type needs a
    // ValueKind that matches what its parameters report.
    if (!parameter || parameter->HeldValueKind() != ValueKind<T>::value)
        ThrowAccessError(i, parameter, std::string("is not ") + TypeName<T>());
    return static_cast<const TypedBlockParam<T>&>(*parameter);
}

// The sets for simulation and for the executable read numbers through it.
template const TypedBlockParam<DesData>& HXBlockParams::Typed<DesData>(int) const;

bool HXBlockParams::GetBool(int i) const { return Typed<bool>(i).GetValue(); }

int HXBlockParams::GetInt(int i) const { return Typed<int>(i).GetValue(); }

std::string HXBlockParams::GetString(int i) const { return Typed<std::string>(i).GetValue(); }

// The type is checked first, then the presence of an element, so the two failures give different
// messages.
double HXBlockParams::GetDouble(int i) const { return FirstElement(i, Typed<DesData>(i)); }

DesData HXBlockParams::GetDesData(int i) const { return Typed<DesData>(i).GetValue(); }

std::vector<DesData> HXBlockParams::GetDesDataVector(int i) const
{
    return Typed<std::vector<DesData>>(i).GetValue();
}

// The index serves only the error text; the value comes from the parameter passed in.
double HXBlockParams::FirstElement(int i, const TypedBlockParam<DesData>& parameter) const
{
    const double* data = parameter.GetValue().GetData(0);
    if (!data)
        ThrowAccessError(i, &parameter, "has no value");
    return *data;
}

void HXBlockParams::Add(BlockParamBase* parameter) { parameters_.emplace_back(parameter); }

const BlockParamBase* HXBlockParams::GetParam(int i) const
{
    // The vector's own subscript does not check its range. Null lets the typed lookup report the
    // bad index.
    if (i < 0 || i >= GetCount())
        return nullptr;
    return parameters_[i].get();
}

void HXBlockParams::RegisterInjectors(HXBlock* block)
{
    for (auto& parameter : parameters_)
        parameter->Inject(block);
}

void HXBlockParams::CloneParamsInto(HXBlockParams& copy) const
{
    // Clones are appended, so indexes carry over only if the copy starts empty; with two
    // parameters already there, parameter 0 would land at 2.
    for (const auto& parameter : parameters_)
        copy.Add(parameter->clone());
}
