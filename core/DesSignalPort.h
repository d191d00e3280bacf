// Base of signal ports: the one double a port reads or writes. The buffer belongs to the
// environment (the host's signal line or the generated code's storage); a port that was never
// given one uses a double of its own, so reading and writing a port is always safe.
#pragma once

#include "core/DesPort.h"
#include "core/RTPortRecord.h"

#include <string>
#include <vector>

class DesSignalPort : public DesPort {
public:
    DesSignalPort() = default;

    void SetOwnerAndName(HXExecBlock* owner, std::string name);

    double* GetBuffer() const { return buffer_; }  // never null
    double GetBufferValue() const { return *buffer_; }
    void SetBufferValue(double value) { *buffer_ = value; }

protected:
    // Null keeps the buffer the port has.
    void AdoptBuffer(double* buffer);
    // The owner whose exec context hands out the buffer; raises when the port has none.
    HXExecBlock& GetBindingOwner() const;
    // Buffer from the record; connected, with no peers. Returns the record's notifier.
    RTPortNotifier ConnectToRecord(const RTPortRecord& record);
    // Keeps the listed ports (null entries dropped) and takes their owners and numbers as peers.
    template <class Port>
    void ConnectToPeers(std::vector<Port*>& kept, const std::vector<Port*>& ports);

private:
    double ownBuffer_ = 0.0;         // stands in until the environment gives a buffer
    double* buffer_ = &ownBuffer_;   // not owned, unless it is ownBuffer_
};

template <class Port>
void DesSignalPort::ConnectToPeers(std::vector<Port*>& kept, const std::vector<Port*>& ports)
{
    kept.clear();
    for (Port* port : ports)
        if (port != nullptr)
            kept.push_back(port);
    SetPeersOf(kept);
}
