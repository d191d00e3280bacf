// The tables of compiled subgraphs: one node per member in member order, slices that tile
// their tables, peers by handle, and the attributes of generated entities.
#include "c_program.h"
#include "codegen_models.h"

#include "codegen/SubgraphSerializer.h"

#include "core/AttribDef.h"
#include "core/EntityDef.h"
#include "core/EntityList.h"
#include "core/HXExecSubgraph.h"
#include "core/HXSubgraphExecBlock.h"
#include "framework/HXBlock.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace codegentest;
using Table = SubgraphSerializer::Table;

namespace {

// Registers the parameter injectors of each member before the build. The first test finds the
// server's injectors gone once its tables are written, so this helper registers them anew on each
// call.
void Build(SubgraphSerializer& serializer, const HXCompSubgraph& subgraph)
{
    // The cast to a reference throws std::bad_cast for a member that is not an HXBlock, so an
    // unexpected member fails the test instead of being passed over.
    for (KRBlock* member : subgraph.getMemberBlocks())
        dynamic_cast<HXBlock&>(*member).RegisterParamInjectors();
    serializer.Build(subgraph);
}

// Signal port t of the server fed through a gateway, its entity input open, the sink's count
// logged twice; names with newlines.
class ServerChain : public ::testing::Test {
protected:
    // Only the server, the delay and the sink become nodes. The three gateways get a table of
    // their own, and the constant and the loggers appear in neither.
    void SetUp() override
    {
        m.Add("Constant", "Time", {{"Value", "2"}});
        m.Add("KR2HXGateway", "In");
        m.Add("NServer", "Server", {{"ServiceTimeFrom", "Signal port t"}});
        // 0.25 has an exact binary form, so its expected text can be written down digit by digit.
        m.Add("InfiniteServer", "Delay", {{"ServiceTime", "0.25"}});
        // The statistic gives the sink the signal output that both output gateways read. The
        // newline in its name shows later that node names and gateway names are written
        // differently.
        m.Add("EntitySink", "Sink\nA", {{"StatNumberArrived", "On"}});
        m.model.addSignalLine("Time", 0, "In", 0);
        m.model.addSignalLine("In", 0, "Server", 0);
        m.Entity("Server", "Delay");
        m.Entity("Delay", "Sink\nA");
        m.Add("HX2KRGateway", "Out\n1");
        m.Add("HX2KRGateway", "Out2");
        m.Add("SignalLogger", "Log1");
        m.Add("SignalLogger", "Log2");
        // Two lines leave the same sink port, which makes two records in the sink's slice of
        // signal outputs.
        m.model.addSignalLine("Sink\nA", 0, "Out\n1", 0);
        m.model.addSignalLine("Sink\nA", 0, "Out2", 0);
        m.model.addSignalLine("Out\n1", 0, "Log1", 0);
        m.model.addSignalLine("Out2", 0, "Log2", 0);
        // The build comes last, because the tables describe the subgraph as it is connected at
        // that moment.
        Build(serializer, m.Subgraph());
    }
    const EmittableTable& T(Table table) const { return serializer.GetTable(table); }
    const EmittableRecord& Node(std::size_t i) const { return T(SubgraphSerializer::kNodes).GetRecord(i); }

    LibraryModel m;
    SubgraphSerializer serializer;
};

TEST_F(ServerChain, HasOneNodePerMemberWithItsParametersAndAName)
{
    // This is an assertion, not an expectation, because the loop below reads records 0 to 2.
    ASSERT_EQ(T(SubgraphSerializer::kNodes).GetCount(), 3u);
    const struct {
        const char* block;
        const char* type;
        const char* name;
        std::size_t numParams;
    } expected[] = {{"Server", "\"NServer\"", "\"Server\"", 11},
                    {"Delay", "\"InfiniteServer\"", "\"Delay\"", 10},
                    {"Sink\nA", "\"EntitySink\"", "\"Sink A\"", 2}};
    // The nodes are expected in member order, which follows the entity path here: server, delay,
    // sink.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Value(Node(i), "BLK_ID"), Text(m.Handle(expected[i].block)));
        EXPECT_EQ(Value(Node(i), "BLK_TYPE"), expected[i].type);
        // A newline in a node's name is written as a space, so "Sink\nA" becomes "Sink A".
        EXPECT_EQ(Value(Node(i), "BLK_NAME"), expected[i].name);
        EXPECT_EQ(Count(Node(i), "NUM_BPARAMS"), expected[i].numParams);
        // The file holds only indexes and counts. Its pointer fields start as 0 and are filled in
        // when the run-time sets the nodes up.
        EXPECT_EQ(Value(Node(i), "PTR_BPARAMS"), "0");
    }
    // Parameters by name, their texts in the text form.
    const EmittableRecord& serviceTime = T(SubgraphSerializer::kParams).GetRecord(11 + 1);
    // The server's 11 parameters take records 0 to 10, so the delay's begin at 11 and record 11 +
    // 1 is its second. The element is named after the parameter itself.
    EXPECT_EQ(serviceTime.GetElement(0)->GetName(), "ServiceTime");
    // Seventeen significant digits are enough to read any double back exactly. The quotes are
    // there because each parameter travels as text.
    EXPECT_EQ(serviceTime.GetElement(0)->GetValueText(), "\"2.5000000000000000e-01\"");
    // The injectors are gone with the tables written.
    EXPECT_TRUE(dynamic_cast<HXBlock&>(m.model.block("Server")).GetParamInjectors().empty());
}

