// How an exec block publishes one of its outputs. A signal output port passes the requests
// that reach it from downstream to the policy it is bound to.
#pragma once

#include "core/ControlPolicy.h"
#include "core/EventResult.h"

class OutputControlPolicy : public ControlPolicy {
public:
    // port: the number of the port asked. A value the block computes on demand comes back
    // valued; the empty result by default.
    virtual EventResult HandleRequest(int port);
};
