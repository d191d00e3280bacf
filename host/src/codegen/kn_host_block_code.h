// The C code of the host's own time-based blocks: each computes exactly what its execution
// object computes, with the same operations in the same order, so that a generated program's
// numbers equal the simulation's bit for bit.
#pragma once

#include <vector>

class knGNXBlock;

void knEmitConstantCode(knGNXBlock& code, const std::vector<double>& value);
void knEmitStepCode(knGNXBlock& code, double time, double before, double after);
void knEmitPulseCode(knGNXBlock& code, double amplitude, double period, double widthPercent, double phaseDelay);
void knEmitGainCode(knGNXBlock& code, const std::vector<double>& gain);
void knEmitUnitDelayCode(knGNXBlock& code, const std::vector<double>& initialCondition);
// Each row goes to standard output under the logger's number in the generation.
void knEmitLoggerCode(knGNXBlock& code);
// Output 0 calls the function-call subsystems connected to it: their output, then their update.
void knEmitFcnCallGeneratorCode(knGNXBlock& code);
void knEmitFcnCallSubsystemCode(knGNXBlock& code);
