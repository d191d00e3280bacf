// Reading a model file (JSON) into a model description; the format is in MODEL_FORMAT.md.
#pragma once

#include "ModelDescription.h"

#include <string>

namespace hxrun {

// Raises ModelFileError for a text that is not JSON, a part of the wrong kind, an unknown
// key, a block named twice, or a line or logged signal naming a block the file lacks.
// defaultName names the model when the file does not.
ModelDescription ParseModelFile(const std::string& text, const std::string& defaultName);

}  // namespace hxrun
