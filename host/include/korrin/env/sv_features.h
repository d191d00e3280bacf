// Named feature switches. A feature's command is a host-environment function installed under
// the feature's name, so that it can be called by name like any other.
#pragma once

#include <korrin/env/kn_host_functions.h>

#include <string>

struct svFeatureEntry {
    std::string name;
    int value;                // the value it was registered with; non-zero is enabled
    void* data;               // the registrant's, not owned; may be null
    knsvHostFunction command; // may be empty: then nothing is installed under the name
};

// Registering a name again replaces its entry in place and its command. A null or empty name
// raises "Korrin:InvalidFeatureName".
void svRegisterFeature(const char* name, int value, void* data, knsvHostFunction command);
// Null when no feature has the name. The entry stays valid for the life of the process.
const svFeatureEntry* svFindFeatureEntry(const char* name);
// False for a name that is not registered.
bool svIsFeatureEnabled(const char* name);
