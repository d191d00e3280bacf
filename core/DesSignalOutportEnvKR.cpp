/*
 * Writes the buffer before calling the destinations, so one that reads this port during its own
 * Update finds the new value.
 */
#include "core/DesSignalOutportEnvKR.h"

void DesSignalOutportEnvKR::ConnectToRunTime(const RTPortRecord& /*record*/) {}

void DesSignalOutportEnvKR::ConnectToPorts(const std::vector<DesSignalInport*>& destinations)
{
    KeepDestinations(destinations);
}

void DesSignalOutportEnvKR::Update(const double* value)
{
    SetBufferValue(*value);
    UpdateDestinations(value);
}
