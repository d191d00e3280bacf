// The library's two process-wide switches and the host feature commands that read and set
// them. Each command takes one double (0 off, 1 on, 2 ask) and answers the switch's value.
#pragma once

#include <korrin/env/zx.h>

// Installs each command under its name unless a command of that name exists already.
void RegisterFeatureSwitches();

inline constexpr const char* kInternalFeatureCommandName = "hxfeature_internal";
inline constexpr const char* kConfigSetCheckFeatureCommandName =
    "hxfeature_configsetoptimpanecheck";

// Host-environment command signature. A bad call raises "DES_GenericInternalErr" and leaves
// the switch as it was; result 0 is written only when one is asked for.
void InternalFeatureCommand(int numOutputs, zxArray* outputs[], int numInputs,
                            zxArray* inputs[]);
void ConfigSetCheckFeatureCommand(int numOutputs, zxArray* outputs[], int numInputs,
                                  zxArray* inputs[]);

// Off at start: internal features are for the library's own developers.
bool GetInternalFeatureFlag();
void SetInternalFeatureFlag(bool on);
// On at start: the model configuration check runs before partitioning while it is on.
bool GetConfigSetCheckFlag();
void SetConfigSetCheckFlag(bool on);
