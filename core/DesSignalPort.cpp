/*
 * Keeps a signal port's buffer pointer usable: it starts at the port's own double and is replaced
 * only by a non-null buffer, handed out at binding or by a connection record.
 */
#include "core/DesSignalPort.h"

#include "core/EngineError.h"

void DesSignalPort::SetOwnerAndName(HXExecBlock* owner, std::string name)
{
    SetOwner(owner);
    SetName(std::move(name));
}

void DesSignalPort::AdoptBuffer(double* buffer)
{
    if (buffer != nullptr)
        buffer_ = buffer;
}

HXExecBlock& DesSignalPort::GetBindingOwner() const
{
    // The raise does not return, so the dereference below is reached only with an owner.
    if (GetOwner() == nullptr)
        RaiseEngineError("Halvex:SignalPortWithoutOwner",
                         "The signal port '" + GetName() + "' was bound before it belongs to a block.");
    return *GetOwner();
}

RTPortNotifier DesSignalPort::ConnectToRecord(const RTPortRecord& record)
{
    AdoptBuffer(static_cast<double*>(record.buffer));
    SetPeers({}, {});
    return record.notifier;
}
