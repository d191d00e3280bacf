/*
 * Builds a model from block prototypes and lines, then compiles, links and runs it. While
 * building, blocks and ports hold all the state; compiling evaluates the parameters, gathers the
 * lines into a knCompileGraph and lets one manager per domain partition it. Linking compiles first
 * if needed, gives every block an execution block and hands the sorted run list to a KRSimulation.
 * Running links first if needed, so callers may start at any stage. Once a graph exists the model
 * refuses edits, and a failed stage is undone so that it can be tried again.
 */
#include <korrin/model/kr_model.h>

#include <korrin/env/kn_host_env_defaults.h>
#include <korrin/block/kr_block.h>
#include <korrin/block/kr_dialog_controller.h>
#include <korrin/model/kr_block_library.h>
#include <korrin/model/kr_domain_info.h>
#include <korrin/model/kr_domain_mgr.h>
#include <korrin/model/kr_domain_subgraph.h>
#include <korrin/sim/kr_exec_block.h>
#include <korrin/sim/kr_fcn_call_exec_block.h>
#include <korrin/sim/kr_simulation.h>

#include "model/kn_compile_graph.h"
#include "diagnostics/kn_raise.h"
#include "timebased/kr_host_blocks.h"

#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace {
// Null blocks are skipped, so callers name one or two culprits. The handles let blockPaths turn
// the diagnostic back into block paths.
[[noreturn]] void raiseAt(const KRBlock* a, const KRBlock* b, const char* identifier, const std::string& message)
{
    std::vector<knBlockHandle> handles;
    for (const KRBlock* block : {a, b})
        if (block)
            handles.push_back(block->getHandle());
    knsvThrowIExceptionFromDiagnostic(
        knsvCreateDiagnosticFromIdAndMsg(handles.data(), static_cast<int>(handles.size()), identifier, message),
        nullptr);
}

// Ports are numbered from 1 in messages, as a user counts them.
std::string portText(const char* side, int port, const KRBlock& block)
{
    return std::string(side) + " port " + std::to_string(port + 1) + " of '" + block.getFullPath() + "'";
}

void warnAt(const KRBlock& block, const char* identifier, const std::string& message)
{
    const knBlockHandle handle = block.getHandle();
    knsvReportAsWarning(knsvCreateDiagnosticFromIdAndMsg(&handle, 1, identifier, message));
}

// A shown port without a line is legal but rarely meant: an unconnected input reads 0, and
// what a block sends out of an unconnected port is lost.
void warnOfUnconnectedPorts(const KRBlock& block)
{
    // Hidden ports are skipped, since no line is expected there.
    for (int i = 0; i < block.getNumLogicalInpPorts(); ++i)
        if (block.isLogicalInpPortShown(i) && block.getLogicalInputPort(i)->connected.empty())
            warnAt(block, "Korrin:UnconnectedInputPort",
                   "The " + portText("input", i, block) + " is not connected; it reads 0.");
    for (int o = 0; o < block.getNumLogicalOutPorts(); ++o)
        if (block.isLogicalOutPortShown(o) && block.getLogicalOutputPort(o)->connected.empty())
            warnAt(block, "Korrin:UnconnectedOutputPort", "The " + portText("output", o, block) + " is not connected.");
    // Connection ports have no shown or hidden test here; each one without a line is reported.
    for (int l = 0; l < block.getGrNumLeftConnectionPorts(); ++l)
        if (block.getGrLeftConnectionPort(l)->connected.empty())
            warnAt(block, "Korrin:UnconnectedConnectionPort",
                   "The " + portText("left connection", l, block) + " is not connected.");
    for (int r = 0; r < block.getGrNumRightConnectionPorts(); ++r)
        if (block.getGrRightConnectionPort(r)->connected.empty())
            warnAt(block, "Korrin:UnconnectedConnectionPort",
                   "The " + portText("right connection", r, block) + " is not connected; what leaves it is lost.");
}

