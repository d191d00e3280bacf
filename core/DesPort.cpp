/*
 * Stores a port's peers as two lists that share an index and marks the port connected, even when
 * both lists are empty.
 */
#include "core/DesPort.h"

void DesPort::SetPeers(std::vector<HXExecBlock*> owners, std::vector<int> numbers)
{
    peerOwners_ = std::move(owners);
    peerNumbers_ = std::move(numbers);
    connected_ = true;
}
