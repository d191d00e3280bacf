/*
 * Turns the blocks of a linked model into functions and variables of one C module. Creating a
 * generation makes a code object for each block and one variable for each distinct signal buffer,
 * so ports that share a buffer in the simulation also share a variable in the program. A code
 * object runs its block's GNXCG slot at most once and collects what it emits in one function per
 * hook, made when first asked for. The current generation is a file-wide pointer that each
 * generation saves and puts back, so nested ones must end in reverse order.
 */
#include "codegen/kn_gnx_block.h"

#include <korrin/block/kr_block.h>
#include <korrin/sim/kr_exec_block.h>

#include "diagnostics/kn_raise.h"

#include <algorithm>

namespace {
knCodeGeneration* running = nullptr;

// The doubles a port's buffer holds for it: complex signals take two per element.
int elementsOf(const KRCompPortData& port) { return std::max(port.width, 1) * (port.complexity == 1 ? 2 : 1); }

const char* hookName(int hook)
{
    switch (hook) {
    case knGNXBlock::Start: return "Start";
    case knGNXBlock::Initialize: return "Initialize";
    case knGNXBlock::Output: return "Output";
    case knGNXBlock::Update: return "Update";
    case knGNXBlock::Terminate: return "Terminate";
    default: return "Hook";
    }
}
}  // namespace

// ---------------------------------------------------------------------------------------------

knGNXBlock::knGNXBlock(knCodeGeneration& generation, KRBlock& block)
    : generation_(generation), block_(block), prefix_(generation.module().identifier("blk_" + block.getGrName()))
{
}

kncg::Module& knGNXBlock::module() const { return generation_.module(); }

int knGNXBlock::task() const
{
    // The simulation numbers its tasks by the model's sample-time table.
    return block_.getCompNumSampleTimes() > 0 ? block_.getCompSampleTimeIdx(0) : -1;
}

// The state changes before the slot is called: a block that reaches itself through its own calls
// then returns at the check instead of recursing without end.
void knGNXBlock::construct()
{
    if (state_ != State::New)
        return;
    state_ = State::Running;
    block_.GNXCG(this);
    state_ = State::Done;
}

// The function is defined as soon as a hook is asked for, so one with an empty body can exist;
// function() sorts those out.
kncg::Body& knGNXBlock::code(int hook)
{
    auto found = functions_.find(hook);
    if (found == functions_.end())
        found = functions_.emplace(hook, module().defineFunction(prefix_ + "_" + hookName(hook), false)).first;
    return module().body(found->second);
}

// Constructs the block first if needed, so a caller may come before the callee in the block order.
int knGNXBlock::function(int hook)
{
    construct();
    const auto found = functions_.find(hook);
    // An empty body counts as no code only once construction is over. While the block is still
    // running, statements may yet follow, so the symbol is given out anyway.
    if (found != functions_.end() && (state_ == State::Running || !module().body(found->second).empty()))
        return found->second;
    // A block reached again during its own construction gets a function made now, to be filled
    // later; returning -1 here would drop the call.
    if (state_ == State::Running) {
        code(hook);
        return functions_.at(hook);
    }
    return -1;
}

int knGNXBlock::signal(bool isInput, int port) const
{
    const KRExecBlock* exec = block_.getSimBlockForBlock();
    const int ports = isInput ? block_.getCompNumInputPorts() : block_.getCompNumOutputPorts();
    const void* buffer = exec && port >= 0 && port < ports
                             ? (isInput ? exec->getInputSignalPtr(port) : exec->getOutputSignalPtr(port))
                             : nullptr;
    // A port number out of range, a block without an execution object and a port with a null
    // buffer all end here.
    if (!buffer)
        throw kncg::Error("The block '" + block_.getFullPath() + "' has no " + (isInput ? "input " : "output ") +
                          std::to_string(port) + " with a signal.");
    return generation_.signalOf(buffer);
}

kncg::Expr knGNXBlock::input(int port, int element) const { return module().element(signal(true, port), element); }
kncg::Expr knGNXBlock::output(int port, int element) const { return module().element(signal(false, port), element); }
int knGNXBlock::inputElements(int port) const { return elementsOf(block_.getCompInputPort(port)); }

