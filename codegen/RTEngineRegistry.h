// The run-time engines of a process, one per model name. The registry owns them: an engine
// lives until it is released or the library is unloaded.
#pragma once

#include <memory>
#include <string>

class HXRTEngine;

// The engine of that name, made and registered on first use.
HXRTEngine& GetRTEngine(const std::string& modelName);
// Takes the engine unless the name has one already (then the engine is deleted).
void RegisterRTEngine(const std::string& modelName, std::unique_ptr<HXRTEngine> engine);
// Deletes the engine of that name, if any; the next GetRTEngine makes a new one.
void ReleaseRTEngine(const std::string& modelName);
