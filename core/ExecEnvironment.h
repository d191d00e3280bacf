// Which signal-port variant a policy makes: host simulation or the generated executable.
#pragma once

using ExecEnvironment = int;

inline constexpr ExecEnvironment kEnvHostSimulation = 0;
inline constexpr ExecEnvironment kEnvExecutable = 1;
inline constexpr ExecEnvironment kEnvExecutableAlias = 2;  // treated as the executable
