// Which environment an exec context runs its blocks in; it picks the variant of every signal
// port a policy makes.
#pragma once

using ExecEnvironment = int;

inline constexpr ExecEnvironment kEnvHostSimulation = 0;       // peers through the host's lines
inline constexpr ExecEnvironment kEnvGeneratedExecutable = 1;  // on the generated code's records
inline constexpr ExecEnvironment kEnvGeneratedExecutableAlias = 2;  // no context answers it; as 1
