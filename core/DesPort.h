// Base of entity and signal ports: the port's number and owner, and who it is connected to.
// A port holds no entities; a connection, once made, is never undone.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class HXExecBlock;

class DesPort {
public:
    DesPort() = default;
    DesPort(const DesPort&) = delete;
    DesPort& operator=(const DesPort&) = delete;
    virtual ~DesPort() = default;

    int GetNumber() const { return number_; }
    void SetNumber(int number) { number_ = number; }
    HXExecBlock* GetOwner() const { return owner_; }
    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool IsConnected() const { return connected_; }

    std::size_t GetNumPeers() const { return peerOwners_.size(); }
    // Inline: every entity move asks them.
    HXExecBlock* GetPeerOwner(std::size_t i) const  // null when out of range
    {
        return i < peerOwners_.size() ? peerOwners_[i] : nullptr;
    }
    int GetPeerNumber(std::size_t i) const  // -1 when out of range
    {
        return i < peerNumbers_.size() ? peerNumbers_[i] : -1;
    }

protected:
    void SetOwner(HXExecBlock* owner) { owner_ = owner; }
    // Replaces the peer lists; every port connected counts as connected from then on.
    void SetPeers(std::vector<HXExecBlock*> owners, std::vector<int> numbers);
    // The same, with each peer's block and number read off the connected port.
    template <class Port>
    void SetPeersOf(const std::vector<Port*>& ports);

private:
    int number_ = 0;                       // on the owner
    HXExecBlock* owner_ = nullptr;         // not owned
    std::vector<int> peerNumbers_;         // peers' port numbers, in connection order
    std::vector<HXExecBlock*> peerOwners_; // peers' blocks, same order; not owned
    bool connected_ = false;
    std::string name_ = "unknown";
};

template <class Port>
void DesPort::SetPeersOf(const std::vector<Port*>& ports)
{
    std::vector<HXExecBlock*> owners;
    std::vector<int> numbers;
    owners.reserve(ports.size());
    numbers.reserve(ports.size());
    for (const Port* port : ports) {
        owners.push_back(port->GetOwner());
        numbers.push_back(port->GetNumber());
    }
    SetPeers(std::move(owners), std::move(numbers));
}
