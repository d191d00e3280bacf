/*
 * Turns a built model into C source on disk and reports the result as text and an exit status, so
 * that callers need no handling of their own for the host's diagnostic exceptions.
 */
#include "ModelGenerate.h"

#include "RunnerApp.h"

#include <korrin/codegen/kn_model_codegen.h>

namespace hxrun {

int GenerateProgram(KRModel& model, const std::string& folder, std::ostream& out, std::ostream& err)
{
    try {
        const knGeneratedProgram program = knGenerateModelCode(model, folder);
        for (const std::string& file : program.files)
            out << "Generated " << file << "\n";
        return kExitOk;
    } catch (const knsvDiagnosticException& e) {
        // One diagnostic can carry several items; each gets a line of its own.
        for (const knsvDiagnosticItem& item : e.diagnostic().items) {
            err << "Code generation failed: " << item.identifier << ": " << item.message;
            const std::string paths = model.blockPaths(item);
            if (!paths.empty())
                err << " (" << paths << ")";
            err << "\n";
        }
        return kExitRunFailed;
    }
}

}  // namespace hxrun
