// A signal output port: stores the value its policy publishes and hands it on (to the
// connected input ports, or to the generated code), and passes pulls from downstream to the
// policy it is bound to.
#pragma once

#include "core/DesSignalPort.h"
#include "core/EventResult.h"

#include <vector>

class DesSignalInport;
class OutputControlPolicy;

class DesSignalOutport : public DesSignalPort {
public:
    // Makes the policy the bound one and takes the output buffer of this port's number from
    // the owner's exec context; a port its block does not show (negative number) has none.
    // Returns the buffer.
    virtual double* Bind(OutputControlPolicy* policy);
    // Exactly one of the two applies to a variant; the other does nothing.
    virtual void ConnectToRunTime(const RTPortRecord& record) = 0;
    virtual void ConnectToPorts(const std::vector<DesSignalInport*>& destinations) = 0;
    // Writes the buffer, then passes the value on.
    virtual void Update(const double* value) = 0;
    // The bound policy's answer for this port; the empty result while unbound.
    virtual EventResult Request();
    // Every destination, in order, sees an update of 0.0; the buffer keeps its value, as a
    // function call carries none.
    virtual void Trigger();

    OutputControlPolicy* GetBoundPolicy() const { return policy_; }
    // The logical index the bound policy serves; the port's number for a policy without one.
    int GetLogicalPortIndex() const;
    void SetPolicy(OutputControlPolicy* policy) { policy_ = policy; }
    // The destinations, in connection order; only the host variant has any.
    const std::vector<DesSignalInport*>& GetConnectedPorts() const { return destinations_; }

protected:
    void KeepDestinations(const std::vector<DesSignalInport*>& destinations);
    // Inline: statistics publish every change, mostly to ports without destinations.
    void UpdateDestinations(const double* value)
    {
        if (!destinations_.empty())
            UpdateEachDestination(value);
    }

private:
    void UpdateEachDestination(const double* value);

    OutputControlPolicy* policy_ = nullptr;       // not owned: the policy owns the port
    std::vector<DesSignalInport*> destinations_;  // not owned
};
