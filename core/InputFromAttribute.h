// An input read from an attribute of an entity. An attribute that is missing, or present but
// never set, is handled by the mode chosen at construction: 0 reports a run-time error, 1
// answers the default value, 2 warns and answers the default value.
#pragma once

#include "core/DesDataInfo.h"
#include "core/InputControlPolicy.h"
#include "core/PointeeRef.h"

#include <string>

class DesEntity;
class HXExecBlock;

enum MissingAttributeMode { kMissingError = 0, kMissingDefault = 1, kMissingWarn = 2 };

class InputFromAttribute : public InputControlPolicy {
public:
    // A mode outside 0..2 raises "Halvex:InvalidMissingAttributeMode".
    InputFromAttribute(HXExecBlock* owner, const std::string& name, int missingMode,
                       const DesData& defaultValue);

    DesData ReadFromEntity(const DesEntity& entity);

    // The handlers of the modes.
    // Reports "Halvex:AttributeNotFound" through the owner's context; where reporting
    // returns, answers a scalar NaN.
    static DesData HandleMissingError(InputFromAttribute& policy);
    static DesData HandleMissingDefault(InputFromAttribute& policy);
    // A host warning "Halvex:AttributeNotFound"; the run goes on.
    static DesData HandleMissingWarn(InputFromAttribute& policy);

private:
    using MissingHandler = DesData (*)(InputFromAttribute&);

    HXExecBlock* owner_;            // not owned; its exec context reports errors
    std::string name_;              // of the attribute
    DesData defaultValue_;          // answered in modes 1 and 2; shares the given buffer
    MissingHandler handleMissing_;  // chosen from the mode
    PointeeRef<DesDataInfo> unsized_;   // of width 0: a value to read into, with no buffer
};
