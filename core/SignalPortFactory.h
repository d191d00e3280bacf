// The signal port variant for an exec environment: the host's for host simulation, the
// generated code's for the generated executable (codes 1 and 2). The caller owns the port.
// Any other code raises "Halvex:UnknownExecEnvironment".
#pragma once

#include "core/DesSignalInport.h"
#include "core/DesSignalOutport.h"
#include "core/ExecEnvironment.h"

#include <memory>

std::unique_ptr<DesSignalInport> CreateSignalInport(ExecEnvironment environment);
std::unique_ptr<DesSignalOutport> CreateSignalOutport(ExecEnvironment environment);
