// Running a generated model program (hx_run --generate DIR --run [--compare]): compiling it with
// the system C compiler against the block library, running it, and comparing its logged rows
// with a host simulation of the same model bit for bit.
#pragma once

#include "ModelRun.h"

#include <korrin/codegen/kn_model_codegen.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace hxrun {

// Compiles folder/model.c into folder/model; false with the compiler's messages on err.
bool CompileProgram(const std::string& folder, const std::string& libraryPath, std::ostream& err);

// Runs folder/model; its standard output, or none (with the reason on err) when it failed.
std::optional<knProgramOutput> RunProgram(const std::string& folder, std::ostream& err);

// Compares the rows of a host simulation, as they are logged, with a generated program's.
class RunComparison {
public:
    explicit RunComparison(const knProgramOutput& generated);
    ~RunComparison();

    // The sink that checks one simulated signal's rows; it lives as long as the comparison.
    KRLogSink* observe(const LoggedSignal& signal);
    // "identical", or the first row that differs; true when identical.
    bool report(std::ostream& out) const;

private:
    class SignalCheck;
    const knProgramOutput& generated_;
    std::vector<std::unique_ptr<SignalCheck>> checks_;
};

}  // namespace hxrun
