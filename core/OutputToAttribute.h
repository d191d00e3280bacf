// An output written to an attribute of an entity. With the create flag a missing attribute
// is created where the entity's type allows; without it a missing attribute raises.
#pragma once

#include "core/DesDataInfo.h"
#include "core/OutputControlPolicy.h"
#include "core/PointeeRef.h"

#include <string>

class DesEntity;
class HXExecBlock;

class OutputToAttribute : public OutputControlPolicy {
public:
    OutputToAttribute(HXExecBlock* owner, const std::string& name, bool create,
                      bool treatAsVector);

    void Write(DesEntity* entity, const DesData& value);
    // A one-element value, whose description every such value of this writer shares: a write
    // per entity then takes no description of its own.
    void Write(DesEntity* entity, double value);

    HXExecBlock* GetOwner() const { return owner_; }
    const std::string& GetAttributeName() const { return name_; }
    bool IsTreatedAsVector() const { return treatAsVector_; }

private:
    using Writer = void (*)(DesEntity* entity, const std::string& name, const DesData& value,
                            bool readOnly);

    HXExecBlock* owner_;  // not owned
    std::string name_;    // of the attribute
    bool treatAsVector_;  // the value is written as a vector
    Writer write_;        // creates a missing attribute or not, from the create flag
    PointeeRef<DesDataInfo> scalarInfo_;   // of width 1
};
