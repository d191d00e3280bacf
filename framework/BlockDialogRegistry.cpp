/*
 * Keeps one map from type name to dialog, created on first use, so registrations made during
 * static initialization find it ready.
 */
#include "framework/BlockDialogRegistry.h"

#include "framework/HXBlockDialog.h"

#include <map>
#include <memory>

namespace {

// Never destroyed: blocks of every type may still be destroyed after static destruction.
std::map<std::string, std::unique_ptr<HXBlockDialog>>& Registry()
{
    static auto* registry = new std::map<std::string, std::unique_ptr<HXBlockDialog>>;
    return *registry;
}

}  // namespace

bool RegisterBlockDialog(const std::string& typeName, HXBlockDialog* dialog)
{
    auto& registry = Registry();
    if (registry.count(typeName) != 0)
        return false;
    // From here the map owns the dialog; after the duplicate return above, it still belongs to the
    // caller.
    registry.emplace(typeName, dialog);
    return true;
}

HXBlockDialog* FindBlockDialog(const std::string& typeName)
{
    auto& registry = Registry();
    auto found = registry.find(typeName);
    return found == registry.end() ? nullptr : found->second.get();
}
