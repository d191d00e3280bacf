/*
 * Keeps a map from model name to engine, which the functions below reach through Engines().
 */
#include "codegen/RTEngineRegistry.h"

#include "codegen/HXRTEngine.h"

#include <map>

namespace {
std::map<std::string, std::unique_ptr<HXRTEngine>>& Engines()
{
    static std::map<std::string, std::unique_ptr<HXRTEngine>> engines;
    return engines;
}
}  // namespace

HXRTEngine& GetRTEngine(const std::string& modelName)
{
    // operator[] adds a null entry for a new name, which the test below then fills.
    std::unique_ptr<HXRTEngine>& engine = Engines()[modelName];
    if (engine == nullptr)
        engine = std::make_unique<HXRTEngine>();
    return *engine;
}

void RegisterRTEngine(const std::string& modelName, std::unique_ptr<HXRTEngine> engine)
{
    Engines().emplace(modelName, std::move(engine));
}

void ReleaseRTEngine(const std::string& modelName) { Engines().erase(modelName); }
