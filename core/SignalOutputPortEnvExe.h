// The generated-executable signal output: writes into the storage the generated code
// registered for it, then calls the generated notifier, which carries the value on.
#pragma once

#include "core/DesSignalOutport.h"

class SignalOutputPortEnvExe : public DesSignalOutport {
public:
    void ConnectToRunTime(const RTPortRecord& record) override;
    void ConnectToPorts(const std::vector<DesSignalInport*>& destinations) override;  // nothing
    // Then the notifier, when the record has one.
    void Update(const double* value) override;

private:
    RTPortNotifier notifier_ = nullptr;  // from the record; null without one
};
