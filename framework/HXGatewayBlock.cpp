/*
 * Holds the port layout, compile-time port attributes and error path that the gateways share. The
 * constructor only stores the kind and feedthrough it is given; ports are declared separately
 * through the two Declare methods. HostExecBlockOf turns a missing execution object into a host
 * exception through RaiseGatewayError, so its callers get a reference they need not test.
 */
#include "framework/HXGatewayBlock.h"

#include "framework/DomainRegistration.h"

#include <korrin/sim/kr_exec_block.h>

HXGatewayBlock::HXGatewayBlock(const std::string& typeName, KRBlockContext* context, Kind kind,
                               bool directFeedthrough)
    : DomainGatewayBlock(typeName, context), kind_(kind), directFeedthrough_(directFeedthrough)
{
}

// A copy is another block: its exec block comes with its own link.
HXGatewayBlock::HXGatewayBlock(const HXGatewayBlock& other)
    : DomainGatewayBlock(other), kind_(other.kind_), directFeedthrough_(other.directFeedthrough_)
{
}

void HXGatewayBlock::DeclarePortsAndDialog(const char* displayName, const char* description)
{
    setGrName(displayName);
    setOptionBits(KROptionWord::PortLayout, KR_PORT_LAYOUT_LOGICAL_PORTS);
    setGrNumInputPorts(0);
    setGrNumOutputPorts(0);
    RegLogicalInpPortAndSetGrInpPortOrder(0, 0);
    RegLogicalOutPortAndSetGrOutPortOrder(0, 0);
    // Finalizing follows both registrations, so a further logical port would have to be registered
    // above this line.
    finalizeLogicalIdxAndPrmPortIdx();
    kdi_block_desc(getDialogInfo(), description);
    kdi_help_key(getDialogInfo(), getTypeName().c_str());
}

void HXGatewayBlock::DeclarePreCompilePorts(const PortForm& input, const PortForm& output)
{
    setPreCompNumSampleTimes(1);
    setPreCompSampleTime(0, knGetTsZOHContinuous());
    setPreCompInputPortDataType(0, input.dataType);
    setPreCompInputPortComplexSignal(0, -1);
    setPreCompInputPortFrameData(0, -1);
    setPreCompInputPortDims(0, input.dims);
    setPreCompOutputPortDataType(0, output.dataType);
    setPreCompOutputPortComplexSignal(0, -1);
    setPreCompOutputPortFrameData(0, -1);
    setPreCompOutputPortDims(0, output.dims);
    setPreCompInputScalarExpansion(false);
    setPreCompInputPortDirectFeedThrough(0, directFeedthrough_);
}

// execBlock_ is left alone: the exec subgraph owns it, and deleting it here as well would free it
// twice.
HXGatewayBlock::~HXGatewayBlock() = default;

const char* HXGatewayBlock::GetDomainName() const
{
    return kHalvexDomainName;
}

KRExecBlock& HXGatewayBlock::HostExecBlockOf(const KRBlock& block) const
{
    KRExecBlock* execBlock = block.getSimBlockForBlock();
    // The message gives the path of the block that lacks the object, while the diagnostic's handle
    // is this gateway's, so the two can point at different blocks.
    if (execBlock == nullptr)
        RaiseGatewayError("The host made no execution object for block '" +
                          block.getFullPath() + "'.");
    return *execBlock;
}

void HXGatewayBlock::RaiseGatewayError(const std::string& message) const
{
    const knBlockHandle handle = getHandle();
    knsvThrowIExceptionFromDiagnostic(
        knsvCreateDiagnosticFromIdAndMsg(&handle, 1, "HalvexDDv2:BlockError", message.c_str()),
        nullptr);
}
