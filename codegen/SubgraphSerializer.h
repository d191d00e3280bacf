// Writes one compiled discrete-event subgraph as the ten tables of its generated C file:
// gateways, one node per member block with its slices of the parameter and connection
// tables, and the attributes of generated entities with their value descriptions. The file
// is the one the host environment's "halvexCgSetup" names. Peers are named by block handle;
// -1.0 and -1 stand for a missing one, and a signal port's peers are written in order of
// handle and port, so that the file is the same on every run.
#pragma once

#include "codegen/Emittable.h"

#include "core/DesDataInfo.h"
#include "core/PointeeRef.h"

#include <string>
#include <utility>
#include <vector>

class HXBlock;
class HXCompSubgraph;
class HXExecBlock;
class HXExecSubgraph;
class KRBlock;

class SubgraphSerializer {
public:
    SubgraphSerializer();
    SubgraphSerializer(const SubgraphSerializer&) = delete;
    SubgraphSerializer& operator=(const SubgraphSerializer&) = delete;

    // Build, then Write with the first member's handle.
    void Serialize(const HXCompSubgraph& subgraph, const std::string& name);
    void Build(const HXCompSubgraph& subgraph);
    // Raises "Halvex:CodeGenerationFileName", opening nothing, when "halvexCgSetup" fails or
    // answers no text; "Halvex:SerializationEmitterError" when the file cannot be written.
    void Write(double handle, const std::string& name);

    // The tables in file order.
    enum Table {
        kGatewayNodes, kNodes, kParams, kInHxConn, kOutHxConn, kInKrConn, kOutKrConn,
        kAttributeDefs, kDataInfos, kDataDims, kNumTables
    };
    const EmittableTable& GetTable(Table table) const { return tables_[table]; }

private:
    void AddGatewayNodes(const HXCompSubgraph& subgraph, HXExecSubgraph& exec);
    void AddBlockNodes(const HXCompSubgraph& subgraph, HXExecSubgraph& exec);
    void AddAttributeDefs(const HXExecSubgraph& exec);
    void AddDataInfos();

    void AddGatewayNode(const KRBlock& gateway, HXExecSubgraph& exec, bool input);
    void SetBlockIdentity(EmittableRecord& node, const KRBlock& block);
    void AddBlockParams(EmittableRecord& node, HXBlock& block);
    void AddEntityConnections(EmittableRecord& node, HXExecBlock& block);
    void AddSignalConnections(EmittableRecord& node, HXExecBlock& block);
    // One record per peer of each port, as (handle, port); the node's slice of the table.
    using PeerKeys = std::vector<std::pair<double, int>>;
    void AddConnections(EmittableRecord& node, Table table, int firstSlot,
                        const std::vector<PeerKeys>& ports);

    std::vector<EmittableTable> tables_;                 // by Table
    std::vector<PointeeRef<DesDataInfo>> dataInfos_;     // distinct descriptions, in order met
};
