// The far end of a connection: a block and its port number.
#pragma once

class HXExecBlock;

struct PortPeer {
    HXExecBlock* block = nullptr;  // not owned; null when there is no peer
    int number = -1;               // the peer's port number

    bool operator==(const PortPeer&) const = default;
};
