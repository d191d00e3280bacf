/*
 * Relays function-call actions from the gateway's input to one output of the subgraph block.
 * SetPeer stores the target; each relay method then fetches it through Peer, which raises an error
 * when there is none. The check is thus made at each call and not at link time.
 */
#include "blocks/HX2KRFcnCallGatewayKRExecBlock.h"

#include <korrin/block/kr_block.h>
#include <korrin/diagnostics/kn_diagnostics.h>

#include <string>

void HX2KRFcnCallGatewayKRExecBlock::SetPeer(KRExecBlock& peer, int port)
{
    // The cast gives null for a peer that cannot make function calls. Linking still succeeds, and
    // the error comes with the first call that needs the peer.
    peer_ = dynamic_cast<KrFcnCallExecInfo*>(&peer);
    port_ = port;
}

// A call before link, or through a subgraph block that cannot call, would have nowhere to go.
KrFcnCallExecInfo& HX2KRFcnCallGatewayKRExecBlock::Peer() const
{
    if (peer_ != nullptr)
        return *peer_;
    // The error must be reportable even when this object has no block: the name then becomes
    // "unknown" and the diagnostic is given zero handles.
    const KRBlock* block = getBlock();
    const knBlockHandle handle = block != nullptr ? block->getHandle() : knBlockHandle{};
    const std::string name = block != nullptr ? block->getFullPath() : std::string("unknown");
    // This must not return, since there is no reference left to hand back.
    knsvThrowIExceptionFromDiagnostic(
        knsvCreateDiagnosticFromIdAndMsg(&handle, block != nullptr ? 1 : 0,
                                         "HalvexDDv2:BlockError",
                                         ("The function-call gateway '" + name +
                                          "' has no subgraph block to pass its calls on to.")
                                             .c_str()),
        nullptr);
}

// The incoming port and element are ignored: the gateway has a single input, and the target is the
// stored output port_. Only the task is passed along.
void HX2KRFcnCallGatewayKRExecBlock::runFcnCallAtInputPort(int, int, int task)
{
    Peer().runFcnCallAtOutputPort(port_, task);
}

void HX2KRFcnCallGatewayKRExecBlock::enableFcnCallAtInputPort(int, int, int task, int)
{
    Peer().enableFcnCallAtOutputPort(port_, task);
}

void HX2KRFcnCallGatewayKRExecBlock::disableFcnCallAtInputPort(int, int, int task, int)
{
    Peer().disableFcnCallAtOutputPort(port_, task);
}

void HX2KRFcnCallGatewayKRExecBlock::startFcnCallAtInputPort(int, int)
{
    Peer().startFcnCallAtOutputPort(port_);
}

// Only firstTime travels on; the third argument is dropped, as are the flags in the enable and
// disable relays.
void HX2KRFcnCallGatewayKRExecBlock::initializeFcnCallAtInputPort(int, int, int, int firstTime)
{
    Peer().initializeFcnCallAtOutputPort(port_, firstTime);
}
