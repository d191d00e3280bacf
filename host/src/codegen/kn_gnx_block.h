// One model's code generation and the code objects of its blocks. A code object holds a
// block's functions, one per hook that emitted code, and reaches the block's signals, work
// vectors and time as C expressions. A block's code is constructed once, when the generation
// gets to it or when another block first asks for its functions, so that callers always find
// the functions of blocks they call.
#pragma once

#include "codegen/cg_module.h"

#include <korrin/codegen/cg_fn.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class KRBlock;
class knCodeGeneration;

struct CGFn_IRFunction_tag {
    int function;  // symbol of the generation's module
};

class knGNXBlock {
public:
    enum Hook { Start = 1, Initialize = 2, Output = 3, Update = 4, Terminate = 12 };
    static constexpr int kHooks[] = {Start, Initialize, Output, Update, Terminate};

    knGNXBlock(knCodeGeneration& generation, KRBlock& block);

    KRBlock& block() const { return block_; }
    knCodeGeneration& generation() const { return generation_; }
    kncg::Module& module() const;
    // The task of the block's first sample time; -1 when it has none in the table (triggered).
    int task() const;

    // Runs the block's code slot unless it ran or is running (a block reached again through
    // its own calls gets its functions as they are).
    void construct();
    // The body of a hook's function, made on first use.
    kncg::Body& code(int hook);
    // The hook's function, -1 when the constructed block emitted nothing for it.
    int function(int hook);

    // Element e of the signal at a port, and how many elements an input's signal has.
    kncg::Expr input(int port, int element) const;
    kncg::Expr output(int port, int element) const;
    int inputElements(int port) const;
    kncg::Expr dWork(int index);
    // A static array of doubles of the block's own, zero at the start.
    int addState(const std::string& name, int count);
    std::string prefix() const { return prefix_; }  // for names the block's code makes

private:
    enum class State { New, Running, Done };
    int signal(bool isInput, int port) const;

    knCodeGeneration& generation_;
    KRBlock& block_;
    std::string prefix_;
    State state_ = State::New;
    std::map<int, int> functions_;  // hook -> function symbol
    std::map<int, int> dWorks_;     // index -> variable symbol
};

// The generation of one linked model. Blocks are given in the order their code runs; the
// signals are every distinct buffer their ports use.
class knCodeGeneration {
public:
    explicit knCodeGeneration(const std::vector<KRBlock*>& blocks);
    knCodeGeneration(const knCodeGeneration&) = delete;
    knCodeGeneration& operator=(const knCodeGeneration&) = delete;
    ~knCodeGeneration();

    // The generation running now, for the code generator's C interface; null when none runs.
    static knCodeGeneration* current();

    kncg::Module& module() { return module_; }
    knGNXBlock* codeOf(const KRBlock* block) const;  // null for a block not generated
    int signalOf(const void* buffer) const;          // variable symbol; raises for an unknown one

    // Where C-interface emission goes: the innermost function being written.
    kncg::Body& currentBody() const;
    void pushBody(kncg::Body& body) { bodies_.push_back(&body); }
    void popBody() { bodies_.pop_back(); }

    // The loggers whose rows the program prints, numbered from 0 as their code is made.
    int addLogger(const KRBlock& logger);
    const std::vector<const KRBlock*>& loggers() const { return loggers_; }

    // Table files set up through "halvexCgSetup", and whether the program uses the run-time's
    // target functions.
    std::vector<std::string>& tableFiles() { return tableFiles_; }
    void useRunTime(bool withSubgraphSetup);
    bool usesRunTime() const { return usesRunTime_; }
    bool usesSubgraphSetup() const { return usesSubgraphSetup_; }
    // The attribute word of a function as the C interface hands it out; lives as long as the
    // generation.
    CGFn_IRFunction* irFunction(int function);

private:
    kncg::Module module_;
    std::map<const KRBlock*, std::unique_ptr<knGNXBlock>> codes_;
    std::map<const void*, int> signals_;
    std::vector<kncg::Body*> bodies_;
    std::map<int, CGFn_IRFunction> irFunctions_;  // by function symbol
    std::vector<std::string> tableFiles_;
    std::vector<const KRBlock*> loggers_;
    bool usesRunTime_ = false;        // the run-time's target functions
    bool usesSubgraphSetup_ = false;  // "hxRuntimeSetupCode", which needs the tables
    knCodeGeneration* previous_;
};
