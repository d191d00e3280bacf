/*
 * Turns a model's blocks and lines into what a run needs: nets of connected ports, settled port
 * properties, sample times, an execution order and signal buffers. Subgraphs and sinks are added
 * first; then buildNets, propagate, sortRunList, buildSampleTimeTable and layOutBuffers run in
 * that order, because they read what earlier steps left in the blocks and in nets_, blockTs_ and
 * runList_. A net is the set of ports that share one signal, and the steps after buildNets work on
 * nets instead of lines. Blocks inside a subgraph keep their ports on nets but stay out of the run
 * list.
 */
#include "model/kn_compile_graph.h"

#include <korrin/model/kr_block_library.h>
#include <korrin/model/kr_domain_mgr.h>
#include <korrin/model/kr_domain_subgraph.h>
#include <korrin/model/kr_domain_subgraph_block.h>
#include <korrin/sim/kr_exec_block.h>

#include "diagnostics/kn_raise.h"

#include <algorithm>
#include <functional>
#include <set>

namespace {
using PortRef = knCompileGraph::PortRef;

// The direction is part of the key because inputs and outputs are numbered separately: input 0 and
// output 0 of one block are different ports.
std::tuple<const KRBlock*, bool, int> key(const PortRef& ref) { return {ref.block, ref.input, ref.port}; }

KRBlock* blockOf(const knPort_tag* port) { return port->getBlock(); }

// The compiled (graphical) port a signal line names; a line to a hidden port reaches nothing.
PortRef compiledEnd(const knPort_tag* port, const std::string& path)
{
    // A negative graphical index marks a hidden port. It must not get into a PortRef, whose port
    // number is used directly to index the block's compiled ports.
    const int grIdx = port->getGraphicalIndex();
    if (grIdx < 0) {
        const knBlockHandle handle = blockOf(port)->getHandle();
        const std::string message = "A line ends at the hidden " +
                                    std::string(port->kind == knPortKind::Input ? "input" : "output") + " port " +
                                    std::to_string(port->index + 1) + " of '" + path + "'.";
        knsvThrowIExceptionFromDiagnostic(
            knsvCreateDiagnosticFromIdAndMsg(&handle, 1, "Korrin:LineToHiddenPort", message), nullptr);
    }
    return {blockOf(port), port->kind == knPortKind::Input, grIdx};
}

// The reverse of the step from a line's port to its compiled port. Messages need it because hidden
// ports shift the numbering between the two.
int logicalIndex(const PortRef& ref)
{
    return ref.input ? ref.block->getLogicalInpPortIdxFromGrInpPortIdx(ref.port)
                     : ref.block->getLogicalOutPortIdxFromGrOutPortIdx(ref.port);
}

// Gives a reference into the block's own port data, so a write through it changes the block, and a
// value that must survive a later set call has to be copied.
KRCompPortData& compPort(const PortRef& ref)
{
    return ref.input ? ref.block->getCompInputPort(ref.port) : ref.block->getCompOutputPort(ref.port);
}

bool isRunnableRate(const knSampleTimePtr& ts)
{
    return knIsZOHContinuousTs(ts) || knIsDiscreteTs(ts);
}

// Faster first: ZOH-continuous, then discrete by period.
bool faster(const knSampleTimePtr& a, const knSampleTimePtr& b)
{
    // Periods decide only between two rates of the same kind. Offsets are not compared, so two
    // rates of period 0.1 with offsets 0 and 0.05 tie, and a caller that replaces its best only
    // when this is true keeps the first.
    if (knIsZOHContinuousTs(a) != knIsZOHContinuousTs(b))
        return knIsZOHContinuousTs(a);
    return a->period < b->period;
}

// One propagated property: how a port says it knows it, and the block slots that set it.
struct Property {
    const char* name;
    const char* identifier;
    // Tells a settled value from a placeholder. Propagation reads only ports for which this holds
    // and proposes only to ports for which it does not.
    std::function<bool(const KRCompPortData&)> known;
    // For width this compares the element count alone, so two ports of equal width but different
    // shape are no mismatch.
    std::function<bool(const KRCompPortData&, const KRCompPortData&)> same;
    std::function<std::string(const KRCompPortData&)> describe;
    // Goes through the block's own setter instead of writing the port data, so the block decides
    // what to do with the value. The port may still be unknown afterwards, and callers test known
    // again before they count it as progress.
    std::function<void(const PortRef&, const KRCompPortData&)> propose;
};

// The order matters to reportMismatches, which names only the first property that differs at a
// port: width, then data type, then complexity. The count matters to propagate, whose round limit
// has a factor of 3 for these three entries; a fourth property needs a larger factor.
const std::vector<Property>& properties()
{
    static const std::vector<Property> all = {
        {"width", "Korrin:PortWidthMismatch", [](const KRCompPortData& p) { return !p.dims.isDynamic(); },
         [](const KRCompPortData& a, const KRCompPortData& b) { return a.width == b.width; },
         [](const KRCompPortData& p) { return std::to_string(p.width); },
         [](const PortRef& r, const KRCompPortData& from) {
             if (r.input)
                 r.block->setCompInputPortDimsFcn(r.port, from.dims);
             else
                 r.block->setCompOutputPortDimsFcn(r.port, from.dims);
         }},
        {"data type", "Korrin:PortDataTypeMismatch", [](const KRCompPortData& p) { return p.dataType != knDataTypeInherited; },
         [](const KRCompPortData& a, const KRCompPortData& b) { return a.dataType == b.dataType; },
         [](const KRCompPortData& p) { return std::to_string(p.dataType); },
         [](const PortRef& r, const KRCompPortData& from) {
             if (r.input)
                 r.block->setCompInputPortDataTypeFcn(r.port, from.dataType);
             else
                 r.block->setCompOutputPortDataTypeFcn(r.port, from.dataType);
         }},
        {"complexity", "Korrin:PortComplexityMismatch", [](const KRCompPortData& p) { return p.complexity != -1; },
         [](const KRCompPortData& a, const KRCompPortData& b) { return a.complexity == b.complexity; },
         [](const KRCompPortData& p) { return std::string(p.complexity == 1 ? "complex" : "real"); },
         [](const PortRef& r, const KRCompPortData& from) {
             if (r.input)
                 r.block->setCompInputPortComplexSignalFcn(r.port, from.complexity);
             else
                 r.block->setCompOutputPortComplexSignalFcn(r.port, from.complexity);
         }},
    };
    return all;
}
}  // namespace

