#include "framework/HXGatewayBlock.h"

#include "framework/DomainRegistration.h"

#include <korrin/sim/kr_exec_block.h>

HXGatewayBlock::HXGatewayBlock(const std::string& typeName, KRBlockContext* context, Kind kind)
    : DomainGatewayBlock(typeName, context), kind_(kind)
{
}

// A copy is another block: its exec block comes with its own link.
HXGatewayBlock::HXGatewayBlock(const HXGatewayBlock& other)
    : DomainGatewayBlock(other), kind_(other.kind_)
{
}

HXGatewayBlock::~HXGatewayBlock() = default;

const char* HXGatewayBlock::GetDomainName() const
{
    return kHalvexDomainName;
}

KRExecBlock& HXGatewayBlock::HostExecBlockOf(const KRBlock& block) const
{
    KRExecBlock* execBlock = block.getSimBlockForBlock();
    if (execBlock == nullptr)
        RaiseGatewayError("The host made no execution object for block '" +
                          block.getFullPath() + "'.");
    return *execBlock;
}

void HXGatewayBlock::RaiseGatewayError(const std::string& message) const
{
    const knBlockHandle handle = getHandle();
    knsvThrowIExceptionFromDiagnostic(
        knsvCreateDiagnosticFromIdAndMsg(&handle, 1, "HalvexDDv2:BlockError", message),
        nullptr);
}