// "The block 'm/B' has no parameter 'X'", with the names it has, so that a misspelt one is
// easy to mend.
[[noreturn]] void raiseUnknownParameter(const KRBlock& block, const std::string& paramName)
{
    std::string names;
    for (int i = 0; i < block.getGrNumDialogParams(); ++i)
        names += (names.empty() ? "" : ", ") + block.getGrPrmDesc(i)->getName();
    raiseAt(&block, nullptr, "Korrin:UnknownParameter",
            "The block '" + block.getFullPath() + "' has no parameter '" + paramName + "' (" +
                (names.empty() ? std::string("it has none") : "its parameters: " + names) + ").");
}

// The port signal type of a function-call control port.
constexpr int knFcnCallControlPortType = 2;

// What a dialog's Apply does: evaluate, check and apply, so that the ports follow the values
// and lines can be drawn to them. A dialog would show a refusal while the user edits on; here
// the block keeps its last good values and compiling raises the same error.
void applyDialog(KRBlock& b)
{
    try {
        // A refusal in the first two steps skips the third, which is what keeps the stored values
        // unchanged. Exceptions other than diagnostics still reach the caller.
        b.EvalDlgPrms(0);
        b.CheckPrmsAndCreateDlgPrmCache(0);
        b.UpdateStoredPrmValues();
    } catch (const knsvDiagnosticException&) {
    }
}

// Counts up from 1 across all models of the process, so no two models share a handle.
double nextModelHandle()
{
    static double handle = 0.0;
    return handle += 1.0;
}
}  // namespace

// Holds the model's state and the stages that work on it. Three states matter: no graph
// (editable), compiled_ (graph complete) and linked_ (simulation ready). The flags are set as the
// last act of their stage.
class KRModel::Impl {
public:
    Impl(const KRPrototypeTable& prototypes, std::string name)
        : prototypes_(prototypes), name_(std::move(name)), handle_(nextModelHandle())
    {
    }
    // Explicit, because the managers need their Shutdown call and the blocks must drop their
    // execution blocks before the members are destroyed.
    ~Impl() { tearDown(); }

    // Held by reference, so the prototype table has to outlive the model.
    const KRPrototypeTable& prototypes_;
    std::string name_;
    // Identifies this model in the entry given to each compile manager.
    double handle_;
    double startTime_ = 0.0;
    double stopTime_ = 10.0;
    std::vector<std::unique_ptr<KRBlock>> blocks_;  // in the order added
    // Points into blocks_; the pointers stay good because the vector holds the blocks through
    // unique_ptr.
    std::map<std::string, KRBlock*> byName_;

    // Compiled and linked data; torn down in the reverse order.
    std::unique_ptr<knCompileGraph> graph_;
    // One for each domain the blocks use, in the order of the domain names.
    std::vector<std::unique_ptr<DACompDomainMgr>> compMgrs_;
    // Made one for one from compMgrs_, each keeping hold of its counterpart.
    std::vector<std::unique_ptr<DAExecDomainMgr>> execMgrs_;
    // Covers the blocks added by compiling as well as the model's own.
    std::map<const KRBlock*, std::unique_ptr<KRExecBlock>> execs_;
    std::unique_ptr<KRSimulation> simulation_;
    bool compiled_ = false;
    bool linked_ = false;
    // Remembered here because the flag may be set before there is a simulation to pass it to.
    const volatile std::sig_atomic_t* interrupt_ = nullptr;  // not owned

    void checkBuilding() const
    {
        // Tests the graph and not compiled_, so edits are refused during compilation too. A failed
        // compilation drops the graph and the model can be edited again.
        if (graph_)
            knRaise("Korrin:ModelCompiled", "The model '" + name_ + "' is compiled; it cannot change.");
    }

    KRBlock& block(const std::string& name) const
    {
        const auto found = byName_.find(name);
        if (found == byName_.end())
            knRaise("Korrin:UnknownBlock", "The model '" + name_ + "' has no block '" + name + "'.");
        return *found->second;
    }

