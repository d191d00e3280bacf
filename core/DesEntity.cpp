#include "core/DesEntity.h"

DesEntity* DesEntity::Clone(bool /*reset*/) const
{
    return new DesEntity(*this);
}

void DesEntity::Release()
{
    delete this;
}
