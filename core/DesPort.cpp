#include "core/DesPort.h"

HXExecBlock* DesPort::GetPeerOwner(std::size_t i) const
{
    return i < peerOwners_.size() ? peerOwners_[i] : nullptr;
}

int DesPort::GetPeerNumber(std::size_t i) const
{
    return i < peerNumbers_.size() ? peerNumbers_[i] : -1;
}

void DesPort::SetPeers(std::vector<HXExecBlock*> owners, std::vector<int> numbers)
{
    peerOwners_ = std::move(owners);
    peerNumbers_ = std::move(numbers);
    connected_ = true;
}