    std::vector<KRBlock*> blocks() const
    {
        std::vector<KRBlock*> all;
        for (const auto& b : blocks_)
            all.push_back(b.get());
        return all;
    }

    // Lines as the ports keep them: signal lines from each output, entity lines from each
    // right connection port.
    void collectLines(std::vector<knLine>& signal, std::vector<knLine>& entity) const
    {
        // Both ends of a line list each other, so walking only the source side records each line
        // once.
        for (const auto& b : blocks_) {
            for (int o = 0; o < b->getNumLogicalOutPorts(); ++o) {
                knPort_tag* src = b->getLogicalOutputPort(o);
                for (knPort_tag* dst : src->connected)
                    signal.push_back({src, dst});
            }
            for (int r = 0; r < b->getGrNumRightConnectionPorts(); ++r) {
                knPort_tag* src = b->getGrRightConnectionPort(r);
                for (knPort_tag* dst : src->connected)
                    entity.push_back({src, dst});
            }
        }
    }

    KRBlock& logger(const std::string& name) const;  // raises "Korrin:UnknownBlock"
    void compile();
    void link();
    void tearDown();
    KRSimulation& simulation()
    {
        // Links on demand; after a success this returns at once and the same simulation is used.
        link();
        return *simulation_;
    }
    // Starts the run, or carries on with a paused one, up to the given time. A run that has ended
    // cannot be started again.
    void run(double pauseTime)
    {
        KRSimulation& sim = simulation();
        if (sim.isTerminated())
            knRaise("Korrin:SimulationTerminated", "The run of '" + name_ + "' has ended.");
        // Set before either branch, since both the first start and a continuation run towards it.
        sim.setPauseTime(pauseTime);
        if (sim.isPaused())
            sim.continueRun();
        else
            sim.run();
    }
};

// Takes down everything built by compiling and linking, users before what they use. It also works
// on a half-built state, because empty lists and null pointers are simply passed over.
void KRModel::Impl::tearDown()
{
    simulation_.reset();  // terminates a paused run
    for (auto& mgr : execMgrs_)
        mgr->Shutdown();
    // These go before the compile managers, whose addresses they received at link.
    execMgrs_.clear();
    // The blocks outlive their execution blocks, so their pointers are cleared first. Added blocks
    // belong to the graph, which therefore must still exist here.
    for (auto& [block, exec] : execs_)
        const_cast<KRBlock*>(block)->setSimBlockForBlock(nullptr);
    execs_.clear();
    compMgrs_.clear();
    // Last, because the compile managers' model entries point at it.
    graph_.reset();
    compiled_ = linked_ = false;
}

