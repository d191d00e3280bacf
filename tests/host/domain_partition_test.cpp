// A test domain's compile and link managers on host models: subgraphs found up to their
// gateways, the subgraph block in their place, and the link steps offered to the managers.
#include <korrin/block/kr_block.h>
#include <korrin/model/kr_block_library.h>
#include <korrin/model/kr_domain_mgr.h>
#include <korrin/model/kr_domain_subgraph.h>
#include <korrin/model/kr_domain_subgraph_block.h>
#include <korrin/sim/kr_exec_block.h>
#include <korrin/model/kr_model.h>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {
// Defines a minimal domain, with member, gateway, subgraph and sink blocks and a compile and an
// exec manager, and checks how the model partitions a chain of blocks around it. The domain name
// returned by the blocks and by both managers ties them together. During compilation the manager
// classifies blocks by type name and creates a recording subgraph; the exec manager then notes the
// blocks it is offered. Both managers report through the global seen, which the fixture clears for
// each test. The managers are registered when prototypes() first runs, which happens while the
// first model is being constructed.
constexpr const char* kDomain = "TestPartition";

// Precompile settings shared by members and gateways: equal dims on both sides and a single sample
// time. The block must already have input port 0 and output port 0, which both constructors see
// to.
void oneToOne(knBlock& block, const KrDims& dims)
{
    block.setPreCompInputPortDims(0, dims);
    block.setPreCompOutputPortDims(0, dims);
    block.setPreCompNumSampleTimes(1);
    block.setPreCompSampleTime(0, knGetTsZOHContinuous());
}

class MemberBlock : public DomainBlock {
public:
    explicit MemberBlock(KRBlockContext* context) : DomainBlock("TestMember", context)
    {
        setGrNumInputPorts(1);
        setGrNumOutputPorts(1);
    }
    KRBlock* Copy() const override { return new MemberBlock(*this); }
    const char* GetDomainName() const override { return kDomain; }
    // The member states its dims itself, where the gateway passes DYN_DIMS; the sink attached to
    // the member's output later reports width 1.
    void InitOrCheckPreCompileData() override { oneToOne(*this, KrDims()); }
};

class GatewayBlock : public DomainGatewayBlock {
public:
    // One class serves both directions. The type name, TestIn or TestOut, is what the compile
    // manager uses to tell them apart.
    GatewayBlock(const char* type, KRBlockContext* context) : DomainGatewayBlock(type, context)
    {
        setGrNumInputPorts(1);
        setGrNumOutputPorts(1);
    }
    KRBlock* Copy() const override { return new GatewayBlock(*this); }
    const char* GetDomainName() const override { return kDomain; }
    void InitOrCheckPreCompileData() override { oneToOne(*this, KrDims::DYN_DIMS); }
};

// Runs once, at the start.
class SubgraphExec : public KRExecBlock {
public:
    // An infinite next hit time means that no further hit ever comes due.
    void Output() override { setVarTsNextHitTime(std::numeric_limits<double>::infinity()); }
};

class SubgraphBlock : public DomainSubgraphBlock {
public:
    explicit SubgraphBlock(KRBlockContext* context) : DomainSubgraphBlock("TestSubgraph", context)
    {
        setCompInputPortSampleTimeHook(setSubgraphBlockCompInputPortSampleTime);
    }
    KRBlock* Copy() const override { return new SubgraphBlock(*this); }
    KRExecBlock* CreateExecutionBlock() override { return new SubgraphExec; }
    void InitOrCheckPreCompileData() override
    {
        // Port counts follow the gateways found for this subgraph, so they are set here and not in
        // the constructor, where no gateways are known yet. The chain in the test gives one input
        // and one output.
        setGrNumInputPorts(static_cast<int>(getDataInputGateways().size()));
        setGrNumOutputPorts(static_cast<int>(getDataOutputGateways().size()));
        setPreCompNumSampleTimes(2);
        setPreCompSampleTime(0, knGetTsZOHContinuous());
        setPreCompSampleTime(1, knCreateSampleTime(-2.0, 0.0));
    }
};

// Sits on signals of a subgraph without taking part in them.
class SinkBlock : public KRBlock {
public:
    // Two inputs, to match the two ports that RecordingSubgraph::Initialize hands over. No domain
    // name is given, so the sink is not a block of the test domain.
    explicit SinkBlock(KRBlockContext* context) : KRBlock("TestSink", context) { setGrNumInputPorts(2); }
    KRBlock* Copy() const override { return new SinkBlock(*this); }
};

