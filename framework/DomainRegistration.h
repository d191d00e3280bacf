// The discrete-event domain as the host registers it: its name, icon loader and the two
// entity port types, each compatible with the other.
#pragma once

#include <korrin/diagnostics/kn_diagnostics.h>

class DomainInfo;

inline constexpr const char* kHalvexDomainName = "HalvexDDv2";

// The host's domain-info callback. Every object the host hands back is checked: a step the
// host refuses is answered with a diagnostic naming it, never with success.
knsvDiagnosticPtr FillDomainInfo(DomainInfo* info);
