/*
 * Keeps the notifier that ConnectToRecord returns, and answers a pull from the buffer only while
 * that notifier is null.
 */
#include "core/SignalInputPortEnvExe.h"

void SignalInputPortEnvExe::ConnectToRunTime(const RTPortRecord& record)
{
    notifier_ = ConnectToRecord(record);
}

void SignalInputPortEnvExe::ConnectToPorts(const std::vector<DesSignalOutport*>& /*sources*/) {}

EventResult SignalInputPortEnvExe::Request()
{
    return notifier_ == nullptr ? EventResult::Of(GetBufferValue()) : EventResult::Empty();
}