// Turns the edited model into a complete graph, or raises and leaves the model as editable as
// before. Calling it again after a success does nothing.
void KRModel::Impl::compile()
{
    if (compiled_)
        return;
    if (graph_)
        tearDown();  // a failed compilation leaves nothing behind
    knInstallDefaultHostFunctions();
    try {
        // Same steps as applyDialog, but here a refused value raises and ends the compilation.
        for (const auto& b : blocks_) {
            b->EvalDlgPrms(0);
            b->CheckPrmsAndCreateDlgPrmCache(0);
            b->UpdateStoredPrmValues();
        }
        // The model's own blocks need their compiled data before partitioning; those that
        // partitioning adds follow further down.
        for (const auto& b : blocks_) {
            b->InitOrCheckPreCompileData();
            b->initCompiledDataFromPreComp();
        }
        for (const auto& b : blocks_)
            warnOfUnconnectedPorts(*b);
        std::vector<knLine> signal, entity;
        collectLines(signal, entity);
        // From here on checkBuilding refuses changes, so the lines just collected cannot go stale.
        graph_ = std::make_unique<knCompileGraph>(prototypes_, name_, blocks(), std::move(signal), std::move(entity));

        // A set visits each domain once and by name, so the order of the managers, and of the
        // blocks they add, does not depend on which domain's block was added first.
        std::set<std::string> domains;
        for (const auto& b : blocks_) {
            const char* domain = b->GetDomainName();
            if (domain && *domain)
                domains.insert(domain);
        }
        for (const std::string& domain : domains) {
            const DACompDomainMgr* prototype = DomainMgrPrototypeRegistry::get().findCompMgr(domain);
            if (!prototype)
                knRaise("Korrin:UnknownDomain", "No block library manages the domain '" + domain + "' of '" + name_ + "'.");
            // A clone does the work, so the registered prototype gathers no state from one model
            // to the next.
            compMgrs_.emplace_back(prototype->clone());
            DACompDomainMgr& mgr = *compMgrs_.back();
            // The entry comes before the other two calls because it is how the manager reaches the
            // graph.
            mgr.addModelEntry({handle_, graph_.get()});
            mgr.InitializeForCompile();
            mgr.PartitionSubgraphs();
        }
        // Numbering goes on after the model's blocks: with five of them, the first added block
        // gets handle 6.
        double number = static_cast<double>(blocks_.size());
        for (KRBlock* added : graph_->addedBlocks()) {
            added->setNumericHandle(number += 1.0);
            added->InitOrCheckPreCompileData();
        }
        // Covers all blocks, the model's a second time, now that partitioning has completed the
        // list.
        for (KRBlock* b : graph_->blocks())
            b->initCompiledDataFromPreComp();

        // The order of these phases is fixed: propagation, for one, works on the nets that
        // buildNets makes.
        graph_->buildNets();
        graph_->propagate();
        graph_->sortRunList();
        graph_->buildSampleTimeTable();
        for (KRBlock* b : graph_->blocks())
            b->DoPostPropagationTasks();
        // Left until the added blocks have their ports and every block has been through
        // propagation.
        for (auto& mgr : compMgrs_)
            mgr->ConnectSubgraphs();
    } catch (...) {
        // Whatever was thrown, the partial graph and managers go, and the same exception is passed
        // on.
        tearDown();
        throw;
    }
    compiled_ = true;
}

