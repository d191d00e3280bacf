// The common base of the input and output policies through which an exec block reads and
// publishes its values, so that the block's code does not care where a value comes from or
// goes to.
#pragma once

#include "core/DesData.h"

class ControlPolicy {
public:
    ControlPolicy() = default;
    ControlPolicy(const ControlPolicy&) = delete;
    ControlPolicy& operator=(const ControlPolicy&) = delete;
    virtual ~ControlPolicy() = default;

    // refresh: a reactive input reads anew; a request input may let its value go.
    virtual double GetValue(bool refresh);  // 0.0
    virtual DesData GetData();              // a scalar NaN
    // Connects and binds the policy's port once the exec graph is linked; nothing by default.
    virtual void Connect();
};
