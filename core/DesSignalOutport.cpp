/*
 * Connects an output policy with the inputs downstream: values are pushed to each kept
 * destination, and pulls are answered by the policy. The owner and a non-negative number must be
 * set before Bind, since together they select the buffer.
 */
#include "core/DesSignalOutport.h"

#include "core/DesSignalInport.h"
#include "core/HXExecBlock.h"
#include "core/OutputControlPolicy.h"
#include "core/OutputToPort.h"

double* DesSignalOutport::Bind(OutputControlPolicy* policy)
{
    policy_ = policy;
    if (GetNumber() >= 0)
        AdoptBuffer(GetBindingOwner().GetOutputSignal(GetNumber()));
    return GetBuffer();
}

EventResult DesSignalOutport::Request()
{
    return policy_ != nullptr ? policy_->HandleRequest(GetNumber()) : EventResult::Empty();
}

void DesSignalOutport::Trigger()
{
    static const double kCallValue = 0.0;
    // This bypasses Update, which would store the 0.0 in the buffer.
    UpdateDestinations(&kCallValue);
}

void DesSignalOutport::KeepDestinations(const std::vector<DesSignalInport*>& destinations)
{
    ConnectToPeers(destinations_, destinations);
}

void DesSignalOutport::UpdateEachDestination(const double* value)
{
    for (DesSignalInport* destination : destinations_)
        destination->Update(value);
}

int DesSignalOutport::GetLogicalPortIndex() const
{
    // The cast gives null for an unbound port as well, which then answers with its number.
    const auto* toPort = dynamic_cast<const OutputToPort*>(policy_);
    return toPort != nullptr ? toPort->GetLogicalIndex() : GetNumber();
}