kncg::Expr knGNXBlock::dWork(int index)
{
    if (index < 0 || index >= block_.getCompNumDWork())
        throw kncg::Error("The block '" + block_.getFullPath() + "' has no work vector " + std::to_string(index) + ".");
    // The variable is made on first use and kept by index, so that all hooks of the block work on
    // the same storage.
    auto found = dWorks_.find(index);
    if (found == dWorks_.end()) {
        const KRCompDWork& dwork = block_.getCompDWork(index);
        kncg::TypePtr type = kncg::Type::builtin(dwork.dataType);
        if (!type)
            throw kncg::Error("The work vector " + std::to_string(index) + " of '" + block_.getFullPath() +
                              "' has the data type " + std::to_string(dwork.dataType) + ", which C code cannot hold.");
        const std::string& name = dwork.gnxIdentifier.empty() ? dwork.name : dwork.gnxIdentifier;
        // A width of 0 still gives one element, as a C array cannot be empty.
        found =
            dWorks_.emplace(index, module().addVariable(prefix_ + "_" + name, type, std::max(dwork.width, 1))).first;
    }
    return module().element(found->second, 0);
}

int knGNXBlock::addState(const std::string& name, int count)
{
    return module().addVariable(prefix_ + "_" + name, kncg::Type::builtin(0), count);
}

// ---------------------------------------------------------------------------------------------

knCodeGeneration::knCodeGeneration(const std::vector<KRBlock*>& blocks) : previous_(running)
{
    // The map is sorted by address, which can differ between runs; the vector keeps the order of
    // the ports, and so the order in which variables are added.
    std::vector<std::pair<const void*, int>> buffers;  // in the order first met
    std::map<const void*, int> sizes;
    const auto note = [&](const void* buffer, int elements) {
        if (!buffer)
            return;
        if (!sizes.count(buffer))
            buffers.emplace_back(buffer, 0);
        // The largest claim wins: a complex output of width 3 and a real input of width 2 on one
        // buffer give max(6, 2) = 6 doubles.
        sizes[buffer] = std::max(sizes[buffer], elements);
    };
    for (KRBlock* block : blocks) {
        codes_.emplace(block, std::make_unique<knGNXBlock>(*this, *block));
        const KRExecBlock* exec = block->getSimBlockForBlock();
        if (!exec)
            continue;
        for (int i = 0; i < block->getCompNumInputPorts(); ++i)
            note(exec->getInputSignalPtr(i), elementsOf(block->getCompInputPort(i)));
        for (int o = 0; o < block->getCompNumOutputPorts(); ++o)
            note(exec->getOutputSignalPtr(o), elementsOf(block->getCompOutputPort(o)));
    }
    for (const auto& [buffer, unused] : buffers)
        signals_[buffer] = module_.addVariable("sig", kncg::Type::builtin(0), sizes[buffer]);
    // Set last, because the destructor that restores the pointer does not run if this constructor
    // throws.
    running = this;
}

knCodeGeneration::~knCodeGeneration() { running = previous_; }

knCodeGeneration* knCodeGeneration::current() { return running; }

knGNXBlock* knCodeGeneration::codeOf(const KRBlock* block) const
{
    const auto found = codes_.find(block);
    return found == codes_.end() ? nullptr : found->second.get();
}

int knCodeGeneration::signalOf(const void* buffer) const
{
    const auto found = signals_.find(buffer);
    if (found == signals_.end())
        throw kncg::Error("A port's signal is not one of the model's.");
    return found->second;
}

kncg::Body& knCodeGeneration::currentBody() const
{
    if (bodies_.empty())
        throw kncg::Error("No block code is being constructed now.");
    return *bodies_.back();
}

CGFn_IRFunction* knCodeGeneration::irFunction(int function)
{
    // Map nodes do not move, so the pointer stays valid as more functions are added, and asking
    // twice gives the same object.
    return &irFunctions_.emplace(function, CGFn_IRFunction{function}).first->second;
}

int knCodeGeneration::addLogger(const KRBlock& logger)
{
    loggers_.push_back(&logger);
    return static_cast<int>(loggers_.size()) - 1;
}

void knCodeGeneration::useRunTime(bool withSubgraphSetup)
{
    if (!usesRunTime_)
        module_.useHeader("hx_xrun_api.h");
    usesRunTime_ = true;
    // Once set, the flag stays set, whatever later calls pass.
    usesSubgraphSetup_ = usesSubgraphSetup_ || withSubgraphSetup;
}
