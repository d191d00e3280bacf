// The generated-executable signal input: sits on the storage the generated code registered
// for it, whose value the generated code keeps current; a pull reads that storage.
#pragma once

#include "core/DesSignalInport.h"

class SignalInputPortEnvExe : public DesSignalInport {
public:
    void ConnectToRunTime(const RTPortRecord& record) override;
    void ConnectToPorts(const std::vector<DesSignalOutport*>& sources) override;  // nothing
    // The buffer's value, valid; the empty result for a port whose record has a notifier.
    EventResult Request() override;

private:
    RTPortNotifier notifier_ = nullptr;  // from the record; input records have none
};
