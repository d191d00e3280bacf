// What the two data gateways share: the signal input and output inherited from the lines
// around them; the icon's frame; and, at link time, the subgraph block's signal
// at the gateway's port, checked before any exec block copies through it.
#pragma once

#include "framework/HXGatewayBlock.h"

#include <vector>

class DataGatewayBlock : public HXGatewayBlock {
public:
    void InitOrCheckPreCompileData() override;

protected:
    DataGatewayBlock(const std::string& typeName, KRBlockContext* context, Kind kind,
                     bool directFeedthrough);
    DataGatewayBlock(const DataGatewayBlock& other) = default;

    // The subgraph block's signal the gateway copies; the doubles per copy count both parts
    // of a complex signal.
    struct PeerSignal {
        KRExecBlock* ownExecBlock;   // the gateway's host execution object
        KRExecBlock* peerExecBlock;  // the subgraph block's
        double* hostBuffer;          // the subgraph block's buffer at the gateway's port
        int width;
        int dataType;
        int numDoubles;
    };
    // Raises "HalvexDDv2:BlockError" naming the gateway when the host gave no buffer, when the
    // signal is not of type double (it could not be copied), or when the gateway's own port
    // differs from the subgraph block's.
    PeerSignal LinkToSubgraphInput(KRBlock& peer, int port) const;
    PeerSignal LinkToSubgraphOutput(KRBlock& peer, int port) const;

    // The frame, then the polygon given in units of the inner rectangle's half size.
    struct UnitPoint {
        double x;
        double y;
    };
    static void DrawFrameAndPolygon(knWindow* window, const knRect& iconRect,
                                    const std::vector<UnitPoint>& points,
                                    int orientation);

private:
    PeerSignal CheckedSignal(KRExecBlock* peerExecBlock, void* buffer, int width, int dataType,
                             int complexity, int ownWidth, int port, const char* side) const;
};
