// The host-simulation signal output: its buffer is the host's output buffer, so the host sees
// every value, and each value is pushed to the input ports the host's lines lead to.
#pragma once

#include "core/DesSignalOutport.h"

class DesSignalOutportEnvKR : public DesSignalOutport {
public:
    void ConnectToRunTime(const RTPortRecord& record) override;  // nothing
    void ConnectToPorts(const std::vector<DesSignalInport*>& destinations) override;
    // Then every destination's Update, in connection order.
    void Update(const double* value) override;
};
