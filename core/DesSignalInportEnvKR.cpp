/*
 * Keeps the host's source ports and sends a pull to the first one, which in turn asks the policy
 * it is bound to.
 */
#include "core/DesSignalInportEnvKR.h"

#include "core/DesSignalOutport.h"

void DesSignalInportEnvKR::ConnectToRunTime(const RTPortRecord& /*record*/) {}

void DesSignalInportEnvKR::ConnectToPorts(const std::vector<DesSignalOutport*>& sources)
{
    KeepSources(sources);
}

EventResult DesSignalInportEnvKR::Request()
{
    const auto& sources = GetConnectedPorts();
    return sources.empty() ? EventResult::Empty() : sources.front()->Request();
}
