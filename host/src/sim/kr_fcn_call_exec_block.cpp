/*
 * Passes function calls from a block's output ports to the input ports connected to them.
 * Connections are recorded first; each run, enable, disable, start or initialize at an output port
 * then visits that port's destinations in the order they were connected. A destination may issue
 * calls of its own while it is being visited, so calls nest, and one depth counter shared by all
 * blocks limits the nesting.
 */
#include <korrin/sim/kr_fcn_call_exec_block.h>

#include "diagnostics/kn_raise.h"

namespace {
// Deep enough for any real chain of calls, shallow enough to stop a loop before the stack does.
constexpr int maxCallDepth = 200;

// Counts the calls in progress; each output operation holds one while it reaches its inputs.
class CallDepthGuard {
public:
    CallDepthGuard()
    {
        // Tested before the count goes up: with 200 calls in progress, the next one raises. A
        // constructor left by an exception runs no destructor, so the count must not have been
        // raised yet.
        if (depth == maxCallDepth)
            knRaise("Korrin:FcnCallRecursionLimit",
                    "Function calls nested more than " + std::to_string(maxCallDepth) +
                        " deep: the function-call connections form a loop.");
        ++depth;
    }
    ~CallDepthGuard() { --depth; }
    CallDepthGuard(const CallDepthGuard&) = delete;
    CallDepthGuard& operator=(const CallDepthGuard&) = delete;

private:
    static inline int depth = 0;  // calls in progress on the host's thread
};

void setFlag(std::vector<bool>& flags, int port, bool value)
{
    if (port < 0)
        return;
    // The list grows on demand: setting port 3 in an empty list makes four flags, with 0 to 2
    // false.
    if (static_cast<size_t>(port) >= flags.size())
        flags.resize(port + 1, false);
    flags[port] = value;
}

bool flagOf(const std::vector<bool>& flags, int port)
{
    return static_cast<size_t>(port) < flags.size() && flags[port];
}
}  // namespace

KrFcnCallExecInfo::~KrFcnCallExecInfo() = default;

void KrFcnCallExecInfo::runFcnCallAtInputPort(int, int, int) {}

// The flags record disabled ports, so a port that was never set counts as enabled.
void KrFcnCallExecInfo::enableFcnCallAtInputPort(int port, int, int, int) { setFlag(inputDisabled_, port, false); }
void KrFcnCallExecInfo::disableFcnCallAtInputPort(int port, int, int, int) { setFlag(inputDisabled_, port, true); }
void KrFcnCallExecInfo::startFcnCallAtInputPort(int, int) {}
void KrFcnCallExecInfo::initializeFcnCallAtInputPort(int, int, int, int) {}

bool KrFcnCallExecInfo::isFCEnabledAtInputPort(int port, int) const
{
    // The sign is tested first because flagOf would turn a negative port into a huge index and
    // answer false, which would read as enabled.
    return port >= 0 && !flagOf(inputDisabled_, port);
}

bool KrFcnCallExecInfo::isFCEnabledAtOutputPort(int port) const
{
    return port >= 0 && !flagOf(outputDisabled_, port);
}

const std::vector<KrFcnCallExecInfo::Destination>& KrFcnCallExecInfo::destinationsOf(int port) const
{
    // An unconnected or invalid port gets this shared empty list, so the callers' loops simply do
    // nothing. It is static because a reference to it is returned.
    static const std::vector<Destination> none;
    return port >= 0 && static_cast<size_t>(port) < destinations_.size() ? destinations_[port] : none;
}

void KrFcnCallExecInfo::runFcnCallAtOutputPort(int port, int task)
{
    CallDepthGuard guard;
    for (const Destination& d : destinationsOf(port))
        d.info->runFcnCallAtInputPort(d.port, 0, task);
}

void KrFcnCallExecInfo::enableFcnCallAtOutputPort(int port, int task)
{
    // The port's own flag changes before the destinations are told, so one that asks back during
    // the call sees the new state.
    setFlag(outputDisabled_, port, false);
    CallDepthGuard guard;
    for (const Destination& d : destinationsOf(port))
        d.info->enableFcnCallAtInputPort(d.port, 0, task, 0);
}

void KrFcnCallExecInfo::disableFcnCallAtOutputPort(int port, int task)
{
    setFlag(outputDisabled_, port, true);
    CallDepthGuard guard;
    for (const Destination& d : destinationsOf(port))
        d.info->disableFcnCallAtInputPort(d.port, 0, task, 0);
}

void KrFcnCallExecInfo::startFcnCallAtOutputPort(int port)
{
    CallDepthGuard guard;
    for (const Destination& d : destinationsOf(port))
        d.info->startFcnCallAtInputPort(d.port, 0);
}

void KrFcnCallExecInfo::initializeFcnCallAtOutputPort(int port, int firstTime)
{
    CallDepthGuard guard;
    for (const Destination& d : destinationsOf(port))
        d.info->initializeFcnCallAtInputPort(d.port, 0, 0, firstTime);
}

// Only the destination's address is kept, so it must outlive its use here. Connecting the same
// pair twice makes it run twice per call. Do not connect during a call from this block, as growing
// the lists can invalidate the one being looped over.
void KrFcnCallExecInfo::connectFcnCallAtOutputPort(int port, KrFcnCallExecInfo& destination, int destinationPort)
{
    if (port < 0 || destinationPort < 0)
        knRaise("Korrin:InvalidPort", "A function call cannot connect port " + std::to_string(port) +
                                          " to port " + std::to_string(destinationPort) + ".");
    if (static_cast<size_t>(port) >= destinations_.size())
        destinations_.resize(port + 1);
    destinations_[port].push_back({&destination, destinationPort});
}

// One call is one full step of the block. The output comes first, so it is computed from the state
// before this call's update.
void KRFcnCallExecBlock::runFcnCallAtInputPort(int, int, int)
{
    Output();
    Update();
}
