/*
 * Gives policies that override nothing a neutral value and no connection step.
 */
#include "core/ControlPolicy.h"

#include <limits>

double ControlPolicy::GetValue(bool /*refresh*/) { return 0.0; }

DesData ControlPolicy::GetData() { return DesData(std::numeric_limits<double>::quiet_NaN()); }

void ControlPolicy::Connect() {}
