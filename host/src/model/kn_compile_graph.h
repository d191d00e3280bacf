// The compiled form of a model: its blocks with the ones compiling adds (subgraph blocks,
// inserted sinks), the signals ("nets": every port one signal reaches, gateways' signals
// joined with their subgraph block's ports), propagation, the sample-time table, the sorted
// run list, and at link time the signal buffers.
#pragma once

#include <korrin/model/kn_sample_time_table.h>
#include <korrin/block/kr_block.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class DACompDomainMgr;
class DomainSubgraph;
class DomainSubgraphBlock;
class KRPrototypeTable;

// A line between two ports of the model: signal lines run from an output to an input,
// entity lines from a right connection port to a left one.
struct knLine {
    knPort_tag* src;
    knPort_tag* dst;
};

class knCompileGraph {
public:
    // The blocks and lines stay the model's; names give the paths of added blocks.
    knCompileGraph(const KRPrototypeTable& prototypes, std::string modelName, std::vector<KRBlock*> blocks,
                   std::vector<knLine> signalLines, std::vector<knLine> entityLines);
    knCompileGraph(const knCompileGraph&) = delete;
    knCompileGraph& operator=(const knCompileGraph&) = delete;
    ~knCompileGraph();

    // Every block, the model's first and then the added ones in the order added.
    const std::vector<KRBlock*>& blocks() const { return blocks_; }
    const std::vector<knLine>& signalLines() const { return signalLines_; }
    const std::vector<knLine>& entityLines() const { return entityLines_; }
    // The blocks a block shares a line with (either kind, either direction), in line order.
    const std::vector<KRBlock*>& neighbours(const KRBlock* block) const;

    // Partitioning
    DomainSubgraphBlock& addSubgraphBlock(DomainSubgraph& subgraph);
    KRBlock& insertSink(const char* typeName, const std::vector<knPort_tag*>& ports);
    // The first subgraph listing the block; null when none does.
    DomainSubgraph* subgraphOf(const KRBlock* block) const;
    // The subgraph's lists are complete: its blocks are indexed now.
    void addSubgraph(DomainSubgraph* subgraph);
    const std::vector<DomainSubgraph*>& subgraphs() const { return subgraphs_; }
    const std::vector<KRBlock*>& addedBlocks() const { return added_; }

    // The phases after partitioning, in order.
    void buildNets();
    void propagate();  // raises the mismatches together
    void sortRunList();  // raises "Korrin:AlgebraicLoop"
    void buildSampleTimeTable();
    const std::vector<KRBlock*>& runList() const { return runList_; }
    const knSampleTimeTable& sampleTimeTable() const { return *table_; }
    const std::vector<knSampleTimePtr>& sampleTimeEntries() const { return tableEntries_; }

    // Link: every port of every block gets the buffer of its signal; an unconnected input
    // gets a zeroed buffer of its own.
    void layOutBuffers();
    // Pairs (source, destination) of every function-call signal, ends given as
    // (block, graphical port).
    struct PortRef {
        KRBlock* block;
        bool input;
        int port;  // graphical
    };
    std::vector<std::pair<PortRef, PortRef>> fcnCallConnections() const;

    std::string pathOf(const KRBlock* block) const;

private:
    struct Net {
        std::vector<PortRef> ports;
        std::vector<double> buffer;  // laid out at link
    };
    int netOf(const PortRef& ref) const;  // -1 when none
    int newNet();
    void join(int net, const PortRef& ref);
    void joinGatewaySignals(const DomainSubgraph& subgraph);
    bool inRunList(const KRBlock* block) const;
    knSampleTimePtr driverSampleTime(const Net& net) const;
    void resolveSampleTimes();
    void reportMismatches() const;
    bool propagateOnce();
    KRBlock& own(std::unique_ptr<KRBlock> block, const std::string& name);

    const KRPrototypeTable& prototypes_;
    std::string modelName_;
    std::vector<KRBlock*> blocks_;          // model's (not owned) and added (owned_)
    std::vector<std::unique_ptr<KRBlock>> owned_;
    std::vector<KRBlock*> added_;
    std::vector<knLine> signalLines_;
    std::vector<knLine> entityLines_;
    std::unordered_map<const KRBlock*, std::vector<KRBlock*>> neighbours_;   // of the lines above
    std::vector<DomainSubgraph*> subgraphs_;  // owned by their managers
    std::unordered_map<const KRBlock*, DomainSubgraph*> subgraphOfBlock_;   // the first that has it
    std::vector<std::pair<knPort_tag*, PortRef>> sinkJoins_;  // (port given, sink input)
    std::vector<Net> nets_;
    std::map<std::tuple<const KRBlock*, bool, int>, int> netIndex_;
    std::map<const KRBlock*, std::vector<knSampleTimePtr>> blockTs_;  // resolved
    std::vector<KRBlock*> runList_;
    std::unique_ptr<knSampleTimeTable> table_;
    std::vector<knSampleTimePtr> tableEntries_;
};

// The compile graph a compile manager's model entry points at.
knCompileGraph& knGraphOf(const DACompDomainMgr& mgr);
