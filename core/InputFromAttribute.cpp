/*
 * Reads an entity's attribute as a value and settles what a missing one yields. The constructor
 * turns the mode into a handler once, so ReadFromEntity calls it through a pointer without testing
 * the mode again. The handlers are static and take the policy as an argument to reach its owner
 * and default value.
 */
#include "core/InputFromAttribute.h"

#include "core/Attribute.h"
#include "core/DesEntity.h"
#include "core/EngineError.h"
#include "core/HXExecBlock.h"
#include "core/HXExecContext.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <limits>

namespace {
constexpr const char* kAttributeNotFoundId = "Halvex:AttributeNotFound";
constexpr const char* kAttributeNotFoundMessage = "Attribute not found";
}  // namespace

InputFromAttribute::InputFromAttribute(HXExecBlock* owner, const std::string& name,
                                       int missingMode, const DesData& defaultValue)
    : owner_(owner), name_(name), defaultValue_(defaultValue), unsized_(new DesDataInfo(0))
{
    switch (missingMode) {
    case kMissingError: handleMissing_ = &HandleMissingError; break;
    case kMissingDefault: handleMissing_ = &HandleMissingDefault; break;
    case kMissingWarn: handleMissing_ = &HandleMissingWarn; break;
    default:
        // An unknown mode ends construction here, so no policy exists with its handler unset.
        RaiseEngineError("Halvex:InvalidMissingAttributeMode",
                         "Missing-attribute mode " + std::to_string(missingMode) +
                             " is not valid: it must be 0 (error), 1 (default value) or 2 "
                             "(warning).");
    }
}

DesData InputFromAttribute::ReadFromEntity(const DesEntity& entity)
{
    const PointeeRef<Attribute> attribute = entity.FindAttribute(name_, true);
    // The null test must come first: an absent attribute has no set flag to ask. Both cases go to
    // the same handler.
    if (!attribute || !attribute->GetIsSet())
        return handleMissing_(*this);
    DesData value(unsized_, 0.0);   // takes no buffer; the attribute's value replaces it
    attribute->GetDesData(value);
    return value;
}

DesData InputFromAttribute::HandleMissingError(InputFromAttribute& policy)
{
    policy.owner_->GetExecContext()->ReportRuntimeError(policy.owner_, kAttributeNotFoundId,
                                                        kAttributeNotFoundMessage);
    return DesData(std::numeric_limits<double>::quiet_NaN());
}

DesData InputFromAttribute::HandleMissingDefault(InputFromAttribute& policy)
{
    return policy.defaultValue_;
}

DesData InputFromAttribute::HandleMissingWarn(InputFromAttribute& policy)
{
    // Reported at each read that misses, not once per policy.
    knsvReportAsWarning(
        knsvCreateDiagnosticFromIdAndMsg(kAttributeNotFoundId, kAttributeNotFoundMessage));
    return policy.defaultValue_;
}
