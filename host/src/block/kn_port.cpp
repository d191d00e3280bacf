#include <korrin/block/kn_port.h>
#include <korrin/block/kr_block.h>

#include "diagnostics/kn_raise.h"

const KrDims KrDims::DYN_DIMS{KrDims::Dynamic{}};

KrDims::KrDims(std::vector<int> dims) : dims_(std::move(dims))
{
    long long width = 1;
    for (int d : dims_) {
        if (d < 0)
            knRaise("Korrin:InvalidDims", "A signal dimension is negative");
        width *= d;
        if (width > 0x7fffffff)
            knRaise("Korrin:InvalidDims", "A signal has more elements than a port can hold");
    }
    width_ = static_cast<int>(width);
}

KRBlock* knPort_tag::getBlock() const { return static_cast<KRBlock*>(block); }

int knPort_tag::getGraphicalIndex() const
{
    switch (kind) {
    case knPortKind::Input:
        return block->getGrInpPortIdxFromLogicalInpPortIdx(index);
    case knPortKind::Output:
        return block->getGrOutPortIdxFromLogicalOutPortIdx(index);
    default:
        return index;
    }
}

void knSetPortDomainPortType(knPort_tag* port, const char* typeName)
{
    if (port != nullptr)
        port->domainPortType = typeName != nullptr ? typeName : "";
}

const char* knGetPortDomainPortType(const knPort_tag* port)
{
    return port != nullptr ? port->domainPortType.c_str() : "";
}
