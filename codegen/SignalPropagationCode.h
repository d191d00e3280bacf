// The code that hands a new value of a discrete-event signal output on in a generated program:
// every reactive discrete-event input it feeds is announced to the run-time
// ("hxReactivePortOutputCode"), and every host block a subgraph runs downstream has its output
// function called, then the same for that block's outputs. The walk passes each host block
// once (a loop of host blocks ends) and stops at an input without direct feedthrough, whose
// block's output does not change with it.
#pragma once

#include "codegen/GNXCodeGen.h"

#include <cstdint>
#include <set>

class DesSignalOutport;
class HXExecBlock;

class SignalPropagationCode {
public:
    // calledFunctionBits: marks set on the attribute word of each host output function called.
    SignalPropagationCode(const GNX::Block& block, std::uint32_t calledFunctionBits);

    // Raises for a host block without an output function in its task: a program that skipped
    // it would compute something else.
    void Emit(const DesSignalOutport& port);

private:
    void EmitReactiveUpdate(const HXExecBlock& block, int port);
    void EmitHostBlockOutput(const HXExecBlock& wrapper);

    const GNX::Block& block_;
    std::uint32_t calledFunctionBits_;
    std::set<const HXExecBlock*> visited_;  // host blocks whose outputs were handed on
};
