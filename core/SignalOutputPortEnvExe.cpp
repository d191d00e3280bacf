/*
 * Stores each update in the port's buffer before calling the notifier, so the new value is in
 * place when it runs.
 */
#include "core/SignalOutputPortEnvExe.h"

void SignalOutputPortEnvExe::ConnectToRunTime(const RTPortRecord& record)
{
    notifier_ = ConnectToRecord(record);
}

void SignalOutputPortEnvExe::ConnectToPorts(const std::vector<DesSignalInport*>& /*destinations*/) {}

void SignalOutputPortEnvExe::Update(const double* value)
{
    SetBufferValue(*value);
    if (notifier_ != nullptr)
        notifier_();
}
