// A member function of the exec block that owns an entity port. Connected peers keep copies,
// so a call across a connection is a direct member call on the peer block.
#pragma once

#include "core/PeekResult.h"

class DesEvent;
class HXExecBlock;

template <class Signature>
class PortCallback;

template <class R, class... Args>
class PortCallback<R(Args...)> {
public:
    using Function = R (HXExecBlock::*)(Args...);

    PortCallback() = default;
    // From a member of the owner's own class; Block derives from HXExecBlock.
    template <class Block>
    PortCallback(R (Block::*function)(Args...)) : function_(static_cast<Function>(function))
    {
    }

    bool IsSet() const { return function_ != nullptr; }
    // Takes other's function; true when there is one.
    bool CopyFrom(const PortCallback& other)
    {
        function_ = other.function_;
        return IsSet();
    }
    // block must be an object of the class the function belongs to.
    R Invoke(HXExecBlock* block, Args... args) const { return (block->*function_)(args...); }

private:
    Function function_ = nullptr;  // null: the owner has no handler of this kind
};

// Callbacks of entity ports, each called with the callee's own port number.
// true: cannot accept this entity now.
using IsBlockedCallback = PortCallback<bool(DesEvent*&, int)>;
// Takes the arriving event; true: the input is blocked after this arrival.
using ReceiveCallback = PortCallback<bool(DesEvent*&, int)>;
using NotifyUpstreamCallback = PortCallback<void(DesEvent*&, int)>;
// A pull from downstream; the event reference is unused by the protocol.
using EntityRequestCallback = PortCallback<void(DesEvent*&, int)>;
using PeekPendingCallback = PortCallback<PeekResult(int&, int)>;
