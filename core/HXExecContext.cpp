#include "core/HXExecContext.h"

#include "core/EngineError.h"

void HXExecContext::ReportRuntimeError(HXExecBlock*, const std::string& identifier,
                                       const std::string& message)
{
    RaiseEngineError(identifier.c_str(), message);
}