// Turns the compiled graph into something that can run. A failure takes back only what linking
// made, so the compiled state survives and the next call starts from there.
void KRModel::Impl::link()
{
    if (linked_)
        return;
    // Outside the try block: if compiling raises, there is no link data to take back.
    compile();
    try {
        for (auto& compMgr : compMgrs_) {
            const DAExecDomainMgr* prototype = DomainMgrPrototypeRegistry::get().findExecMgr(compMgr->GetDomainName());
            if (!prototype)
                knRaise("Korrin:UnknownDomain",
                        "No block library links the domain '" + std::string(compMgr->GetDomainName()) + "'.");
            execMgrs_.emplace_back(prototype->clone());
            // The link manager is handed the compile manager itself, so compMgrs_ must stay
            // untouched while execMgrs_ is in use.
            execMgrs_.back()->InitializeForLink(compMgr.get());
        }
        // Runs over all blocks, not just the run list, because function-call lines and absorbed
        // blocks need execution blocks as well.
        for (KRBlock* b : graph_->blocks()) {
            std::unique_ptr<KRExecBlock> exec(b->CreateExecutionBlock());
            // A block without behaviour of its own gets a plain execution block, so the code below
            // can use every block's pointer without a null check.
            if (!exec)
                exec = std::make_unique<KRExecBlock>();
            exec->setBlock(b);
            // The block borrows the pointer; ownership moves into execs_ on the next line, which
            // does not move the object.
            b->setSimBlockForBlock(exec.get());
            execs_[b] = std::move(exec);
        }
        graph_->layOutBuffers();
        for (const auto& [src, dst] : graph_->fcnCallConnections()) {
            // Both ends must support function calls, and a failed cast gives null. If the source
            // fails, the message says it cannot call, even when the destination fails too;
            // otherwise it says the destination cannot be called.
            auto* from = dynamic_cast<KrFcnCallExecInfo*>(src.block->getSimBlockForBlock());
            auto* to = dynamic_cast<KrFcnCallExecInfo*>(dst.block->getSimBlockForBlock());
            if (!from || !to)
                raiseAt(src.block, dst.block, "Korrin:InvalidFcnCallLine",
                        "The function-call line from the " +
                            portText("output", src.block->getLogicalOutPortIdxFromGrOutPortIdx(src.port), *src.block) +
                            " to the " +
                            portText("input", dst.block->getLogicalInpPortIdxFromGrInpPortIdx(dst.port), *dst.block) +
                            " joins a block that cannot " + (from ? "be called" : "call") + ".");
            // The connection takes graphical port numbers, while the message above converts them
            // to the logical ones a user counts.
            from->connectFcnCallAtOutputPort(src.port, *to, dst.port);
        }
        // Wrapping needs the execution blocks made above and is finished for every manager before
        // any execution graph is built.
        for (auto& execMgr : execMgrs_)
            for (DomainSubgraph* subgraph : execMgr->getCompDomainMgr()->getSubgraphs())
                for (KRBlock* absorbed : subgraph->getAbsorbedBlocks())
                    execMgr->WrapDiscreteBlock(absorbed->getSimBlockForBlock());
        for (auto& execMgr : execMgrs_)
            execMgr->BuildExecGraphs();

        simulation_ = std::make_unique<KRSimulation>(startTime_, stopTime_);
        simulation_->setInterruptFlag(interrupt_);
        // Blocks are added in sorted order, each with the sample times that compiling settled for
        // it.
        for (KRBlock* b : graph_->runList()) {
            std::vector<knSampleTimePtr> ts;
            for (int j = 0; j < b->getCompNumSampleTimes(); ++j)
                ts.push_back(b->getCompSampleTime(j));
            simulation_->addExecBlock(*b->getSimBlockForBlock(), ts);
        }
        // The simulation counts sample times from the blocks it was given, and the graph from its
        // own table. Only the counts are compared, not the rates themselves.
        if (simulation_->getNumSampleTimes() != graph_->sampleTimeTable().size())
            knRaise("Korrin:InternalError", "The run's sample times differ from the compiled ones.");
        // Every model block is passed, logger or not.
        for (const auto& b : blocks_)
            knClearLoggedRows(*b);
    } catch (...) {
        // The simulation goes first because it refers to the execution blocks. The graph and the
        // compile managers are kept, and compiled_ stays true.
        simulation_.reset();
        for (auto& mgr : execMgrs_)
            mgr->Shutdown();
        execMgrs_.clear();
        for (auto& [block, exec] : execs_)
            const_cast<KRBlock*>(block)->setSimBlockForBlock(nullptr);
        execs_.clear();
        throw;
    }
    linked_ = true;
}

// ---------------------------------------------------------------------------------------------

KRModel::KRModel(const KRPrototypeTable& prototypes, std::string name)
    : impl_(std::make_unique<Impl>(prototypes, std::move(name)))
{
}

KRModel::~KRModel() = default;

const std::string& KRModel::name() const { return impl_->name_; }

// Copies the type's prototype into the model and readies the copy for lines. The returned
// reference holds for the life of the model, as no method here removes a block.
KRBlock& KRModel::addBlock(const std::string& typeName, const std::string& blockName)
{
    impl_->checkBuilding();
    // All three refusals share one identifier. A slash is refused because it separates model and
    // block in the path.
    if (blockName.empty() || blockName.find('/') != std::string::npos || impl_->byName_.count(blockName))
        knRaise("Korrin:DuplicateBlockName", "The model '" + impl_->name_ + "' cannot take a block named '" +
                                                 blockName + "': the name is empty, has a '/' or is taken.");
    const KRBlock& prototype = impl_->prototypes_.get(typeName);
    std::unique_ptr<KRBlock> block(prototype.Copy());
    if (!block)
        knRaise("Korrin:BlockCopyFailed", "The block type '" + typeName + "' cannot be copied.");
    block->setGrName(blockName);
    block->setFullPath(impl_->name_ + "/" + blockName);
    // Handles follow the order of adding, from 1: the third block gets 3.
    block->setNumericHandle(static_cast<double>(impl_->blocks_.size() + 1));
    // Taken before the move below empties the unique_ptr; the block itself stays where it is.
    KRBlock& added = *block;
    impl_->byName_[blockName] = &added;
    impl_->blocks_.push_back(std::move(block));
    // Comes last, when the block already has its name, path and handle.
    applyDialog(added);
    return added;
}

