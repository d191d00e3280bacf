// Generating a model's C program instead of simulating it (hx_run --generate DIR).
#pragma once

#include <ostream>
#include <string>

class KRModel;

namespace hxrun {

// Compiles and links the model and writes its program into the folder; names the files on
// out, a failure (with the block paths it names) on err. Returns the exit status.
int GenerateProgram(KRModel& model, const std::string& folder, std::ostream& out, std::ostream& err);

}  // namespace hxrun
