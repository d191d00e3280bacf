// The common base of the policies through which an exec block reads its inputs and publishes
// its outputs, so that block code does not care where a value comes from or goes to.
#pragma once

#include "core/DesData.h"

class ControlPolicy {
public:
    ControlPolicy() = default;
    ControlPolicy(const ControlPolicy&) = delete;
    ControlPolicy& operator=(const ControlPolicy&) = delete;
    virtual ~ControlPolicy() = default;

    // refresh asks reactive ports for a fresh read and lets request ports pull anew; other
    // policies ignore it. The default is 0.
    virtual double GetValue(bool refresh);
    // The default is a scalar NaN.
    virtual DesData GetData();
    // Connects and binds the policy's port once the exec graph is linked; default: nothing.
    virtual void Connect();
};