class RecordingSubgraph : public DomainSubgraph {
public:
    using DomainSubgraph::DomainSubgraph;
    // Needs at least one member already collected, since front() on an empty list is undefined.
    void Initialize() override
    {
        initialized = true;
        KRBlock* member = getMemberBlocks().front();
        // The order of the ports sets the sink's inputs: input 0 reads the member's output and
        // input 1 the member's input, as the test checks by signal pointer.
        sink = InsertSinkBlockIntoCompGraph("TestSink", {member->getLogicalOutputPort(0), member->getLogicalInputPort(0)});
    }
    KRBlock* sink = nullptr;
    // Keeps only the indexes of the latest call.
    void SetInputSampleTimeIndexes(const std::vector<std::int32_t>& given) override { indexes = given; }
    bool initialized = false;
    std::vector<std::int32_t> indexes;
};

// Holds bare pointers and deletes nothing; they are for reading while the test's model is still
// alive.
struct Seen {
    std::vector<RecordingSubgraph*> subgraphs;  // of the last compilation
    std::vector<KRBlock*> wrapped;
    int builds = 0;
};
// Global because the managers are cloned: results kept in a manager's own fields could end up in a
// copy the test cannot reach.
Seen seen;

class CompMgr : public DACompDomainMgr {
public:
    DACompDomainMgr* clone() const override { return new CompMgr(*this); }
    const char* GetDomainName() const override { return kDomain; }
    bool IsInputGateway(KRBlock* block) const override { return block->getTypeName() == "TestIn"; }
    bool IsOutputGateway(KRBlock* block) const override { return block->getTypeName() == "TestOut"; }
    // Gain is a host block with no domain name of its own. Accepting it lets the subgraph grow
    // through it, and it is then listed as absorbed, not as a member.
    bool CanJoinSubgraph(KRBlock* block) const override { return block->getTypeName() == "Gain"; }
    DomainSubgraph* CreateSubgraph() override
    {
        // The caller gets the new object, and seen keeps a second pointer to it only so that the
        // test can look inside.
        auto* subgraph = new RecordingSubgraph(this, getNumSubgraphs());
        seen.subgraphs.push_back(subgraph);
        return subgraph;
    }
};

class ExecMgr : public DAExecDomainMgr {
public:
    DAExecDomainMgr* clone() const override { return new ExecMgr(*this); }
    const char* GetDomainName() const override { return kDomain; }
    // Notes the model block behind the exec block, so the test can compare it with model.block().
    void WrapDiscreteBlock(KRExecBlock* exec) override { seen.wrapped.push_back(exec->getBlock()); }
    void BuildExecGraphs() override { ++seen.builds; }
};

const KRPrototypeTable& prototypes()
{
    static const KRPrototypeTable table = [] {
        KRPrototypeTable t;
        knAddHostBlockPrototypes(t);
        KRBlockContext* context = knGetBlockContext();
        // The table is given bare pointers, so the blocks are static to outlive this lambda. They
        // are complete before the table is, and statics are destroyed in reverse order, so the
        // table goes first.
        static std::unique_ptr<KRBlock> blocks[] = {
            std::make_unique<MemberBlock>(context), std::make_unique<GatewayBlock>("TestIn", context),
            std::make_unique<GatewayBlock>("TestOut", context), std::make_unique<SubgraphBlock>(context),
            std::make_unique<SinkBlock>(context)};
        for (const auto& block : blocks)
            t.add(block->getTypeName(), block.get());
        // Part of the one-time setup, so both managers are in place before any model in this file
        // exists.
        DomainMgrPrototypeRegistry::get().setDefaultCompMgr(new CompMgr);
        DomainMgrPrototypeRegistry::get().setDefaultExecMgr(new ExecMgr);
        return t;
    }();
    return table;
}

class DomainPartitionTest : public ::testing::Test {
protected:
    // Drops pointers left from the previous test's model. Members are initialized before this body
    // runs, so the new model already exists when seen is cleared.
    DomainPartitionTest() { seen = {}; }
    KRModel model{prototypes(), "p"};

    // constant -> in -> member -> gain (absorbed) -> out -> logger
    void buildChain()
    {
        // Blocks come first because the signal lines below refer to them by name.
        for (const auto& [type, name] : std::vector<std::pair<const char*, const char*>>{
                 {"Constant", "c"}, {"TestIn", "in"}, {"TestMember", "m"}, {"Gain", "g"}, {"TestOut", "out"},
                 {"SignalLogger", "log"}})
            model.addBlock(type, name);
        model.addSignalLine("c", 0, "in", 0);
        model.addSignalLine("in", 0, "m", 0);
        model.addSignalLine("m", 0, "g", 0);
        model.addSignalLine("g", 0, "out", 0);
        model.addSignalLine("out", 0, "log", 0);
    }
};

