/*
 * Maps an exec environment to a concrete signal port. One template holds the switch, and the two
 * public functions instantiate it with their own base, host and executable types, so inputs and
 * outputs accept the same codes.
 */
#include "core/SignalPortFactory.h"

#include "core/DesSignalInportEnvKR.h"
#include "core/DesSignalOutportEnvKR.h"
#include "core/EngineError.h"
#include "core/SignalInputPortEnvExe.h"
#include "core/SignalOutputPortEnvExe.h"

#include <string>

namespace {
template <class Port, class HostPort, class ExePort>
std::unique_ptr<Port> CreateSignalPort(ExecEnvironment environment)
{
    switch (environment) {
    case kEnvHostSimulation:
        return std::make_unique<HostPort>();
    case kEnvGeneratedExecutable:
    case kEnvGeneratedExecutableAlias:
        return std::make_unique<ExePort>();
    }
    // The switch has no default, so a value outside the listed cases, such as one cast from an
    // integer, ends up here.
    RaiseEngineError("Halvex:UnknownExecEnvironment",
                     "No signal port exists for the exec environment " +
                         std::to_string(environment) + ".");
}
}  // namespace

std::unique_ptr<DesSignalInport> CreateSignalInport(ExecEnvironment environment)
{
    return CreateSignalPort<DesSignalInport, DesSignalInportEnvKR, SignalInputPortEnvExe>(
        environment);
}

std::unique_ptr<DesSignalOutport> CreateSignalOutport(ExecEnvironment environment)
{
    return CreateSignalPort<DesSignalOutport, DesSignalOutportEnvKR, SignalOutputPortEnvExe>(
        environment);
}
