// What the exec blocks of the two data gateways share: the subgraph block's host execution
// object and port they serve, and the copy of a signal's doubles between the host buffer and
// the discrete-event port buffer. Neither has a parameter set.
#pragma once

#include "core/HXExecBlock.h"

class DataGatewayExecBlock : public HXExecBlock {
public:
    // width: elements of the signal; numDoubles: doubles per copy (both parts when complex).
    void SetSignal(int width, int dataType, int numDoubles);
    int GetWidth() const { return width_; }
    int GetDataType() const { return dataType_; }
    int GetPortIndex() const { return portIndex_; }
    KRExecBlock* GetPeerHostExecBlock() const { return peerHostExecBlock_; }

protected:
    DataGatewayExecBlock(KRExecBlock* ownHostExecBlock, KRExecBlock* peerHostExecBlock,
                         HXExecContext* context, int portIndex);

    // Only double signals between two buffers are copied; the other side keeps its value
    // otherwise.
    void CopySignal(const double* from, double* to) const;
    // The discrete-event port's buffer; raises "HalvexDDv2:BlockError" naming the gateway
    // when the host gave none.
    double* RequireBuffer(double* buffer, const char* side);

private:
    KRExecBlock* peerHostExecBlock_;  // the subgraph block's; not owned
    int portIndex_;                   // the gateway's port on the subgraph block
    int width_ = 1;
    int dataType_ = 0;                // 0: double
    int numDoubles_ = 1;
};