// Entity lines count only for neighbours(); the nets are built from signal lines alone. The index
// is filled once here, so blocks added later have no neighbours in it, and two blocks joined by
// two lines appear twice in each other's list.
knCompileGraph::knCompileGraph(const KRPrototypeTable& prototypes, std::string modelName, std::vector<KRBlock*> blocks,
                               std::vector<knLine> signalLines, std::vector<knLine> entityLines)
    : prototypes_(prototypes), modelName_(std::move(modelName)), blocks_(std::move(blocks)),
      signalLines_(std::move(signalLines)), entityLines_(std::move(entityLines))
{
    // Looked up for every block while partitioning: an index, so that large models stay linear.
    for (const auto* lines : {&signalLines_, &entityLines_})
        for (const knLine& line : *lines) {
            neighbours_[blockOf(line.src)].push_back(blockOf(line.dst));
            neighbours_[blockOf(line.dst)].push_back(blockOf(line.src));
        }
}

knCompileGraph::~knCompileGraph() = default;

std::string knCompileGraph::pathOf(const KRBlock* block) const { return block ? block->getFullPath() : ""; }

// A block without lines gets a shared empty list, so the returned reference is valid in either
// case and a lookup adds no entry to the index.
const std::vector<KRBlock*>& knCompileGraph::neighbours(const KRBlock* block) const
{
    static const std::vector<KRBlock*> none;
    const auto found = neighbours_.find(block);
    return found != neighbours_.end() ? found->second : none;
}

// The single way a new block enters the graph. The graph keeps ownership in owned_, while blocks_
// makes the block visible to the later steps and added_ records the order of insertion. The raw
// pointer is taken before the move, which empties the unique_ptr.
KRBlock& knCompileGraph::own(std::unique_ptr<KRBlock> block, const std::string& name)
{
    if (!block)
        knRaise("Korrin:BlockCopyFailed", "The host could not make the block '" + name + "'.");
    block->setGrName(name);
    block->setFullPath(modelName_ + "/" + name);
    KRBlock* raw = block.get();
    owned_.push_back(std::move(block));
    blocks_.push_back(raw);
    added_.push_back(raw);
    return *raw;
}

// Copies a prototype and ties the copy to the subgraph. A prototype of the same domain wins even
// if others come before it; otherwise the first subgraph prototype in typeNames() order serves.
// The name takes the subgraph's number plus one, so subgraph 0 gets a block whose name ends in 1.
DomainSubgraphBlock& knCompileGraph::addSubgraphBlock(DomainSubgraph& subgraph)
{
    // The domain's own subgraph block, else the first one there is.
    const char* domain = subgraph.getCompDomainMgr()->GetDomainName();
    const DomainSubgraphBlock* prototype = nullptr;
    for (const std::string& type : prototypes_.typeNames()) {
        const auto* candidate = dynamic_cast<const DomainSubgraphBlock*>(prototypes_.find(type));
        if (candidate && std::string(candidate->GetDomainName()) == domain) {
            prototype = candidate;
            break;
        }
        if (candidate && !prototype)
            prototype = candidate;
    }
    if (!prototype)
        knRaise("Korrin:UnknownBlockType",
                "No block library offers a subgraph block for the domain '" + std::string(domain) + "'.");
    std::unique_ptr<KRBlock> copy(prototype->Copy());
    auto* block = dynamic_cast<DomainSubgraphBlock*>(copy.get());
    if (!block)
        knRaise("Korrin:BlockCopyFailed", "The subgraph block prototype '" + prototype->getTypeName() +
                                              "' does not copy itself as a subgraph block.");
    block->setSubgraph(&subgraph);
    own(std::move(copy), prototype->getTypeName() + std::to_string(subgraph.getNumber() + 1));
    return *block;
}

