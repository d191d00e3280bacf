// Dialog controllers: code outside a block that keeps the parameters of its dialog in step
// when one of them changes (one text derived from others, say). A block names its controller
// (getDialogController, slot 58); whoever brings the controller installs it here under that
// name, and the host calls it after every parameter set on a placed block.
#pragma once

#include <functional>
#include <string>

class KRBlock;

// index: the dialog parameter just set. Raises to refuse; the text stays set.
using KRDialogController = std::function<void(KRBlock& block, int index)>;

// Installing a name again replaces the controller.
void knInstallDialogController(const std::string& name, KRDialogController controller);
void knRemoveDialogController(const std::string& name);
// The block's controller after parameter index was set; nothing when the block names none or
// a name nobody installed.
void knRunDialogController(KRBlock& block, int index);
