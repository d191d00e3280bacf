// The reference of the block types a run can use: their names and, per type, the dialog
// parameters and the ports as the model file numbers them. Everything is read from the
// registered prototypes and their dialogs, so a new block type appears without a word here.
#pragma once

#include <korrin/model/kr_block_library.h>

#include <ostream>
#include <string>

namespace hxrun {

// Every type name with its display name, sorted by type name.
void ListBlockTypes(std::ostream& out, const KRPrototypeTable& types);

// The type's dialog parameters in order (name, prompt, kind, default text, a popup's options,
// tunable or not) and its ports: signal or function call inputs and outputs, entity ports,
// each with its label and when it is shown. Raises ModelFileError for an unknown type.
void DescribeBlockType(std::ostream& out, const KRPrototypeTable& types, const std::string& typeName);

}  // namespace hxrun