// Input i of the new sink will read the signal of ports[i]. The ports are all checked before a
// block is made, so a refused port leaves the graph unchanged. The connections are only noted in
// sinkJoins_ and take effect when buildNets runs.
KRBlock& knCompileGraph::insertSink(const char* typeName, const std::vector<knPort_tag*>& ports)
{
    const std::string type = typeName ? typeName : "";
    for (const knPort_tag* port : ports) {
        const bool known = port && (port->kind == knPortKind::Input || port->kind == knPortKind::Output) &&
                           std::find(blocks_.begin(), blocks_.end(), port->getBlock()) != blocks_.end();
        if (!known)
            knRaise("Korrin:InvalidPort", "A '" + type + "' block can only be fed by signal ports of the model.");
    }
    // The number comes from all blocks added so far, not from those of this type: after two
    // subgraph blocks, the first sink's name ends in 3.
    KRBlock& sink = own(std::unique_ptr<KRBlock>(prototypes_.get(type).Copy()), type + std::to_string(added_.size() + 1));
    sink.setGrNumInputPorts(static_cast<int>(ports.size()));
    sink.setGrNumOutputPorts(0);
    for (std::size_t i = 0; i < ports.size(); ++i)
        sinkJoins_.push_back({ports[i], {&sink, true, static_cast<int>(i)}});
    return sink;
}

// Records which subgraph each listed block belongs to, and that record takes the block out of the
// run list. The lists are read now, so a block put into one of them later is not seen. If a block
// is listed more than once, the first entry stands, since emplace does not overwrite.
void knCompileGraph::addSubgraph(DomainSubgraph* subgraph)
{
    subgraphs_.push_back(subgraph);
    for (const auto* list : {&subgraph->dataInputs_, &subgraph->dataOutputs_, &subgraph->fcnCallInputs_,
                             &subgraph->fcnCallOutputs_, &subgraph->members_, &subgraph->absorbed_})
        for (const KRBlock* block : *list)
            subgraphOfBlock_.emplace(block, subgraph);
}