// Stores the text even if the block refuses the value; the refusal then shows up at compile. Only
// an unknown block or parameter raises from the lookups here.
void KRModel::setParam(const std::string& blockName, const std::string& paramName, const std::string& text)
{
    impl_->checkBuilding();
    KRBlock& b = impl_->block(blockName);
    const int index = b.getGrPrmIndexByName(paramName);
    if (index < 0)
        raiseUnknownParameter(b, paramName);
    b.setGrPrmValue(index, text);
    // Callback and controller run before the evaluation, so whatever they change in the dialog is
    // evaluated with it.
    b.DialogCallback(index);
    knRunDialogController(b, index);
    applyDialog(b);
}

// Port numbers are logical and count from 0. All checks come before the first change, so a refused
// line leaves both ports untouched.
void KRModel::addSignalLine(const std::string& src, int srcPort, const std::string& dst, int dstPort)
{
    impl_->checkBuilding();
    KRBlock& from = impl_->block(src);
    KRBlock& to = impl_->block(dst);
    // kControlPort asks for the function-call input wherever it sits; its graphical index is
    // converted, because the code below works with logical ones.
    if (dstPort == kControlPort) {
        const int control = to.getGrControlPort(knFcnCallControlPortType);
        dstPort = control < 0 ? kControlPort : to.getLogicalInpPortIdxFromGrInpPortIdx(control);
    }
    // The range is checked before the port is fetched, so null stands for a number out of range.
    knPort_tag* out = srcPort >= 0 && srcPort < from.getNumLogicalOutPorts() ? from.getLogicalOutputPort(srcPort) : nullptr;
    knPort_tag* in = dstPort >= 0 && dstPort < to.getNumLogicalInpPorts() ? to.getLogicalInputPort(dstPort) : nullptr;
    if (!out)
        raiseAt(&from, nullptr, "Korrin:InvalidPort", "There is no " + portText("output", srcPort, from) + ".");
    if (!in)
        raiseAt(&to, nullptr, "Korrin:InvalidPort", "There is no " + portText("input", dstPort, to) + ".");
    // An input takes one source, while an output may feed many inputs.
    if (!in->connected.empty())
        raiseAt(&to, nullptr, "Korrin:InputAlreadyConnected", "The " + portText("input", dstPort, to) + " has a source already.");
    // Each end records the other: compiling reads the lines from the output, and the checks for
    // unconnected or occupied inputs read the input.
    out->connected.push_back(in);
    in->connected.push_back(out);
}

