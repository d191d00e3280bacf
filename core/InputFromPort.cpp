/*
 * Ties a policy to a signal input port: the constructor files the port, Connect links and binds
 * it, and reads then take its buffer.
 */
#include "core/InputFromPort.h"

#include "core/HXExecBlock.h"
#include "core/SignalPortFactory.h"

InputFromPort::InputFromPort(HXExecBlock* owner, int logicalIndex, ExecEnvironment environment)
    : ownedPort_(CreateSignalInport(environment)), port_(ownedPort_.get()), owner_(owner),
      logicalIndex_(logicalIndex)
{
    owner_->AddSignalInportAt(*port_, logicalIndex_, "in");
}

InputFromPort::InputFromPort(const InputFromPort* standsInFor)
    : port_(standsInFor->port_), owner_(standsInFor->owner_),
      logicalIndex_(standsInFor->logicalIndex_)
{
}

InputFromPort::~InputFromPort() = default;

double InputFromPort::GetValue(bool)
{
    return functionCall_ ? 0.0 : port_->GetBufferValue();
}

void InputFromPort::Connect()
{
    owner_->ConnectSignalInport(*port_, logicalIndex_);
    port_->Bind(this);
}

EventResult InputFromPort::RequestValue() { return port_->Request(); }

double RequestInportPolicy::GetValue(bool release)
{
    // Reads with release false, true, true pull, reuse and pull: false clears the flag, true sets
    // it again.
    if (pullDue_)
        RequestValue();
    pullDue_ = release;
    return InputFromPort::GetValue(release);
}

bool RequestInportPolicy::IsRequestPort() { return true; }
