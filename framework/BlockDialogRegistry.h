// The dialogs of the block types, by type name, for the whole process: every block finds its
// type's dialog here. The first dialog registered under a name stays; the registry keeps its
// dialogs until the process ends.
#pragma once

#include <string>

class HXBlockDialog;

// False, and nothing registered, when the name has a dialog already.
bool RegisterBlockDialog(const std::string& typeName, HXBlockDialog* dialog);
// Null when none is registered.
HXBlockDialog* FindBlockDialog(const std::string& typeName);
