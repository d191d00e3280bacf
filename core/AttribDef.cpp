/*
 * Holds the base behaviour of attribute definitions: construction with a name check, and typed
 * accessors that all raise. A subclass overrides the pair for its own type, so a call for another
 * type ends here.
 */
#include "core/AttribDef.h"

#include "core/EngineError.h"

AttribDef::AttribDef(const std::string& name, int type, bool readOnly)
    : AttribDef(name, type, readOnly, PointeeRef<DesDataInfo>())
{
}

AttribDef::AttribDef(const std::string& name, int type, bool readOnly, PointeeRef<DesDataInfo> shape)
    : name_(name), type_(type), readOnly_(readOnly), shape_(std::move(shape))
{
    // Only construction makes this check; SetName accepts an empty name.
    if (name_.empty())
        RaiseEngineError("Halvex:EmptyAttributeName",
                         "An attribute name is empty; every attribute needs a name.");
}

// Definitions other than DesData ones carry no shape, so they accept any description.
bool AttribDef::IsCompatible(const DesDataInfo&) const { return true; }
void AttribDef::GetInitialDesData(DesData&) const { ThrowDataModelError(); }
void AttribDef::GetInitialZxArray(ZxArrayRef&) const { ThrowDataModelError(); }
void AttribDef::GetInitialString(std::string&) const { ThrowDataModelError(); }
void AttribDef::GetInitialPtrDouble(PtrDoubleRef&) const { ThrowDataModelError(); }
void AttribDef::GetInitialDouble(double&) const { ThrowDataModelError(); }
void AttribDef::GetInitialInt(int&) const { ThrowDataModelError(); }
void AttribDef::SetInitialDesData(const DesData&) { ThrowDataModelError(); }
void AttribDef::SetInitialZxArray(ZxArrayRef) { ThrowDataModelError(); }
void AttribDef::SetInitialString(const std::string&) { ThrowDataModelError(); }
void AttribDef::SetInitialPtrDouble(PtrDoubleRef) { ThrowDataModelError(); }
void AttribDef::SetInitialDouble(double) { ThrowDataModelError(); }
void AttribDef::SetInitialInt(int) { ThrowDataModelError(); }

bool AttribDefDesData::IsCompatible(const DesDataInfo& info) const
{
    // A definition without a shape matches nothing; testing for null first keeps IsEqual from
    // being called through it.
    return GetShape() && GetShape()->IsEqual(info);
}
