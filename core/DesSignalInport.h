// A signal input port: reports every update of its input to the policy it is bound to, and
// passes pulls towards its source. Its buffer is the environment's input buffer of its block;
// the port never writes it.
#pragma once

#include "core/DesSignalPort.h"
#include "core/EventResult.h"

#include <vector>

class DesSignalOutport;
class InputControlPolicy;

class DesSignalInport : public DesSignalPort {
public:
    // Makes the policy the bound one and takes the input buffer of this port's number from
    // the owner's exec context; a port its block does not show (negative number) has none.
    // Returns the buffer.
    virtual double* Bind(InputControlPolicy* policy);
    // Exactly one of the two applies to a variant; the other does nothing.
    virtual void ConnectToRunTime(const RTPortRecord& record) = 0;
    virtual void ConnectToPorts(const std::vector<DesSignalOutport*>& sources) = 0;
    // The bound policy's reaction to the update; nothing while unbound.
    virtual void Update(const double* value);
    // A value pulled from the source; the empty result when there is none to ask.
    virtual EventResult Request() = 0;
    // An input has nobody to trigger.
    virtual void Trigger();

    bool IsRequestPort() const;  // the bound policy's answer; false while unbound
    // Muting swaps the bound policy and restores it later, keeping the buffer.
    InputControlPolicy* GetBoundPolicy() const { return policy_; }
    // The logical index the bound policy serves; the port's number for a policy without one.
    int GetLogicalPortIndex() const;
    void SetPolicy(InputControlPolicy* policy) { policy_ = policy; }
    // The sources, in connection order; only the host variant has any.
    const std::vector<DesSignalOutport*>& GetConnectedPorts() const { return sources_; }

protected:
    void KeepSources(const std::vector<DesSignalOutport*>& sources);

private:
    InputControlPolicy* policy_ = nullptr;     // not owned: the policy owns the port
    std::vector<DesSignalOutport*> sources_;   // not owned
};
