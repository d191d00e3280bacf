/*
 * Turns a subgraph into records held in memory, then has them printed as C tables into a file that
 * the host names. Building walks the gateways, the member blocks and the attributes of the
 * executable subgraph, appending to tables_, and writing reads those same tables. A node finds its
 * parameters and connections by start index and count, so the order in which records are appended
 * is part of the result. The tables and dataInfos_ only grow, so a second build on the same object
 * adds to what the first left.
 */
#include "codegen/SubgraphSerializer.h"

#include "codegen/BlockHandle.h"

#include "core/DesSignalInport.h"
#include "core/DesSignalOutport.h"
#include "core/HXExecBlock.h"
#include "core/HXExecSubgraph.h"
#include "core/HXSubgraphExecBlock.h"
#include "framework/BlkToBParamInjector.h"
#include "framework/HXBlock.h"
#include "framework/HXCompSubgraph.h"
#include "framework/HostFunctionCall.h"

#include <korrin/block/kr_block.h>
#include <korrin/env/kn_host_functions.h>
#include <korrin/env/zx.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <utility>

namespace {
// Record slots, in the field order of hx_cg_defs.h.
enum GatewaySlot {
    // The closing enumerator is the number of fields and sizes the record, so a new slot goes
    // before it.
    kGwId, kGwType, kGwName, kGwWidth, kGwDataType, kGwPeerId, kGwPeerPort, kGwSlots
};
enum NodeSlot {
    kBlkId, kBlkType, kBlkName,
    // The slots of a slice stay together as index, count, pointer: SetSlice is given the first and
    // reaches the others by adding 1 and 2.
    kIdxParams, kNumParams, kPtrParams,
    kIdxInHx, kNumInHx, kPtrInHx,
    kIdxOutHx, kNumOutHx, kPtrOutHx,
    kIdxInKr, kNumInKr, kPtrInKr,
    kIdxOutKr, kNumOutKr, kPtrOutKr,
    kNodeSlots
};

template <class T>
std::unique_ptr<EmittableBase> Element(const char* name, T value)
{
    // The deduced C++ type of the value selects the Emittable, which is why callers cast where a
    // field needs another type, as with the size_t gateway width.
    return std::make_unique<Emittable<T>>(name, std::move(value));
}

std::unique_ptr<EmittableRecord> Connection(const char* type, double handle, int port)
{
    // Both fields are set by position, handle before port, as InHxConn declares them; the other
    // three connection types are typedefs of it.
    auto record = std::make_unique<EmittableRecord>(type, 2);
    record->SetElement(0, Element("CONN_BLK_ID", handle));
    record->SetElement(1, Element("CONN_PORT_IDX", port));
    return record;
}

// A peer as the tables name it; -1.0 and -1 for none.
std::pair<double, int> PeerKey(const HXExecBlock* block, int port)
{
    // Handles travel as doubles, so a missing peer can be marked by a negative handle and still
    // fit the same field.
    return block != nullptr ? std::pair{BlockHandleNumber(block), port} : std::pair{-1.0, -1};
}

// The slice a node's block adds to a table: index, count, and the pointer the run-time fills.
void SetSlice(EmittableRecord& node, int firstSlot, const char* idx, const char* num,
              const char* ptr, std::size_t start, std::size_t count)
{
    // The index and count are size_t, as in RTHxNode. The pointer can only be known once the
    // program runs, so a null holds its place and keeps the later fields aligned.
    node.SetElement(firstSlot, Element(idx, start));
    node.SetElement(firstSlot + 1, Element(num, count));
    node.SetElement(firstSlot + 2, std::make_unique<DataNull>(ptr));
}

std::string NewlinesAsBlanks(std::string text)
{
    // Each newline is swapped for one blank, so the text keeps its length: a name of "Entity",
    // newline, "Queue" becomes "Entity Queue".
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

[[noreturn]] void RaiseFileNameError(const std::string& detail)
{
    // The detail follows the quoted function name directly, so it must bring its own leading
    // blank, as in " answered no text".
    const std::string message =
        "The host environment named no file for the generated subgraph (\"halvexCgSetup\"" +
        detail + ").";
    knsvThrowIExceptionFromDiagnostic(
        knsvCreateDiagnosticFromIdAndMsg("Halvex:CodeGenerationFileName", message.c_str()),
        nullptr);
}

std::string FileNameFromHost(double handle, const std::string& name)
{
    ZxArrayList arrays;
    zxArray* arguments[2] = {arrays.AddDoubleScalar(handle), arrays.AddStdString(name)};
    zxArray* results[1] = {nullptr};
    // A failure inside the host function comes back as a diagnostic, so it can be reported under
    // this file's own identifier with the host's message inside.
    const knsvDiagnosticPtr failure =
        inCallFcnWithTrap(1, results, 2, arguments, "halvexCgSetup");
    // The result joins the list before either check below can raise.
    arrays.AddArray(results[0]);
    // A diagnostic without items does not count as a failure; the count also guards the call of
    // front().
    if (failure != nullptr && knsvGetNumItemsInDiagnostic(failure) > 0)
        RaiseFileNameError(" failed: " + failure->items.front().message);
    // zxArrayToString allocates its buffer, so zxFree is the deleter. A missing or non-text result
    // gives null here and is treated like an empty answer below.
    std::unique_ptr<char, decltype(&zxFree)> text(
        results[0] != nullptr && zxIsChar(results[0]) ? zxArrayToString(results[0]) : nullptr,
        &zxFree);
    if (text == nullptr || *text == '\0')
        RaiseFileNameError(" answered no text");
    // The return value is a std::string copied from the buffer before the buffer is released.
    return text.get();
}
}  // namespace

SubgraphSerializer::SubgraphSerializer()
{
    // Every access is by Table enumerator, so the rows below must keep the order of that enum; a
    // swapped row would send records to a table of another type.
    tables_.reserve(kNumTables);
    // The first pair is spelled out because it fixes the element type of the list; the braces
    // after it convert to that type.
    for (auto [type, variable] : {std::pair{"RTGatewayNode", "myRTGatewayNode"},
                                  {"RTHxNode", "myRTHxNode"},
                                  {"BParams", "myBParams"},
                                  {"InHxConn", "myInHxConn"},
                                  {"OutHxConn", "myOutHxConn"},
                                  {"InKrConn", "myInKrConn"},
                                  {"OutKrConn", "myOutKrConn"},
                                  {"AttributeDef", "myAttributeDef"},
                                  {"DesDataInfoSer", "myDesDataInfo"},
                                  {"DesDataDims", "myDesDataDims"}})
        tables_.emplace_back(type, variable);
}

void SubgraphSerializer::Serialize(const HXCompSubgraph& subgraph, const std::string& name)
{
    Build(subgraph);
    const std::vector<KRBlock*>& members = subgraph.getMemberBlocks();
    // A subgraph without members is still written: the host is then asked with handle -1.0.
    Write(members.empty() ? -1.0 : BlockHandleNumber(*members.front()), name);
}

void SubgraphSerializer::Build(const HXCompSubgraph& subgraph)
{
    // The compiled subgraph supplies the member and gateway lists, the executable one the peers
    // and attributes, so both are passed on.
    HXExecSubgraph& exec = *subgraph.GetSubgraphExecBlock().GetSubgraph();
    AddGatewayNodes(subgraph, exec);
    AddBlockNodes(subgraph, exec);
    // This must come before AddDataInfos, which writes the descriptions that this step collects in
    // dataInfos_.
    AddAttributeDefs(exec);
    AddDataInfos();
}

void SubgraphSerializer::Write(double handle, const std::string& name)
{
    // The name is settled before the stream opens, so a host failure cannot leave a truncated file
    // behind.
    const std::string fileName = FileNameFromHost(handle, name);
    std::ofstream file(fileName, std::ios::out | std::ios::trunc);
    // EmitTargetFile takes an array of pointers; these point into tables_, which does not change
    // while the file is written.
    std::vector<EmittableTable*> tables;
    for (EmittableTable& table : tables_)
        tables.push_back(&table);
    EmitTargetFile(file, tables.data(), tables.size());
    // Closing flushes what is still buffered, so the test comes after it: the one check then
    // covers a failed open, a failed write and a failed flush.
    file.close();
    if (file.fail())
        ThrowEmitterError();
}

void SubgraphSerializer::AddGatewayNodes(const HXCompSubgraph& subgraph, HXExecSubgraph& exec)
{
    // Input gateways come first in the table, output gateways after them, each group in the
    // subgraph's own order.
    for (const KRBlock* gateway : subgraph.getDataInputGateways())
        AddGatewayNode(*gateway, exec, true);
    for (const KRBlock* gateway : subgraph.getDataOutputGateways())
        AddGatewayNode(*gateway, exec, false);
}

void SubgraphSerializer::AddGatewayNode(const KRBlock& gateway, HXExecSubgraph& exec, bool input)
{
    auto record = std::make_unique<EmittableRecord>("RTGatewayNode", kGwSlots);
    record->SetElement(kGwId, Element("GW_BLK_ID", BlockHandleNumber(gateway)));
    record->SetElement(kGwType, Element("GW_BLK_TYPE", gateway.getTypeName()));
    record->SetElement(kGwName, Element("GW_BLK_NAME", gateway.getGrName()));
    // A host-to-discrete gateway's signal enters at its input and leaves into the subgraph
    // at its output; the other way round for a discrete-to-host one.
    const int width = input ? gateway.getCompInputPortWidth(0) : gateway.getCompOutputPortWidth(0);
    const int dataType = input ? gateway.getCompInputPortAliasedThruDataType(0)
                               : gateway.getCompOutputPortAliasedThruDataType(0);
    // A width that is not positive is written as 0, since casting -1 to size_t would give a huge
    // number.
    record->SetElement(kGwWidth,
                       Element("GW_PORT_WIDTH", static_cast<std::size_t>(width > 0 ? width : 0)));
    record->SetElement(kGwDataType, Element("GW_PORT_DTYPE", dataType));
    std::pair<double, int> peer{-1.0, -1};
    // FindExecBlock takes a non-const pointer, hence the cast. A gateway without an exec block
    // keeps the missing-peer pair, whereas a member block without one raises.
    if (HXExecBlock* execBlock = exec.FindExecBlock(const_cast<KRBlock*>(&gateway))) {
        const DesPort* port = input ? static_cast<const DesPort*>(execBlock->GetSignalOutport(0))
                                    : static_cast<const DesPort*>(execBlock->GetSignalInport(0));
        // The record has room for one peer, so only peer 0 of port 0 is written, even if the port
        // has several.
        if (port != nullptr && port->GetNumPeers() > 0)
            peer = PeerKey(port->GetPeerOwner(0), port->GetPeerNumber(0));
    }
    record->SetElement(kGwPeerId, Element("CONN_BLK_ID", peer.first));
    record->SetElement(kGwPeerPort, Element("CONN_BLK_PRT", peer.second));
    tables_[kGatewayNodes].Add(std::move(record));
}

void SubgraphSerializer::AddBlockNodes(const HXCompSubgraph& subgraph, HXExecSubgraph& exec)
{
    for (KRBlock* block : subgraph.getMemberBlocks()) {
        auto node = std::make_unique<EmittableRecord>("RTHxNode", kNodeSlots);
        SetBlockIdentity(*node, *block);
        // The cast to a reference throws std::bad_cast for a member that is no HXBlock, so the
        // static_cast further down is reached only by blocks that are one.
        AddBlockParams(*node, dynamic_cast<HXBlock&>(*block));
        HXExecBlock* execBlock = exec.FindExecBlock(block);
        if (execBlock == nullptr)
            static_cast<HXBlock*>(block)->ThrowBlockError(
                "HalvexDDv2:BlockError", "Block '" + block->getFullPath() + "' has no exec block.");
        AddEntityConnections(*node, *execBlock);
        AddSignalConnections(*node, *execBlock);
        // The node is added once all its slices are set; nodes therefore stand in member order.
        tables_[kNodes].Add(std::move(node));
    }
}

void SubgraphSerializer::SetBlockIdentity(EmittableRecord& node, const KRBlock& block)
{
    node.SetElement(kBlkId, Element("BLK_ID", BlockHandleNumber(block)));
    node.SetElement(kBlkType, Element("BLK_TYPE", block.getTypeName()));
    node.SetElement(kBlkName, Element("BLK_NAME", NewlinesAsBlanks(block.getGrName())));
}

void SubgraphSerializer::AddBlockParams(EmittableRecord& node, HXBlock& block)
{
    EmittableTable& params = tables_[kParams];
    // The count before the block's own records is its start index. With 5 records in the table and
    // 3 parameters the slice is index 5, count 3, and the next block starts at 8.
    const std::size_t start = params.GetCount();
    for (const auto& injector : block.GetParamInjectors()) {
        auto record = std::make_unique<EmittableRecord>("BParams", 1);
        record->SetElement(0, std::make_unique<Emittable<std::string>>(injector->GetName(),
                                                                       injector->GetValueText()));
        params.Add(std::move(record));
    }
    SetSlice(node, kIdxParams, "IDX_BPARAMS", "NUM_BPARAMS", "PTR_BPARAMS", start,
             params.GetCount() - start);
    // The injectors go only after their names and value texts have been put into records.
    block.DeleteParamInjectors();
}

void SubgraphSerializer::AddEntityConnections(EmittableRecord& node, HXExecBlock& block)
{
    // Every entity port yields exactly one key, connected or not, so a record's position within
    // the slice is the port's index. Dropping the missing peers would shift the ports behind them.
    const auto firstPeers = [](const std::vector<PortPeer>& ports) {
        std::vector<PeerKeys> keys;
        for (const PortPeer& peer : ports)
            keys.push_back({PeerKey(peer.block, peer.number)});
        return keys;
    };
    AddConnections(node, kInHxConn, kIdxInHx, firstPeers(block.GetEntityInportConnections()));
    AddConnections(node, kOutHxConn, kIdxOutHx, firstPeers(block.GetEntityOutportConnections()));
}

void SubgraphSerializer::AddSignalConnections(EmittableRecord& node, HXExecBlock& block)
{
    // The peers come keyed by address: ordered by handle and port, the file is the same on
    // every run.
    const auto allPeers = [](const std::vector<std::map<HXExecBlock*, int>>& ports) {
        // A signal port can have several peers or none, and one without peers adds no record:
        // ports with 2, 0 and 1 peers give a slice of 3.
        std::vector<PeerKeys> keys(ports.size());
        for (std::size_t i = 0; i < ports.size(); ++i) {
            for (const auto& [peer, port] : ports[i])
                keys[i].push_back(PeerKey(peer, port));
            // Pairs compare by handle first and by port on a tie, so (12.0, 1) precedes (12.0, 2),
            // and both precede (15.0, 0).
            std::sort(keys[i].begin(), keys[i].end());
        }
        return keys;
    };
    AddConnections(node, kInKrConn, kIdxInKr, allPeers(block.GetSignalInportConnections()));
    AddConnections(node, kOutKrConn, kIdxOutKr, allPeers(block.GetSignalOutportConnections()));
}

void SubgraphSerializer::AddConnections(EmittableRecord& node, Table table, int firstSlot,
                                        const std::vector<PeerKeys>& ports)
{
    // Rows follow the four connection tables of the Table enum, which must stay adjacent and in
    // this order: kInKrConn is 5 and kInHxConn 3, so it takes row 2.
    static const char* const kSliceNames[][3] = {
        {"IDX_INHXCONN", "NUM_INHXCONN", "PTR_INHXCONN"},
        {"IDX_OUTHXCONN", "NUM_OUTHXCONN", "PTR_OUTHXCONN"},
        {"IDX_INKRCONN", "NUM_INKRCONN", "PTR_INKRCONN"},
        {"IDX_OUTKRCONN", "NUM_OUTKRCONN", "PTR_OUTKRCONN"},
    };
    EmittableTable& records = tables_[table];
    const std::size_t start = records.GetCount();
    // Records go in port by port, so one node's connections form an unbroken run that index and
    // count can describe.
    for (const PeerKeys& peers : ports)
        for (const auto& [handle, port] : peers)
            records.Add(Connection(records.GetRecordType().c_str(), handle, port));
    const char* const* names = kSliceNames[table - kInHxConn];
    SetSlice(node, firstSlot, names[0], names[1], names[2], start, records.GetCount() - start);
}

void SubgraphSerializer::AddAttributeDefs(const HXExecSubgraph& exec)
{
    std::vector<std::pair<std::string, PointeeRef<DesDataInfo>>> attributes;
    exec.GetBlankEntityAttributes(attributes);
    for (const auto& [name, info] : attributes) {
        // Attributes with equal descriptions share one entry. IsEqual compares the contents, so
        // separate objects that describe the same thing are also merged.
        auto same = std::find_if(dataInfos_.begin(), dataInfos_.end(),
                                 [&](const PointeeRef<DesDataInfo>& known) {
                                     return known->IsEqual(*info);
                                 });
        // Taken before push_back, which may move the vector's storage and invalidate the iterator.
        // For a new description it equals the old size, the index it is about to get: with 2
        // known, 2.
        const auto position = static_cast<std::size_t>(same - dataInfos_.begin());
        if (same == dataInfos_.end())
            dataInfos_.push_back(info);
        auto record = std::make_unique<EmittableRecord>("AttributeDef", 2);
        record->SetElement(0, Element("ATTRIB_NAME", name));
        record->SetElement(1, Element("IDX_DESDATAINFO", position));
        tables_[kAttributeDefs].Add(std::move(record));
    }
}

void SubgraphSerializer::AddDataInfos()
{
    EmittableTable& dims = tables_[kDataDims];
    // Entries are written in the order of dataInfos_, so the positions stored in the attribute
    // records are valid indexes into this table.
    for (const PointeeRef<DesDataInfo>& info : dataInfos_) {
        auto record = std::make_unique<EmittableRecord>("DesDataInfoSer", 4);
        DimsInfo_T dimsInfo{};
        info->GetDimsInfo(dimsInfo);
        // The dims array that GetDimsInfo hands over is released here with std::free, also when a
        // later step throws.
        std::unique_ptr<int, decltype(&std::free)> copy(dimsInfo.dims, &std::free);
        // Without an array the count is written as 0, whatever numDims says, so the loop below
        // never reads through null.
        const int numDims = copy != nullptr ? dimsInfo.numDims : 0;
        record->SetElement(0, Element("W", info->GetWidth()));
        record->SetElement(1, Element("numDims", numDims));
        // Read before this description's own sizes are added. Descriptions with sizes {3} and {2,
        // 4} start at 0 and 1 and leave 3 records in the table.
        record->SetElement(2, Element("START_IDX_DIMS", static_cast<int>(dims.GetCount())));
        record->SetElement(3, Element("CPLX", info->GetComplexity()));
        tables_[kDataInfos].Add(std::move(record));
        for (int d = 0; d < numDims; ++d) {
            auto dim = std::make_unique<EmittableRecord>("DesDataDims", 1);
            dim->SetElement(0, Element("DIM", copy.get()[d]));
            dims.Add(std::move(dim));
        }
    }
}