TEST_F(ServerChain, SlicesTileEveryTableWithoutGapsOrOverlaps)
{
    // Each row pairs a table with the two node fields that cut it into slices, one holding the
    // start index and one the length.
    const struct {
        Table table;
        const char* idx;
        const char* num;
    } slices[] = {{SubgraphSerializer::kParams, "IDX_BPARAMS", "NUM_BPARAMS"},
                  {SubgraphSerializer::kInHxConn, "IDX_INHXCONN", "NUM_INHXCONN"},
                  {SubgraphSerializer::kOutHxConn, "IDX_OUTHXCONN", "NUM_OUTHXCONN"},
                  {SubgraphSerializer::kInKrConn, "IDX_INKRCONN", "NUM_INKRCONN"},
                  {SubgraphSerializer::kOutKrConn, "IDX_OUTKRCONN", "NUM_OUTKRCONN"}};
    for (const auto& slice : slices) {
        // Holds where the next slice must start, which is the sum of the lengths before it. For
        // the parameters it runs 0, 11, 21 and ends at 23.
        std::size_t next = 0;
        for (std::size_t i = 0; i < T(SubgraphSerializer::kNodes).GetCount(); ++i) {
            // An empty slice must still carry the running index: the sink has no entity output, so
            // its slice starts at 2 with length 0.
            EXPECT_EQ(Count(Node(i), slice.idx), next) << slice.idx << " of node " << i;
            next += Count(Node(i), slice.num);
        }
        // Records left over behind the last slice would pass the checks of the start indexes and
        // show up only here.
        EXPECT_EQ(next, T(slice.table).GetCount()) << slice.num;
    }
}

TEST_F(ServerChain, ConnectionsNameTheirPeersByHandleAndPortOrMinusOne)
{
    // Joins both fields of a record as "handle port", so that one comparison covers the pair.
    const auto connection = [&](Table table, std::size_t i) {
        const EmittableRecord& record = T(table).GetRecord(i);
        return Value(record, "CONN_BLK_ID") + " " + Value(record, "CONN_PORT_IDX");
    };
    // The handle is a double and the port an int, so the two halves of an open port's record are
    // formatted differently.
    const std::string none = Text(-1.0) + " -1";
    // Collects the whole table, so a missing, extra or misplaced record fails the comparison.
    const auto all = [&](Table table) {
        std::vector<std::string> rows;
        for (std::size_t i = 0; i < T(table).GetCount(); ++i)
            rows.push_back(connection(table, i));
        return rows;
    };
    // Entity ports, one record each: the server's open input, then the chain.
    EXPECT_EQ(all(SubgraphSerializer::kInHxConn),
              (std::vector<std::string>{none, Text(m.Handle("Server")) + " 0",
                                        Text(m.Handle("Delay")) + " 0"}));
    // There are two rows for three nodes, because the sink has no entity output. An output's row
    // names the input it leads to.
    EXPECT_EQ(all(SubgraphSerializer::kOutHxConn),
              (std::vector<std::string>{Text(m.Handle("Delay")) + " 0",
                                        Text(m.Handle("Sink\nA")) + " 0"}));
    // Signal ports, one record per connection: the server's t from the gateway, the sink's
    // count to both output gateways in handle order; ports without lines add none.
    EXPECT_EQ(Count(Node(0), "NUM_INKRCONN"), 1u);
    // The server is the first node, so its slice starts at record 0.
    EXPECT_EQ(connection(SubgraphSerializer::kInKrConn, 0), Text(m.Handle("In")) + " 0");
    EXPECT_EQ(Count(Node(2), "NUM_OUTKRCONN"), 2u);
    // Sorting the two handles keeps the expectation independent of which gateway was given the
    // lower one.
    const double first = std::min(m.Handle("Out\n1"), m.Handle("Out2"));
    const double second = std::max(m.Handle("Out\n1"), m.Handle("Out2"));
    // The start is read from the node, so the check does not depend on how many records come
    // before the sink's slice.
    const std::size_t at = Count(Node(2), "IDX_OUTKRCONN");
    EXPECT_EQ(connection(SubgraphSerializer::kOutKrConn, at), Text(first) + " 0");
    EXPECT_EQ(connection(SubgraphSerializer::kOutKrConn, at + 1), Text(second) + " 0");
}

