// The host-simulation signal input: connected to the output ports of other exec blocks that
// the host's lines lead from, and pulling from the first of them.
#pragma once

#include "core/DesSignalInport.h"

class DesSignalInportEnvKR : public DesSignalInport {
public:
    void ConnectToRunTime(const RTPortRecord& record) override;  // nothing
    void ConnectToPorts(const std::vector<DesSignalOutport*>& sources) override;
    // The first source's answer.
    EventResult Request() override;
};