// Joins a right connection port to a left one, with stricter rules than signal lines: the port
// types must fit and both ends must be free.
void KRModel::addEntityLine(const std::string& src, int srcPort, const std::string& dst, int dstPort)
{
    impl_->checkBuilding();
    KRBlock& from = impl_->block(src);
    KRBlock& to = impl_->block(dst);
    knPort_tag* out = srcPort >= 0 && srcPort < from.getGrNumRightConnectionPorts() ? from.getGrRightConnectionPort(srcPort) : nullptr;
    knPort_tag* in = dstPort >= 0 && dstPort < to.getGrNumLeftConnectionPorts() ? to.getGrLeftConnectionPort(dstPort) : nullptr;
    if (!out)
        raiseAt(&from, nullptr, "Korrin:InvalidPort", "There is no " + portText("entity output", srcPort, from) + ".");
    if (!in)
        raiseAt(&to, nullptr, "Korrin:InvalidPort", "There is no " + portText("entity input", dstPort, to) + ".");
    // A port without a type counts as having an empty name, which matches no registered type, so
    // the line is refused as incompatible.
    const std::string outType = knGetPortDomainPortType(out) ? knGetPortDomainPortType(out) : "";
    const std::string inType = knGetPortDomainPortType(in) ? knGetPortDomainPortType(in) : "";
    if (!knArePortTypesCompatible(outType, inType))
        raiseAt(&from, &to, "Korrin:IncompatiblePortTypes",
                "The " + portText("entity output", srcPort, from) + " (type '" + outType + "') cannot be joined to the " +
                    portText("entity input", dstPort, to) + " (type '" + inType + "').");
    // Both ends are tested, so entity lines neither branch nor merge.
    if (!out->connected.empty() || !in->connected.empty())
        raiseAt(&from, &to, "Korrin:EntityLineFanOut",
                "An entity line joins one port to one: the " + portText("entity output", srcPort, from) + " or the " +
                    portText("entity input", dstPort, to) + " has a line already.");
    out->connected.push_back(in);
    in->connected.push_back(out);
}

void KRModel::setTimes(double startTime, double stopTime)
{
    impl_->checkBuilding();
    // Equal times are allowed. The finite check comes first because a NaN would pass the
    // comparison after it.
    if (!std::isfinite(startTime) || !std::isfinite(stopTime) || startTime > stopTime)
        knRaise("Korrin:InvalidSimulationTime", "The start time " + knNumberText(startTime) + " and the stop time " +
                                                    knNumberText(stopTime) + " must be finite, the start not after the stop.");
    impl_->startTime_ = startTime;
    impl_->stopTime_ = stopTime;
}

KRBlock& KRModel::block(const std::string& blockName) const { return impl_->block(blockName); }

// Returns null for an unknown name, where block raises.
KRBlock* KRModel::findBlock(const std::string& blockName) const
{
    const auto found = impl_->byName_.find(blockName);
    return found == impl_->byName_.end() ? nullptr : found->second;
}

std::vector<KRBlock*> KRModel::blocks() const { return impl_->blocks(); }

std::string KRModel::blockPath(knBlockHandle handle) const
{
    if (!handle)
        return "";
    // Model blocks are searched first, as they exist at every stage.
    for (const auto& b : impl_->blocks_)
        if (b->getHandle() == handle)
            return b->getFullPath();
    // Blocks added by compiling can be found only while the graph exists; a handle from a graph
    // since torn down gives an empty path.
    if (impl_->graph_)
        for (const KRBlock* b : impl_->graph_->blocks())
            if (b->getHandle() == handle)
                return b->getFullPath();
    return "";
}

// Joins the paths with commas, as in "m/A, m/B", and leaves out handles that no longer lead to a
// block.
std::string KRModel::blockPaths(const knsvDiagnosticItem& item) const
{
    std::string paths;
    for (knBlockHandle handle : item.blocks) {
        const std::string path = blockPath(handle);
        if (!path.empty())
            paths += (paths.empty() ? "" : ", ") + path;
    }
    return paths;
}

double KRModel::startTime() const { return impl_->startTime_; }
double KRModel::stopTime() const { return impl_->stopTime_; }

void KRModel::compile() { impl_->compile(); }
void KRModel::link() { impl_->link(); }
bool KRModel::isCompiled() const { return impl_->compiled_; }
bool KRModel::isLinked() const { return impl_->linked_; }

const std::vector<knSampleTimePtr>& KRModel::sampleTimeTable() const
{
    // Lets the method return a reference before compiling, when there is no graph to ask.
    static const std::vector<knSampleTimePtr> none;
    return impl_->compiled_ ? impl_->graph_->sampleTimeEntries() : none;
}

std::vector<KRBlock*> KRModel::sortedRunList() const
{
    return impl_->compiled_ ? impl_->graph_->runList() : std::vector<KRBlock*>{};
}