TEST_F(ServerChain, GatewaysComeInputsFirstWithTheirSignalAndPeer)
{
    const EmittableTable& gateways = T(SubgraphSerializer::kGatewayNodes);
    ASSERT_EQ(gateways.GetCount(), 3u);
    const EmittableRecord& in = gateways.GetRecord(0);
    EXPECT_EQ(Value(in, "GW_BLK_ID"), Text(m.Handle("In")));
    EXPECT_EQ(Value(in, "GW_BLK_TYPE"), "\"KR2HXGateway\"");
    EXPECT_EQ(Value(in, "GW_PORT_WIDTH"), "1");
    EXPECT_EQ(Value(in, "GW_PORT_DTYPE"), "0");
    // The peer of an input gateway is the block port it feeds, while for an output gateway it is
    // the port it reads, as checked below.
    EXPECT_EQ(Value(in, "CONN_BLK_ID") + " " + Value(in, "CONN_BLK_PRT"),
              Text(m.Handle("Server")) + " 0");
    const EmittableRecord& out = gateways.GetRecord(1);
    EXPECT_EQ(Value(out, "GW_BLK_TYPE"), "\"HX2KRGateway\"");
    // A gateway's name is written as it is, its newline escaped.
    EXPECT_EQ(Value(out, "GW_BLK_NAME"), "\"Out\\n1\"");
    EXPECT_EQ(Value(out, "CONN_BLK_ID") + " " + Value(out, "CONN_BLK_PRT"),
              Text(m.Handle("Sink\nA")) + " 0");
    // No attributes: the empty tables.
    EXPECT_EQ(T(SubgraphSerializer::kAttributeDefs).GetCount(), 0u);
    EXPECT_EQ(T(SubgraphSerializer::kDataInfos).GetCount(), 0u);
}

// Attributes of generated entities: equal descriptions share one record, and each
// description's dims follow each other from its start index.
TEST(SubgraphSerializerAttributes, EqualDescriptionsShareOneRecord)
{
    LibraryModel m;
    m.Add("InfiniteServer", "Delay");
    m.Add("EntitySink", "Sink");
    m.Entity("Delay", "Sink");
    const HXCompSubgraph& subgraph = m.Subgraph();
    // The attributes are added to the definition of the blank prototype, which the subgraph's
    // entity list holds.
    const EntityDef& blank =
        *subgraph.GetSubgraphExecBlock().GetSubgraph()->GetEntityList()->GetBlankPrototype().GetEntityDef();
    const int matrix[] = {2, 3};
    // Adds an attribute whose default is all zeros, with as many doubles as the shape asks for.
    // The definition is reached as const, hence the cast.
    const auto add = [&](const char* name, PointeeRef<DesDataInfo> shape) {
        const_cast<EntityDef&>(blank).AddAttribDef(PointeeRef<AttribDef>(
            new AttribDefDesData(name, 5, shape, DesData(shape, std::vector<double>(
                                                                 shape->GetNumDoubles(), 0.0)),
                                 false)));
    };
    // "A" and "C" get separate objects of equal content, so they can share a record only if
    // descriptions are compared by value.
    add("A", PointeeRef<DesDataInfo>(new DesDataInfo(6, 0, 0, 0, 2, matrix)));
    add("B", PointeeRef<DesDataInfo>(new DesDataInfo(1)));
    add("C", PointeeRef<DesDataInfo>(new DesDataInfo(6, 0, 0, 0, 2, matrix)));
    SubgraphSerializer serializer;
    // The build must follow the additions, or the attributes would be missing from the tables.
    Build(serializer, subgraph);

    const EmittableTable& attributes = serializer.GetTable(SubgraphSerializer::kAttributeDefs);
    ASSERT_EQ(attributes.GetCount(), 3u);
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < 3; ++i)
        rows.push_back(Value(attributes.GetRecord(i), "ATTRIB_NAME") + " " +
                       Value(attributes.GetRecord(i), "IDX_DESDATAINFO"));
    // "A" brings description 0 and "B" description 1, then "C" finds 0 again.
    EXPECT_EQ(rows, (std::vector<std::string>{"\"A\" 0", "\"B\" 1", "\"C\" 0"}));
    const EmittableTable& infos = serializer.GetTable(SubgraphSerializer::kDataInfos);
    const EmittableTable& dims = serializer.GetTable(SubgraphSerializer::kDataDims);
    ASSERT_EQ(infos.GetCount(), 2u);
    const auto info = [&](std::size_t i) {
        const EmittableRecord& r = infos.GetRecord(i);
        return Value(r, "W") + " " + Value(r, "numDims") + " " + Value(r, "START_IDX_DIMS") + " " +
               Value(r, "CPLX");
    };
    EXPECT_EQ(info(0), "6 2 0 0");
    // The matrix took dims 0 and 1, so the scalar's single dim starts at index 2.
    EXPECT_EQ(info(1), "1 1 2 0");
    ASSERT_EQ(dims.GetCount(), 3u);
    // The texts are joined, not added: "2" and "3" from the matrix, then "1" from the scalar.
    EXPECT_EQ(Value(dims.GetRecord(0), "DIM") + Value(dims.GetRecord(1), "DIM") +
                  Value(dims.GetRecord(2), "DIM"),
              "231");
}

}  // namespace
