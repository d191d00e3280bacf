/*
 * Emits the C statements of the host's own blocks, from sources and gains to loggers and function
 * calls. Each emitter builds its right-hand sides as text, together with the symbols they use, and
 * adds them to the function of the hook they belong to. Blocks with memory read their state in
 * Output and change it in Update, so an output is computed from the state the previous update
 * left. Function-call blocks are not stepped by this code but called from the Output function of
 * their generator.
 */
#include "codegen/kn_host_block_code.h"

#include "codegen/kn_gnx_block.h"

#include <korrin/block/kr_block.h>

#include "diagnostics/kn_raise.h"

using kncg::doubleLiteral;

namespace {
// Element i of a parameter given as a scalar or one value per element, as the simulation takes it.
double elementOf(const std::vector<double>& values, int i) { return values.size() == 1 ? values[0] : values[i]; }

// The statement records the symbols of both sides: those of the value come in through uses, those
// of the target are added here.
void line(knGNXBlock& code, int hook, const kncg::Expr& target, const std::string& value,
          std::vector<int> uses = {})
{
    uses.insert(uses.end(), target.uses.begin(), target.uses.end());
    code.code(hook).statement(target.text + " = " + value + ";", uses);
}

// A source's output elements from the time.
template <class Compute>
void emitSource(knGNXBlock& code, Compute compute)
{
    for (int i = 0; i < code.block().getCompOutputPortWidth(0); ++i)
        line(code, knGNXBlock::Output, code.output(0, i), compute(i));
}

// Both of the callee's hooks are called from the caller's Output function. Asking for the function
// constructs the callee if that has not happened yet, and a hook without code is left out.
void callHook(knGNXBlock& caller, knGNXBlock& callee, int hook)
{
    const int function = callee.function(hook);
    if (function >= 0)
        caller.module().call(caller.code(knGNXBlock::Output), function, {});
}
}  // namespace

void knEmitConstantCode(knGNXBlock& code, const std::vector<double>& value)
{
    // Takes one value per output element; a scalar is not spread here as elementOf does.
    emitSource(code, [&](int i) { return doubleLiteral(value[static_cast<std::size_t>(i)]); });
}

void knEmitStepCode(knGNXBlock& code, double time, double before, double after)
{
    emitSource(code, [&](int) {
        // The new value holds from the step time itself: with time 1, before 0 and after 5, the
        // output is 0 at 0.5 and 5 at 1.
        return "krRtm.time >= " + doubleLiteral(time) + " ? " + doubleLiteral(after) + " : " + doubleLiteral(before);
    });
}

void knEmitPulseCode(knGNXBlock& code, double amplitude, double period, double widthPercent, double phaseDelay)
{
    const std::string since = code.module().identifier(code.prefix() + "_since");
    const std::string phase = code.module().identifier(code.prefix() + "_phase");
    kncg::Body& body = code.code(knGNXBlock::Output);
    body.addLocal("double " + since + " = 0;", since);
    body.addLocal("double " + phase + " = 0;", phase);
    body.statement(since + " = krRtm.time - " + doubleLiteral(phaseDelay) + ";", {});
    // Brings the time since the delay into the range from 0 up to the period. With period 2 and
    // delay 1, time 3.25 gives since 2.25 and phase 2.25 - 1 * 2 = 0.25.
    body.statement(phase + " = " + since + " - floor(" + since + " / " + doubleLiteral(period) + ") * " +
                       doubleLiteral(period) + ";",
                   {});
    emitSource(code, [&](int) {
        // The output is 0 before the delay is over. With period 2 and width 25 the pulse is on
        // while the phase is below 0.5, and already off at 0.5.
        return since + " < 0.0 ? 0.0 : " + phase + " < " + doubleLiteral(period) + " * " + doubleLiteral(widthPercent) +
               " / 100.0 ? " + doubleLiteral(amplitude) + " : 0.0";
    });
}

void knEmitGainCode(knGNXBlock& code, const std::vector<double>& gain)
{
    for (int i = 0; i < code.block().getCompOutputPortWidth(0); ++i) {
        const kncg::Expr u = code.input(0, i);
        line(code, knGNXBlock::Output, code.output(0, i), doubleLiteral(elementOf(gain, i)) + " * " + u.text, u.uses);
    }
}

void knEmitUnitDelayCode(knGNXBlock& code, const std::vector<double>& initialCondition)
{
    const int width = code.block().getCompOutputPortWidth(0);
    const int state = code.addState("state", width);
    for (int i = 0; i < width; ++i) {
        const kncg::Expr x = code.module().element(state, i);
        const kncg::Expr u = code.input(0, i);
        // Output shows the state before Update overwrites it, so the first step gives the initial
        // condition and each later one the input of the step before.
        line(code, knGNXBlock::Start, x, doubleLiteral(elementOf(initialCondition, i)));
        line(code, knGNXBlock::Output, code.output(0, i), x.text, x.uses);
        line(code, knGNXBlock::Update, x, u.text, u.uses);
    }
}

void knEmitLoggerCode(knGNXBlock& code)
{
    const kncg::Expr u = code.input(0, 0);
    const int number = code.generation().addLogger(code.block());
    // The row is passed as the address of element 0 and a count of doubles, so a complex input of
    // width 2 logs 4 values.
    code.code(knGNXBlock::Output)
        .statement("krLogRow(" + std::to_string(number) + ", &" + u.text + ", " +
                       std::to_string(code.inputElements(0)) + ");",
                   u.uses);
}

void knEmitFcnCallGeneratorCode(knGNXBlock& code)
{
    KRBlock& block = code.block();
    // Defines the generator's own function before the loop can construct callees and define
    // theirs.
    code.code(knGNXBlock::Output);
    for (const knBoundedPort& destination : block.getBoundedDstsOfOutputPort(0)) {
        knGNXBlock* callee = code.generation().codeOf(destination.block);
        if (!callee || dynamic_cast<const DomainBlockBase*>(destination.block)) {
            const knBlockHandle handles[] = {block.getHandle(), destination.block->getHandle()};
            knsvThrowIExceptionFromDiagnostic(
                knsvCreateDiagnosticFromIdAndMsg(
                    handles, 2, "Korrin:CodeGenUnsupportedBlock",
                    ("The function call from '" + block.getFullPath() + "' to '" + destination.block->getFullPath() +
                     "' has no generated code: only host function-call subsystems can be called.")
                        .c_str()),
                nullptr);
        }
        // Each destination finishes its output and update before the next one is called, so a
        // later callee sees the completed work of an earlier one.
        callHook(code, *callee, knGNXBlock::Output);
        callHook(code, *callee, knGNXBlock::Update);
    }
}

void knEmitFcnCallSubsystemCode(knGNXBlock& code)
{
    const int calls = code.addState("calls", 1);
    const kncg::Expr count = code.module().element(calls, 0);
    for (int i = 0; i < code.block().getCompOutputPortWidth(0); ++i) {
        const kncg::Expr u = code.input(0, i);
        line(code, knGNXBlock::Output, code.output(0, i), u.text, u.uses);
    }
    // The count is raised in Update only, so Output adds the current call itself: the first call
    // puts out 0 + 1 = 1, then stores 1, and the second puts out 2.
    line(code, knGNXBlock::Output, code.output(1, 0), count.text + " + 1.0", count.uses);
    line(code, knGNXBlock::Update, count, count.text + " + 1.0", count.uses);
}
