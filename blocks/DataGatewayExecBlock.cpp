/*
 * Keeps the shape of the signal and copies its doubles between two buffers. SetSignal has to come
 * before CopySignal; until then the defaults describe a single double.
 */
#include "blocks/DataGatewayExecBlock.h"

#include "core/HXExecContext.h"

#include <algorithm>
#include <string>

// The base class gets an empty parameter pointer, so a subclass must not read parameters through
// it.
DataGatewayExecBlock::DataGatewayExecBlock(KRExecBlock* ownHostExecBlock,
                                           KRExecBlock* peerHostExecBlock,
                                           HXExecContext* context, int portIndex)
    : HXExecBlock(context, boost::shared_ptr<HXBlockParams>(), ownHostExecBlock),
      peerHostExecBlock_(peerHostExecBlock),
      portIndex_(portIndex)
{
}

void DataGatewayExecBlock::SetSignal(int width, int dataType, int numDoubles)
{
    width_ = width;
    dataType_ = dataType;
    numDoubles_ = numDoubles;
}

void DataGatewayExecBlock::CopySignal(const double* from, double* to) const
{
    // A missing buffer skips the copy silently; RequireBuffer is the way to have it reported.
    if (dataType_ == 0 && from != nullptr && to != nullptr)
        std::copy_n(from, numDoubles_, to);
}

double* DataGatewayExecBlock::RequireBuffer(double* buffer, const char* side)
{
    if (buffer == nullptr)
        GetExecContext()->ReportRuntimeError(
            this, "HalvexDDv2:BlockError",
            "The host gave gateway '" + GetName() + "' no buffer for its signal " + side + ".");
    return buffer;
}
