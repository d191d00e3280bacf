/*
 * Passes updates of a signal input to its bound policy and falls back to a default while none is
 * bound. The owner and a non-negative number must be set before Bind, since together they select
 * the buffer.
 */
#include "core/DesSignalInport.h"

#include "core/DesSignalOutport.h"
#include "core/HXExecBlock.h"
#include "core/InputControlPolicy.h"
#include "core/InputFromPort.h"

double* DesSignalInport::Bind(InputControlPolicy* policy)
{
    policy_ = policy;
    if (GetNumber() >= 0)
        AdoptBuffer(GetBindingOwner().GetInputSignal(GetNumber()));
    return GetBuffer();
}

void DesSignalInport::Update(const double* value)
{
    if (policy_ != nullptr)
        policy_->OnInputUpdate(value, GetNumber());
}

void DesSignalInport::Trigger() {}

bool DesSignalInport::IsRequestPort() const
{
    return policy_ != nullptr && policy_->IsRequestPort();
}

void DesSignalInport::KeepSources(const std::vector<DesSignalOutport*>& sources)
{
    ConnectToPeers(sources_, sources);
}

int DesSignalInport::GetLogicalPortIndex() const
{
    // The cast of a null policy gives null, so an unbound port also answers with its number.
    const auto* fromPort = dynamic_cast<const InputFromPort*>(policy_);
    return fromPort != nullptr ? fromPort->GetLogicalIndex() : GetNumber();
}
