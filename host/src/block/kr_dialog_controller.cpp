/*
 * Keeps one table, shared by the whole process, from controller names to callables, and runs the
 * one that a block names; a missing name or an unknown one is passed over silently.
 */
#include <korrin/block/kr_dialog_controller.h>

#include <korrin/block/kr_block.h>

#include <map>

namespace {
std::map<std::string, KRDialogController>& registry()
{
    static std::map<std::string, KRDialogController> controllers;
    return controllers;
}
}  // namespace

void knInstallDialogController(const std::string& name, KRDialogController controller)
{
    registry()[name] = std::move(controller);
}

void knRemoveDialogController(const std::string& name) { registry().erase(name); }

void knRunDialogController(KRBlock& block, int index)
{
    const char* name = block.getDialogController();
    if (name == nullptr)
        return;
    const auto found = registry().find(name);
    // An installed entry may be empty, so it is tested before the call.
    if (found != registry().end() && found->second)
        found->second(block, index);
}
