/*
 * Links a gateway to one port of a subgraph block and refuses signals that it could not copy. The
 * two link methods differ in the side of the peer they read: both get the host buffer from
 * SignalPointerAt and hand it, with the port's width, type and complexity, to CheckedSignal. That
 * method raises an error or returns the PeerSignal that describes the copy. The remaining code
 * declares inherited port types and dimensions and draws the icon.
 */
#include "blocks/DataGatewayBlock.h"

#include <korrin/sim/kr_exec_block.h>

#include <algorithm>
#include <string>

namespace {
// Null here means that the port has no buffer of its own; CheckedSignal turns it into an error
// that names the port.
void* SignalPointerAt(const KRExecBlock& execBlock, int port, bool input)
{
    const int flag = input ? KRExecBlock::KR_MULTI_INPUT_PTRS : KRExecBlock::KR_MULTI_OUTPUT_PTRS;
    const bool onePerPort = (execBlock.getSignalPtrFlags() & flag) != 0;
    // One pointer for every port is port 0's buffer; no other port may use it.
    if (!onePerPort && port != 0)
        return nullptr;
    const int index = onePerPort ? port : 0;
    return input ? execBlock.getInputSignalPtr(index) : execBlock.getOutputSignalPtr(index);
}
}  // namespace

DataGatewayBlock::DataGatewayBlock(const std::string& typeName, KRBlockContext* context,
                                   Kind kind, bool directFeedthrough)
    : HXGatewayBlock(typeName, context, kind, directFeedthrough)
{
}

void DataGatewayBlock::InitOrCheckPreCompileData()
{
    DeclarePreCompilePorts({knDataTypeInherited, KrDims::DYN_DIMS},
                           {knDataTypeInherited, KrDims::DYN_DIMS});
}

// A peer input is matched against the width of the gateway's output 0; LinkToSubgraphOutput
// matches a peer output against the gateway's input 0.
DataGatewayBlock::PeerSignal DataGatewayBlock::LinkToSubgraphInput(KRBlock& peer, int port) const
{
    KRExecBlock& peerExecBlock = HostExecBlockOf(peer);
    return CheckedSignal(&peerExecBlock, SignalPointerAt(peerExecBlock, port, true),
                         peer.getCompInputPortWidth(port),
                         peer.getCompInputPortAliasedThruDataType(port),
                         peer.getCompInputPort(port).complexity, getCompOutputPortWidth(0), port,
                         "input");
}

DataGatewayBlock::PeerSignal DataGatewayBlock::LinkToSubgraphOutput(KRBlock& peer, int port) const
{
    KRExecBlock& peerExecBlock = HostExecBlockOf(peer);
    return CheckedSignal(&peerExecBlock, SignalPointerAt(peerExecBlock, port, false),
                         peer.getCompOutputPortWidth(port),
                         peer.getCompOutputPortAliasedThruDataType(port),
                         peer.getCompOutputPort(port).complexity, getCompInputPortWidth(0), port,
                         "output");
}

DataGatewayBlock::PeerSignal DataGatewayBlock::CheckedSignal(KRExecBlock* peerExecBlock,
                                                             void* buffer, int width,
                                                             int dataType, int complexity,
                                                             int ownWidth, int port,
                                                             const char* side) const
{
    const std::string where = "subgraph " + std::string(side) + " " + std::to_string(port) +
                              " of gateway '" + getFullPath() + "'";
    if (buffer == nullptr)
        RaiseGatewayError("The host gave no signal buffer for the " + where + ".");
    // Any other type would be frozen at its first value without a word.
    if (dataType != knDataTypeDouble)
        RaiseGatewayError("The signal at the " + where + " is of data type " +
                          std::to_string(dataType) + "; a gateway carries only double signals.");
    // A width below 1 is refused even when both sides agree on it.
    if (width < 1 || width != ownWidth)
        RaiseGatewayError("The signal at the " + where + " has width " + std::to_string(width) +
                          " where the gateway's own port has width " + std::to_string(ownWidth) +
                          ".");
    KRExecBlock& own = HostExecBlockOf(*this);
    // Both parts of a complex element are copied, so a complex signal of width 3 gives 6 doubles
    // and a real one gives 3.
    const int numDoubles = complexity == 1 ? 2 * width : width;
    return {&own, peerExecBlock, static_cast<double*>(buffer), width, dataType, numDoubles};
}

void DataGatewayBlock::DrawFrameAndPolygon(knWindow* window, const knRect& iconRect,
                                           const std::vector<UnitPoint>& points,
                                           int orientation)
{
    frame_and_fill_roundrect_icon(window, iconRect);
    // Integer division: an icon of 100 by 60 pixels gets a margin of 5, which leaves an inner
    // rectangle of 90 by 50.
    int margin = std::max(iconRect.width(), iconRect.height()) / 20;
    if (margin < 3)
        margin = 2;
    int left = iconRect.left + margin;
    int top = iconRect.top + margin;
    int right = iconRect.right - margin;
    int bottom = iconRect.bottom - margin;
    // Orientation 2 confines the polygon to the left half and 3 to the top half. Centre and radius
    // are computed afterwards, so they follow the halved rectangle: an inner 90 by 50 becomes 45
    // by 50 for orientation 2, and r is 22.
    if (orientation == 2)
        right = left + (right - left) / 2;
    else if (orientation == 3)
        bottom = top + (bottom - top) / 2;
    const int cx = (left + right) / 2;
    const int cy = (top + bottom) / 2;
    const int r = static_cast<int>(0.5 * std::min(right - left, bottom - top));
    std::vector<knPoint> corners;
    corners.reserve(points.size());
    for (const UnitPoint& p : points) {
        double x = cx + r * p.x;
        // Window y grows downwards, so a positive p.y is subtracted to point up.
        double y = cy - r * p.y;
        // The unit point (1, 0) lands right of the centre by default, below it for 1, left of it
        // for 2 and above it for 3. Orientation 2 mirrors x and leaves y alone, so it is not a
        // half turn.
        switch (orientation) {
        case 1: x = cx - r * p.y, y = cy + r * p.x; break;
        case 2: x = cx - r * p.x, y = cy - r * p.y; break;
        case 3: x = cx - r * p.y, y = cy - r * p.x; break;
        default: break;
        }
        corners.push_back({static_cast<int>(x), static_cast<int>(y)});
    }
    kn_wm_PaintPoly(window, corners.data(), static_cast<int>(corners.size()));
}
