// Function calls: one block's function-call output runs the blocks connected to it at once.
#pragma once

#include <korrin/sim/kr_exec_block.h>

#include <vector>

// The function-call part of a host execution object. The input operations are what the host
// calls when a connected output fires (virtual, in the host's slot order); the output
// operations are what the object itself calls: each reaches every input connected to that
// output, in the order of connection. An output without connections reaches nobody.
class KrFcnCallExecInfo {
public:
    KrFcnCallExecInfo() = default;
    KrFcnCallExecInfo(const KrFcnCallExecInfo&) = delete;
    KrFcnCallExecInfo& operator=(const KrFcnCallExecInfo&) = delete;
    virtual ~KrFcnCallExecInfo();                                                            // 0

    // Inputs; element is the element of the function-call signal, flags are passed through
    virtual void runFcnCallAtInputPort(int port, int element, int task);                   // 1
    virtual void enableFcnCallAtInputPort(int port, int element, int task, int flags);     // 2
    virtual void disableFcnCallAtInputPort(int port, int element, int task, int flags);    // 3
    virtual void startFcnCallAtInputPort(int port, int element);                           // 4
    virtual void initializeFcnCallAtInputPort(int port, int element, int flags, int firstTime); // 5
    virtual bool isFCEnabledAtInputPort(int port, int element) const;                      // 6
    virtual bool isFCEnabledAtOutputPort(int port) const;                                  // 7

    // Outputs. Calls nested deeper than the host's limit (a loop of function calls) raise
    // "Korrin:FcnCallRecursionLimit".
    void runFcnCallAtOutputPort(int port, int task);
    void enableFcnCallAtOutputPort(int port, int task);
    void disableFcnCallAtOutputPort(int port, int task);
    void startFcnCallAtOutputPort(int port);
    void initializeFcnCallAtOutputPort(int port, int firstTime);

    // Wiring, done by the host before the run. A negative port raises "Korrin:InvalidPort".
    void connectFcnCallAtOutputPort(int port, KrFcnCallExecInfo& destination, int destinationPort);

private:
    struct Destination {
        KrFcnCallExecInfo* info;  // not owned: the host owns every execution object
        int port;                 // its input port
    };
    const std::vector<Destination>& destinationsOf(int port) const;

    std::vector<std::vector<Destination>> destinations_;  // per output port
    std::vector<bool> outputDisabled_;                    // per output port; enabled when absent
    std::vector<bool> inputDisabled_;                     // per input port; enabled when absent
};

// A host execution object with function-call ports. A call at any input runs the object at
// once: its Output, then its Update.
class KRFcnCallExecBlock : public KRExecBlock, public KrFcnCallExecInfo {
public:
    void runFcnCallAtInputPort(int port, int element, int task) override;
};