// Infinity lies beyond every stop time, since setTimes accepts only finite ones, so no pause comes
// before the end.
void KRModel::simulate() { impl_->run(std::numeric_limits<double>::infinity()); }
void KRModel::runUntil(double time) { impl_->run(time); }

// Changes one tunable parameter of a paused run. The new value reaches the running block only
// after it has been evaluated and checked.
void KRModel::tune(const std::string& blockName, const std::string& paramName, const std::string& text)
{
    // Also refuses before the first run, when there is no simulation.
    if (!isPaused())
        knRaise("Korrin:SimulationNotPaused", "Parameters of '" + impl_->name_ + "' are tuned only while it is paused.");
    KRBlock& b = impl_->block(blockName);
    const int index = b.getGrPrmIndexByName(paramName);
    if (index < 0)
        raiseUnknownParameter(b, paramName);
    // The run keeps what it took at the start for any other parameter.
    if (!b.getGrPrmDesc(index)->isTunable())
        raiseAt(&b, nullptr, "Korrin:ParameterNotTunable",
                "The parameter '" + paramName + "' of '" + b.getFullPath() + "' cannot change during a run.");
    // Kept so that a refused text can be put back.
    const std::string previous = b.getGrPrmValue(index);
    b.setGrPrmValue(index, text);
    try {
        b.EvalDlgPrms(1);
        b.CheckPrmsAndCreateDlgPrmCache(1);
    } catch (...) {
        // The run goes on with the values it has; the dialog shows them again.
        b.setGrPrmValue(index, previous);
        // Evaluates the restored text, so that the evaluated values match it again. A diagnostic
        // from this second attempt is dropped.
        try {
            b.EvalDlgPrms(1);
        } catch (const knsvDiagnosticException&) {
            // The text was good when the block last took it; what failed is reported below.
        }
        // The inner handler has ended by now, so this passes on the error that refused the new
        // text.
        throw;
    }
    // Reached only when both checks passed: the stored values are updated first, then those of the
    // run.
    b.UpdateStoredPrmValues();
    b.updateRunTimePrmValues();
}

// Acts only on a paused run; before a run, or after its end, it does nothing.
void KRModel::terminate()
{
    if (impl_->simulation_ && impl_->simulation_->isPaused())
        impl_->simulation_->stop();
}

void KRModel::setInterruptFlag(const volatile std::sig_atomic_t* flag)
{
    // Kept for a simulation made later and passed on to one that exists. The caller owns the flag
    // and must keep it alive while it is set.
    impl_->interrupt_ = flag;
    if (impl_->simulation_)
        impl_->simulation_->setInterruptFlag(flag);
}

// Both queries answer false until the model is linked.
bool KRModel::isPaused() const { return impl_->simulation_ && impl_->simulation_->isPaused(); }
bool KRModel::isTerminated() const { return impl_->simulation_ && impl_->simulation_->isTerminated(); }

double KRModel::currentTime() const
{
    // Before linking, the time is the start time the run will begin from.
    return impl_->simulation_ ? impl_->simulation_->getCurrentTime() : impl_->startTime_;
}

// A block that exists but keeps no logged rows raises the same error as an unknown name.
KRBlock& KRModel::Impl::logger(const std::string& name) const
{
    const auto found = byName_.find(name);
    if (found == byName_.end() || !knLoggedRowsOf(*found->second))
        knRaise("Korrin:UnknownBlock", "The model '" + name_ + "' has no signal logger '" + name + "'.");
    return *found->second;
}

const std::vector<KRLoggedRow>& KRModel::loggedRows(const std::string& loggerName) const
{
    // The pointer cannot be null here, because logger has already refused blocks without rows.
    return *knLoggedRowsOf(impl_->logger(loggerName));
}

void KRModel::setLogSink(const std::string& loggerName, KRLogSink* sink)
{
    // The lookup through logger raises for a block that is no logger before any sink is set.
    knSetLogSink(impl_->logger(loggerName), sink);
}

int KRModel::loggedWidth(const std::string& loggerName) const
{
    return knLoggedWidthOf(impl_->logger(loggerName));
}