TEST_F(DomainPartitionTest, SubgraphGrowsUpToItsGatewaysAndItsBlockTakesTheirPlace)
{
    buildChain();
    model.setTimes(0.0, 1.0);
    model.simulate();

    // Stops the test here on a wrong count, since the next line indexes the vector.
    ASSERT_EQ(seen.subgraphs.size(), 1u);
    RecordingSubgraph& subgraph = *seen.subgraphs[0];
    EXPECT_TRUE(subgraph.initialized);
    EXPECT_EQ(subgraph.getDataInputGateways(), std::vector<KRBlock*>{&model.block("in")});
    EXPECT_EQ(subgraph.getDataOutputGateways(), std::vector<KRBlock*>{&model.block("out")});
    EXPECT_EQ(subgraph.getMemberBlocks(), std::vector<KRBlock*>{&model.block("m")});
    EXPECT_EQ(subgraph.getAbsorbedBlocks(), std::vector<KRBlock*>{&model.block("g")});
    EXPECT_EQ(subgraph.indexes, std::vector<std::int32_t>{0});  // the constant's ZOH rate

    const std::vector<KRBlock*> runList = model.sortedRunList();
    // Of the six blocks added, in, m, g and out give way to the subgraph block, leaving c and log;
    // with the subgraph block and the sink that makes four.
    ASSERT_EQ(runList.size(), 4u);  // the sink is outside the subgraph
    EXPECT_EQ(runList[0], &model.block("c"));
    EXPECT_EQ(runList[1], subgraph.getSubgraphBlock());
    EXPECT_EQ(runList[2], &model.block("log"));
    EXPECT_EQ(runList[3], subgraph.sink);
    EXPECT_EQ(model.blockPath(subgraph.getSubgraphBlock()->getHandle()), "p/TestSubgraph1");
    // The subgraph block's ports carry the gateways' outer signals.
    EXPECT_EQ(subgraph.getSubgraphBlock()->getCompInputPortWidth(0), 1);
    // Comparing pointers and not values shows that the subgraph block reads the constant's own
    // signal and not a copy of it.
    EXPECT_EQ(subgraph.getSubgraphBlock()->getSimBlockForBlock()->getInputSignalPtr(0),
              model.block("c").getSimBlockForBlock()->getOutputSignalPtr(0));
    EXPECT_EQ(subgraph.getSubgraphBlock()->getSimBlockForBlock()->getOutputSignalPtr(0),
              model.block("log").getSimBlockForBlock()->getInputSignalPtr(0));
    // The inserted sink reads the signals of the ports it was given.
    ASSERT_NE(subgraph.sink, nullptr);
    const KRExecBlock* sink = subgraph.sink->getSimBlockForBlock();
    EXPECT_EQ(sink->getInputSignalPtr(0), model.block("m").getSimBlockForBlock()->getOutputSignalPtr(0));
    EXPECT_EQ(sink->getInputSignalPtr(1), model.block("m").getSimBlockForBlock()->getInputSignalPtr(0));
    EXPECT_EQ(subgraph.sink->getCompInputPortWidth(0), 1);
    // Only the absorbed gain is offered for wrapping; the member, the gateways and the blocks
    // outside the subgraph are not.
    EXPECT_EQ(seen.wrapped, std::vector<KRBlock*>{&model.block("g")});
    EXPECT_EQ(seen.builds, 1);
}

TEST_F(DomainPartitionTest, DomainBlockWiredStraightToAHostBlockIsRefused)
{
    // No gateway stands between the member and the logger, which is the connection that must be
    // refused.
    model.addBlock("TestMember", "m");
    model.addBlock("SignalLogger", "log");
    model.addSignalLine("m", 0, "log", 0);
    try {
        model.compile();
        // Reached only if compile() returns normally; the exception skips it.
        FAIL() << "compiled";
    } catch (const knsvDiagnosticException& e) {
        EXPECT_EQ(e.identifier(), "Korrin:InvalidDomainConnection");
        // The first diagnostic item holds both ends of the line, the source block before the
        // destination.
        EXPECT_EQ(model.blockPaths(e.diagnostic().items.at(0)), "p/m, p/log");
    }
}
}  // namespace