DomainSubgraph* knCompileGraph::subgraphOf(const KRBlock* block) const
{
    const auto found = subgraphOfBlock_.find(block);
    return found != subgraphOfBlock_.end() ? found->second : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Nets

int knCompileGraph::netOf(const PortRef& ref) const
{
    const auto found = netIndex_.find(key(ref));
    return found == netIndex_.end() ? -1 : found->second;
}

// Returns an index because nets_ may reallocate as it grows; a reference to a net would not
// survive the next call.
int knCompileGraph::newNet()
{
    nets_.emplace_back();
    return static_cast<int>(nets_.size()) - 1;
}

// A port belongs to at most one net, and the first one it joins keeps it. Repeated joins are
// therefore harmless, but two nets are never merged here.
void knCompileGraph::join(int net, const PortRef& ref)
{
    if (netOf(ref) >= 0)
        return;
    nets_[static_cast<std::size_t>(net)].ports.push_back(ref);
    netIndex_[key(ref)] = net;
}

void knCompileGraph::buildNets()
{
    nets_.clear();
    netIndex_.clear();
    // Lines with the same source meet on one net: A to B and A to C give a single net with A's
    // output and both inputs.
    for (const knLine& line : signalLines_) {
        const PortRef src = compiledEnd(line.src, pathOf(blockOf(line.src)));
        const PortRef dst = compiledEnd(line.dst, pathOf(blockOf(line.dst)));
        int net = netOf(src);
        if (net < 0) {
            net = newNet();
            join(net, src);
        }
        join(net, dst);
    }
    for (const DomainSubgraph* subgraph : subgraphs_)
        joinGatewaySignals(*subgraph);
    // An inserted sink's input is one more port on the signal of the port it was given.
    for (const auto& [port, sinkInput] : sinkJoins_) {
        const PortRef ref = compiledEnd(port, pathOf(blockOf(port)));
        int net = netOf(ref);
        if (net < 0) {
            net = newNet();
            join(net, ref);
        }
        join(net, sinkInput);
    }
    // Unconnected ports: a signal of their own.
    for (KRBlock* block : blocks_) {
        // After this loop each compiled port of each block is on a net, so later steps can index
        // nets_ with the result of netOf. Port counts must not grow after this point, or netOf
        // would give -1 for the new ports.
        for (int i = 0; i < block->getCompNumInputPorts(); ++i)
            if (netOf({block, true, i}) < 0)
                join(newNet(), {block, true, i});
        for (int i = 0; i < block->getCompNumOutputPorts(); ++i)
            if (netOf({block, false, i}) < 0)
                join(newNet(), {block, false, i});
    }
    // The connectivity blocks ask for at link time: the lines' ends, and for a subgraph
    // block's ports the ends of its gateways' outer signals.
    std::map<std::pair<KRBlock*, int>, std::vector<knBoundedPort>> srcs, dsts;
    // The first pass over the lines has already refused hidden ports, so no path is needed for a
    // message here.
    for (const knLine& line : signalLines_) {
        const PortRef src = compiledEnd(line.src, "");
        const PortRef dst = compiledEnd(line.dst, "");
        srcs[{dst.block, dst.port}].push_back({src.block, src.port});
        dsts[{src.block, src.port}].push_back({dst.block, dst.port});
    }
    for (const DomainSubgraph* subgraph : subgraphs_) {
        DomainSubgraphBlock* sb = subgraph->getSubgraphBlock();
        // The subgraph block's ports are numbered with the data gateways first and the
        // function-call gateways after them, as in joinGatewaySignals. Both places must keep the
        // same order, or a port would report the sources of a different signal.
        int i = 0;
        for (const auto* list : {&subgraph->getDataInputGateways(), &subgraph->getFcnCallInputGateways()})
            for (KRBlock* gateway : *list)
                srcs[{sb, i++}] = srcs[{gateway, 0}];
        int j = 0;
        for (const auto* list : {&subgraph->getDataOutputGateways(), &subgraph->getFcnCallOutputGateways()})
            for (KRBlock* gateway : *list)
                dsts[{sb, j++}] = dsts[{gateway, 0}];
    }
    // Looking up a missing key in the map creates an empty list, so unconnected ports are told
    // explicitly that they have no ends.
    for (KRBlock* block : blocks_) {
        for (int i = 0; i < block->getCompNumInputPorts(); ++i)
            block->setBoundedSrcsOfInputPort(i, srcs[{block, i}]);
        for (int i = 0; i < block->getCompNumOutputPorts(); ++i)
            block->setBoundedDstsOfOutputPort(i, dsts[{block, i}]);
    }
}

// A subgraph block's input carries the signal into its input gateway, its output the signal
// out of its output gateway: each port joins that signal.
void knCompileGraph::joinGatewaySignals(const DomainSubgraph& subgraph)
{
    DomainSubgraphBlock* sb = subgraph.getSubgraphBlock();
    if (!sb)
        return;
    // With two data gateways and one function-call gateway, ports 0 and 1 carry data and port 2
    // carries the call. The counter moves on even where the subgraph block has no such port, so
    // the numbering stays in step with the gateways.
    int i = 0;
    for (const auto* list : {&subgraph.getDataInputGateways(), &subgraph.getFcnCallInputGateways()})
        for (KRBlock* gateway : *list) {
            // Input 0 is the side of an input gateway that faces out of the subgraph. For output
            // gateways below, that side is output 0.
            const PortRef outer{gateway, true, 0};
            int net = netOf(outer);
            if (net < 0) {
                net = newNet();
                join(net, outer);
            }
            if (i < sb->getCompNumInputPorts())
                join(net, {sb, true, i});
            ++i;
        }
    int j = 0;
    for (const auto* list : {&subgraph.getDataOutputGateways(), &subgraph.getFcnCallOutputGateways()})
        for (KRBlock* gateway : *list) {
            const PortRef outer{gateway, false, 0};
            int net = netOf(outer);
            if (net < 0) {
                net = newNet();
                join(net, outer);
            }
            if (j < sb->getCompNumOutputPorts())
                join(net, {sb, false, j});
            ++j;
        }
}

// ---------------------------------------------------------------------------------------------
// Propagation

bool knCompileGraph::propagateOnce()
{
    // Dims known are fully known: this host makes no partial guesses.
    for (Net& net : nets_)
        for (const PortRef& ref : net.ports) {
            // Refreshed for each port before any proposal is made, because an earlier round may
            // have settled dims that were dynamic before.
            KRCompPortData& data = compPort(ref);
            data.dimsLevel = data.dims.isDynamic() ? 0 : 2;
        }
    bool changed = false;
    for (const Property& property : properties()) {
        // Along signals: every port still unknown is proposed what a known port of its signal
        // has, the driving output's first.
        for (const Net& net : nets_) {
            // Picks the first known output, or the first known input if no output is known. An
            // input that already knows its value can thus inform the output that drives it.
            const PortRef* from = nullptr;
            for (const PortRef& ref : net.ports)
                if (property.known(compPort(ref)) && (!from || (from->input && !ref.input)))
                    from = &ref;
            if (!from)
                continue;
            // A copy, because the set calls below run block code that may change port data; the
            // whole net is then proposed one and the same value.
            const KRCompPortData value = compPort(*from);
            for (const PortRef& ref : net.ports)
                if (!property.known(compPort(ref))) {
                    property.propose(ref, value);
                    changed = changed || property.known(compPort(ref));
                }
        }
        // Through blocks that take the host's default: outputs follow the widest known input,
        // and the one input of a one-to-one block follows its output.
        for (KRBlock* block : blocks_) {
            if (!block->getUseDefaultDimsProp())
                continue;
            const int nIn = block->getCompNumInputPorts();
            const int nOut = block->getCompNumOutputPorts();
            // Function-call inputs carry no data and are passed over. With data inputs of width 1
            // and 3 the outputs are proposed 3, which suits a block that expands scalars. For data
            // type and complexity, the widest input that knows the property supplies it.
            const KRCompPortData* widest = nullptr;
            for (int i = 0; i < nIn; ++i) {
                const KRCompPortData& in = block->getCompInputPort(i);
                if (in.dataType != knDataTypeFcnCall && property.known(in) && (!widest || in.width > widest->width))
                    widest = &in;
            }
            for (int o = 0; widest && o < nOut; ++o)
                if (!property.known(block->getCompOutputPort(o))) {
                    const KRCompPortData value = *widest;
                    property.propose({block, false, o}, value);
                    changed = changed || property.known(block->getCompOutputPort(o));
                }
            // Going backwards is clear only with one input and one output; with more ports the
            // output would not say which input it came from.
            if (nIn == 1 && nOut == 1 && !property.known(block->getCompInputPort(0)) &&
                property.known(block->getCompOutputPort(0))) {
                const KRCompPortData value = block->getCompOutputPort(0);
                property.propose({block, true, 0}, value);
                changed = changed || property.known(block->getCompInputPort(0));
            }
        }
    }
    return changed;
}

void knCompileGraph::propagate()
{
    // Each round makes at least one port known, so the ports bound the rounds.
    std::size_t limit = 1;
    // A round that reports progress has settled at least one of three properties at some port.
    // Four ports allow 12 such rounds, and one more finds nothing left to do, so the limit is 13.
    // It also ends the loop if a block keeps taking values back.
    for (const Net& net : nets_)
        limit += 3 * net.ports.size();
    for (std::size_t round = 0; round < limit && propagateOnce(); ++round) {
    }
    // Defaults come only after the first rounds, so that a value known elsewhere on a signal wins
    // over a block's own default. The rounds after this carry the defaults on to ports that are
    // still unknown.
    for (KRBlock* block : blocks_) {
        block->setDefaultCompiledPortDataTypeFcn();
        block->setDefaultCompiledPortComplexSignalsFcn();
        block->setDefaultCompPortDimsFcn();
    }
    for (std::size_t round = 0; round < limit && propagateOnce(); ++round) {
    }
    reportMismatches();
    resolveSampleTimes();
}

// Compares each port with one reference port of its net and collects the differences, so that a
// single exception reports them all instead of the first one found.
void knCompileGraph::reportMismatches() const
{
    knErrorQueue errors;
    for (const Net& net : nets_) {
        // The first output on the net, or its first port if there is no output. Unlike the choice
        // in propagateOnce, it does not matter whether the port's values are known.
        const PortRef* driver = nullptr;
        for (const PortRef& ref : net.ports)
            if (!driver || (driver->input && !ref.input))
                driver = &ref;
        for (const PortRef& ref : net.ports) {
            if (&ref == driver)
                continue;
            for (const Property& property : properties()) {
                const KRCompPortData& a = compPort(*driver);
                const KRCompPortData& b = compPort(ref);
                if (property.same(a, b))
                    continue;
                const auto describe = [&](const PortRef& end) {
                    return std::string(end.input ? "input" : "output") + " port " + std::to_string(logicalIndex(end) + 1) +
                           " of '" + pathOf(end.block) + "'";
                };
                const std::string message = "The " + describe(*driver) + " has " + property.name + " " +
                                            property.describe(a) + " but the " + describe(ref) + " has " +
                                            property.name + " " + property.describe(b) + ".";
                const knBlockHandle handles[] = {driver->block->getHandle(), ref.block->getHandle()};
                knAddErrorToQueue(errors, knsvCreateDiagnosticFromIdAndMsg(handles, 2, property.identifier, message));
                // One message per port is enough: a port that differs in width and data type is
                // reported for its width only.
                break;
            }
        }
    }
    if (!errors.empty())
        throw KRSVErrorException(errors);
}

// Finds the rate at which a net's signal is produced: the first sample time of the first output
// whose block is in the run list. Gateways are passed over, and the subgraph block's output, which
// joinGatewaySignals put on the same net, answers for them. Null means that no such output exists.
knSampleTimePtr knCompileGraph::driverSampleTime(const Net& net) const
{
    for (const PortRef& ref : net.ports) {
        if (ref.input || !inRunList(ref.block))
            continue;
        const auto found = blockTs_.find(ref.block);
        if (found != blockTs_.end() && !found->second.empty())
            return found->second.front();
    }
    return nullptr;
}

// Sample times: a block that inherits takes the fastest rate among the signals into it, or
// else among the blocks it feeds; a block left without one runs at every step.
void knCompileGraph::resolveSampleTimes()
{
    // Each block starts with its own sample times, or with the inherited one, period -1, if it
    // declares none. Every list is therefore non-empty from here on, which the calls to front()
    // below rely on.
    blockTs_.clear();
    for (KRBlock* block : blocks_) {
        std::vector<knSampleTimePtr>& ts = blockTs_[block];
        for (int j = 0; j < block->getPreCompNumSampleTimes(); ++j)
            ts.push_back(block->getPreCompSampleTime(j));
        if (ts.empty())
            ts.push_back(knCreateSampleTime(-1.0, 0.0));
    }
    // A block with several sample times never inherits, even if one of them is marked as
    // inherited.
    const auto inherits = [this](const KRBlock* block) {
        const auto& ts = blockTs_.at(block);
        return ts.size() == 1 && knIsInheritedTs(ts.front());
    };
    // Null and rates that are still inherited are ignored. A block whose drivers are unresolved
    // thus gets no rate in this pass and is tried again in the next.
    const auto fastest = [](knSampleTimePtr& best, const knSampleTimePtr& ts) {
        if (ts && isRunnableRate(ts) && (!best || faster(ts, best)))
            best = ts;
    };
    const auto inputRate = [&](KRBlock* block) {
        knSampleTimePtr best;
        for (int i = 0; i < block->getCompNumInputPorts(); ++i) {
            const int net = netOf({block, true, i});
            fastest(best, net < 0 ? nullptr : driverSampleTime(nets_[static_cast<std::size_t>(net)]));
        }
        return best;
    };
    // Looks the other way, at the blocks that read this block's outputs. The block itself is left
    // out, since a feedback line to its own input says nothing about its rate.
    const auto consumerRate = [&](KRBlock* block) {
        knSampleTimePtr best;
        for (int o = 0; o < block->getCompNumOutputPorts(); ++o) {
            const int net = netOf({block, false, o});
            for (const PortRef& ref : nets_[static_cast<std::size_t>(net)].ports)
                if (ref.input && ref.block != block && inRunList(ref.block))
                    fastest(best, blockTs_.at(ref.block).front());
        }
        return best;
    };
    // Forward along the signals until nothing changes, then one step back from the blocks
    // fed, and again.
    for (bool changed = true; changed;) {
        // Both loops end because each assignment gives a runnable rate to a block that inherited,
        // and no step makes it inherit again. Inputs are used up before consumers are asked, so a
        // rate coming from upstream takes precedence over one found downstream.
        for (bool forward = true; forward;) {
            forward = false;
            for (KRBlock* block : blocks_)
                if (inherits(block))
                    if (const knSampleTimePtr ts = inputRate(block)) {
                        blockTs_[block] = {ts};
                        forward = true;
                    }
        }
        changed = false;
        for (KRBlock* block : blocks_)
            if (inherits(block))
                if (const knSampleTimePtr ts = consumerRate(block)) {
                    blockTs_[block] = {ts};
                    changed = true;
                }
    }
    for (KRBlock* block : blocks_)
        if (inherits(block))
            blockTs_[block] = {knGetTsZOHContinuous()};
    // An input takes the rate of the signal that reaches it, which may differ from its block's
    // rate; an input without a driver in the run list keeps what it had. Outputs take the block's
    // first sample time.
    for (KRBlock* block : blocks_) {
        for (int i = 0; i < block->getCompNumInputPorts(); ++i) {
            const int net = netOf({block, true, i});
            const knSampleTimePtr ts = net < 0 ? nullptr : driverSampleTime(nets_[static_cast<std::size_t>(net)]);
            if (ts)
                block->setCompInputPortTsFcn(i, ts);
        }
        for (int o = 0; o < block->getCompNumOutputPorts(); ++o)
            block->setCompOutputPortTsFcn(o, blockTs_.at(block).front());
    }
}

// ---------------------------------------------------------------------------------------------
// Run list and sample-time table

bool knCompileGraph::inRunList(const KRBlock* block) const { return subgraphOf(block) == nullptr; }

void knCompileGraph::sortRunList()
{
    std::vector<KRBlock*> candidates;
    for (KRBlock* block : blocks_)
        if (inRunList(block))
            candidates.push_back(block);
    // A block that is called computes its outputs when its callers run.
    std::map<const KRBlock*, std::vector<KRBlock*>> callers;
    // Maps each called block to the blocks that call it. The call signal itself adds no ordering
    // edge further down; it matters only for blocks that read what the called block computes.
    for (const Net& net : nets_)
        for (const PortRef& src : net.ports) {
            if (src.input || !inRunList(src.block) || compPort(src).dataType != knDataTypeFcnCall)
                continue;
            for (const PortRef& dst : net.ports)
                if (dst.input && inRunList(dst.block) && dst.block != src.block)
                    callers[dst.block].push_back(src.block);
        }
    // An edge from a signal's driver to each block whose input it feeds directly, and from
    // the driver's callers too; a caller that reads what it calls is no loop.
    std::map<const KRBlock*, std::set<KRBlock*>> successors;
    std::map<const KRBlock*, int> inDegree;
    for (KRBlock* block : candidates)
        inDegree[block] = 0;
    // Counts a pair of blocks once, however many signals join them. The sort lowers the count once
    // per successor, so counting two lines from A to B twice would leave B waiting forever.
    const auto addEdge = [&](const KRBlock* from, KRBlock* to) {
        if (successors[from].insert(to).second)
            ++inDegree[to];
    };
    for (const Net& net : nets_) {
        for (const PortRef& src : net.ports) {
            if (src.input || !inRunList(src.block) || compPort(src).dataType == knDataTypeFcnCall)
                continue;
            // An input without direct feedthrough does not need its value in the same step, so it
            // adds no edge, and a loop through such an input can be sorted. If A calls B and B
            // feeds C, both B and A must come before C.
            for (const PortRef& dst : net.ports) {
                if (!dst.input || !inRunList(dst.block) || !dst.block->getPreCompInputPort(dst.port).directFeedthrough)
                    continue;
                addEdge(src.block, dst.block);
                const auto called = callers.find(src.block);
                if (called == callers.end())
                    continue;
                for (KRBlock* caller : called->second)
                    if (caller != dst.block)
                        addEdge(caller, dst.block);
            }
        }
    }
    runList_.clear();
    std::set<const KRBlock*> done;
    // Repeatedly takes the first block with no unsorted predecessor. Starting over from the front
    // of candidates each time keeps the order of blocks_ wherever the signals leave a choice, so
    // the result does not depend on pointer values. It stops early when only blocks on a loop, or
    // behind one, are left.
    while (runList_.size() < candidates.size()) {
        KRBlock* next = nullptr;
        for (KRBlock* block : candidates)
            if (!done.count(block) && inDegree[block] == 0) {
                next = block;
                break;
            }
        if (!next)
            break;
        done.insert(next);
        runList_.push_back(next);
        for (KRBlock* successor : successors[next])
            --inDegree[successor];
    }
    if (runList_.size() == candidates.size())
        return;
    // Walk back from a block left over until a block repeats: that stretch is the loop.
    std::vector<KRBlock*> path;
    KRBlock* at = nullptr;
    for (KRBlock* block : candidates)
        if (!done.count(block)) {
            at = block;
            break;
        }
    // Each block left over still has a predecessor that is left over, otherwise its count would be
    // 0 and it would have been sorted. The walk can therefore always go on, and it has to repeat a
    // block because the number of blocks is finite.
    while (std::find(path.begin(), path.end(), at) == path.end()) {
        path.push_back(at);
        for (KRBlock* block : candidates)
            if (!done.count(block) && successors[block].count(at)) {
                at = block;
                break;
            }
    }
    // The walk may start behind the loop. If it goes D, C, B, A and then meets C again, D is
    // dropped and C, B, A remain.
    path.erase(path.begin(), std::find(path.begin(), path.end(), at));
    // In signal order, from the block the walk started at.
    std::reverse(path.begin(), path.end());
    // Reversing gives A, B, C, and moving the last element to the front gives C, A, B, the order
    // in which the signals run.
    std::rotate(path.begin(), path.end() - 1, path.end());
    std::string names;
    std::vector<knBlockHandle> handles;
    for (const KRBlock* block : path) {
        names += (names.empty() ? "'" : ", '") + pathOf(block) + "'";
        handles.push_back(block->getHandle());
    }
    knsvThrowIExceptionFromDiagnostic(
        knsvCreateDiagnosticFromIdAndMsg(handles.data(), static_cast<int>(handles.size()), "Korrin:AlgebraicLoop",
                                         ("The model has an algebraic loop through " + names + ".").c_str()),
        nullptr);
}

void knCompileGraph::buildSampleTimeTable()
{
    // Only the run list contributes rates to the table. Entry b belongs to runList_[b], and
    // table_->indexes(b) is read by that same position below, so the run list must not be
    // reordered in between.
    std::vector<std::vector<knSampleTimePtr>> perBlock;
    for (const KRBlock* block : runList_)
        perBlock.push_back(blockTs_.at(block));
    table_ = std::make_unique<knSampleTimeTable>(perBlock);
    tableEntries_.clear();
    for (int k = 0; k < table_->size(); ++k)
        tableEntries_.push_back(knCreateSampleTime(table_->entry(k).period, table_->entry(k).offset));
    for (std::size_t b = 0; b < runList_.size(); ++b) {
        KRBlock* block = runList_[b];
        const auto& ts = blockTs_.at(block);
        block->setCompNumSampleTimes(static_cast<int>(ts.size()));
        for (std::size_t j = 0; j < ts.size(); ++j)
            block->setCompSampleTime(static_cast<int>(j), ts[j], table_->indexes(static_cast<int>(b))[j]);
    }
    // Blocks inside subgraphs add no rates of their own; their sample times are looked up among
    // those the run list brought in.
    for (KRBlock* block : blocks_) {
        if (inRunList(block))
            continue;
        const auto& ts = blockTs_.at(block);
        block->setCompNumSampleTimes(static_cast<int>(ts.size()));
        for (std::size_t j = 0; j < ts.size(); ++j)
            block->setCompSampleTime(static_cast<int>(j), ts[j], table_->indexOfRate(*ts[j]));
    }
    // A run's task k runs sample time k until it is told otherwise.
    for (KRBlock* block : blocks_)
        block->setTaskIndex(block->getCompNumSampleTimes() > 0 ? block->getCompSampleTimeIdx(0) : -1);
    // Needs the task indexes set just above: the blocks computed within a subgraph take over the
    // task of its subgraph block in place of the one from their own sample time.
    for (DomainSubgraph* subgraph : subgraphs_) {
        const DomainSubgraphBlock* sb = subgraph->getSubgraphBlock();
        if (!sb)
            continue;
        for (const auto* list : {&subgraph->getMemberBlocks(), &subgraph->getAbsorbedBlocks()})
            for (KRBlock* member : *list)
                member->setTaskIndex(sb->getTaskIndex());
    }
    // Each data input of a subgraph block: the place of its signal's rate in the table.
    for (DomainSubgraph* subgraph : subgraphs_) {
        DomainSubgraphBlock* sb = subgraph->getSubgraphBlock();
        if (!sb)
            continue;
        // Data gateways come first among the subgraph block's inputs, so input i belongs to data
        // gateway i and the function-call inputs are never reached. An input without a sample time
        // is entered as -1, which keeps the positions aligned.
        std::vector<std::int32_t> indexes;
        const int numData = static_cast<int>(subgraph->getDataInputGateways().size());
        for (int i = 0; i < numData && i < sb->getCompNumInputPorts(); ++i) {
            const knSampleTimePtr& ts = sb->getCompInputPort(i).ts;
            indexes.push_back(ts ? table_->indexOfRate(*ts) : -1);
        }
        subgraph->SetInputSampleTimeIndexes(indexes);
    }
}

// ---------------------------------------------------------------------------------------------
// Link

void knCompileGraph::layOutBuffers()
{
    for (Net& net : nets_) {
        // Counted in doubles for the largest need on the net, with complex elements taking two:
        // width 3 and complex gives 6. Widths of zero or below count as 1, so even an unused
        // signal has valid storage.
        std::size_t size = 1;
        for (const PortRef& ref : net.ports) {
            const KRCompPortData& data = compPort(ref);
            const std::size_t doubles = static_cast<std::size_t>(std::max(data.width, 1)) * (data.complexity == 1 ? 2 : 1);
            size = std::max(size, doubles);
        }
        net.buffer.assign(size, 0.0);
    }
    // The ports of a net get the same buffer, so an input reads directly what the output wrote and
    // nothing is copied between blocks. The blocks hold raw pointers into nets_; rebuilding the
    // nets or resizing a buffer afterwards would leave these pointers dangling.
    for (KRBlock* block : blocks_) {
        KRExecBlock* exec = block->getSimBlockForBlock();
        if (!exec)
            continue;
        std::vector<void*> inputs, outputs;
        for (int i = 0; i < block->getCompNumInputPorts(); ++i)
            inputs.push_back(nets_[static_cast<std::size_t>(netOf({block, true, i}))].buffer.data());
        for (int o = 0; o < block->getCompNumOutputPorts(); ++o)
            outputs.push_back(nets_[static_cast<std::size_t>(netOf({block, false, o}))].buffer.data());
        exec->setInputSignalPtrs(std::move(inputs), true);
        exec->setOutputSignalPtrs(std::move(outputs), true);
    }
}

// Lists pairs of a calling output and a called input, with both ends on the same net. It relies on
// the nets and on settled data types, so it has to run after propagate.
std::vector<std::pair<PortRef, PortRef>> knCompileGraph::fcnCallConnections() const
{
    std::vector<std::pair<PortRef, PortRef>> connections;
    for (const Net& net : nets_)
        for (const PortRef& src : net.ports) {
            if (src.input || compPort(src).dataType != knDataTypeFcnCall)
                continue;
            // A signal a subgraph block shares with a gateway: the subgraph block's port stands
            // for the gateway's outer port, the gateway keeps its inner one.
            for (const PortRef& dst : net.ports) {
                if (!dst.input)
                    continue;
                // Suppose an outside block X calls into a subgraph: the net holds X's output, the
                // gateway's input and the subgraph block's input. X to the gateway crosses the
                // boundary and is dropped, while X to the subgraph block is kept. Inside, a
                // gateway's output calling a member has both ends in the subgraph and is kept too.
                const bool srcInside = subgraphOf(src.block) != nullptr;
                const bool dstInside = subgraphOf(dst.block) != nullptr;
                const bool srcIsSubgraph = dynamic_cast<const DomainSubgraphBlock*>(src.block) != nullptr;
                const bool dstIsSubgraph = dynamic_cast<const DomainSubgraphBlock*>(dst.block) != nullptr;
                if ((srcIsSubgraph && dstInside) || (dstIsSubgraph && srcInside))
                    continue;
                const bool gatewayOuter = (srcInside && !dstInside) || (!srcInside && dstInside);
                if (gatewayOuter && !srcIsSubgraph && !dstIsSubgraph)
                    continue;
                connections.push_back({src, dst});
            }
        }
    return connections;
}

// Leads from a domain manager back to the graph it works on, taken from its first model entry;
// further entries are not looked at. Without an entry or a graph it raises an error, so callers
// need not test the result.
knCompileGraph& knGraphOf(const DACompDomainMgr& mgr)
{
    const auto& entries = mgr.getModelEntries();
    if (entries.empty() || !entries.front().graph)
        knRaise("Korrin:NotCompiling", "The domain manager has no model to work on.");
    return *entries.front().graph;
}
