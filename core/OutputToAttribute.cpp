/*
 * Writes values to a named entity attribute through a function chosen once at construction, so a
 * write does not test the create flag again. Both overloads end in that function; a plain double
 * is first wrapped with the shared description.
 */
#include "core/OutputToAttribute.h"

#include "core/DesEntity.h"

namespace {
// The unnamed flag is ignored; it is there so that both functions fit the Writer pointer type.
void SetExisting(DesEntity* entity, const std::string& name, const DesData& value, bool)
{
    entity->SetAttributeDesData(name, value);
}

void SetOrCreate(DesEntity* entity, const std::string& name, const DesData& value, bool readOnly)
{
    entity->SetOrCreateAttributeDesData(name, value, readOnly);
}
}  // namespace

OutputToAttribute::OutputToAttribute(HXExecBlock* owner, const std::string& name, bool create,
                                     bool treatAsVector)
    : OutputControlPolicy(boost::shared_ptr<ControlAlgorithm>(new State)), owner_(owner),
      name_(name), treatAsVector_(treatAsVector),
      write_(create ? &SetOrCreate : &SetExisting), scalarInfo_(new DesDataInfo(1))
{
}

void OutputToAttribute::Write(DesEntity* entity, const DesData& value)
{
    write_(entity, name_, value, false);
}

void OutputToAttribute::Write(DesEntity* entity, double value)
{
    write_(entity, name_, DesData(scalarInfo_, value), false);
}
