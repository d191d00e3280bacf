/*
 * Holds a program-wide table of named features, each with a value, a data pointer and an optional
 * command. Registering a feature also updates the table of host functions, so that its command can
 * be called by the feature's name.
 */
#include <korrin/env/sv_features.h>

#include "diagnostics/kn_raise.h"

#include <map>

namespace {
// A map keeps every entry where it is, so found entries stay valid.
std::map<std::string, svFeatureEntry>& features()
{
    static std::map<std::string, svFeatureEntry> entries;
    return entries;
}
}  // namespace

void svRegisterFeature(const char* name, int value, void* data, knsvHostFunction command)
{
    if (!name || !*name)
        knRaise("Korrin:InvalidFeatureName", "A feature needs a name.");
    // Without a command the host function of this name is removed, so one from an earlier
    // registration does not live on. The command is copied here, as it is still needed for the
    // entry below.
    if (command)
        knsvInstallFunction(name, command);
    else
        knsvRemoveFunction(name);
    // Assigning to an existing entry keeps its address, so a pointer from svFindFeatureEntry shows
    // the new value after a second registration.
    features()[name] = {name, value, data, std::move(command)};
}

const svFeatureEntry* svFindFeatureEntry(const char* name)
{
    if (!name)
        return nullptr;
    const auto found = features().find(name);
    return found == features().end() ? nullptr : &found->second;
}

bool svIsFeatureEnabled(const char* name)
{
    const svFeatureEntry* entry = svFindFeatureEntry(name);
    // An unknown or null name counts as a disabled feature.
    return entry && entry->value != 0;
}
