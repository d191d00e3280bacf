/*
 * Declares a sink whose input dims and complexity start open and are filled in during the host's
 * propagation. InitOrCheckPreCompileData leaves both unknown on each input. The two Fcn hooks then
 * take what the host settles for one port, record it there first and copy it to the inputs that
 * are still unknown.
 */
#include "framework/HXPropMediator.h"

#include <korrin/sim/kr_exec_block.h>

KRBlock* HXPropMediator::CreatePrototype(KRBlockContext* context)
{
    auto* block = new HXPropMediator("HXPropMediator", context);
    block->setGrName("HXPropMediator");
    block->setGrNumInputPorts(2);
    block->setGrNumOutputPorts(0);
    block->clearOptionBits(KROptionWord::Block, 0x2000);
    block->setOptionBits(KROptionWord::Block, 0x1002);
    block->setOptionBits(KROptionWord::DialogInfo, 0x400 | 0x2);
    return block;
}

HXPropMediator::HXPropMediator(const std::string& typeName, KRBlockContext* context)
    : KRBlock(typeName, context)
{
}

KRExecBlock* HXPropMediator::CreateExecutionBlock()
{
    return new KRExecBlock;
}

KRBlock* HXPropMediator::Copy() const
{
    return new HXPropMediator(*this);
}

void HXPropMediator::InitOrCheckPreCompileData()
{
    const int numInputs = getGrNumInputPorts();
    for (int i = 0; i < numInputs; ++i) {
        setPreCompInputPortDims(i, KrDims::DYN_DIMS);
        setPreCompInputPortDataType(i, knDataTypeDouble);
        setPreCompInputPortComplexSignal(i, -1);
        setPreCompInputPortFrameData(i, 0);
        // The block computes nothing, so its inputs need not be ready before it in the same step.
        setPreCompInputPortDirectFeedThrough(i, false);
    }
    // The prototype has no output ports, so for it this loop does nothing.
    const int numOutputs = getGrNumOutputPorts();
    for (int i = 0; i < numOutputs; ++i) {
        setPreCompOutputPortDims(i, KrDims::DYN_DIMS);
        setPreCompOutputPortDataType(i, knDataTypeDouble);
        setPreCompOutputPortComplexSignal(i, -1);
        setPreCompOutputPortFrameData(i, 0);
    }
    setPreCompNumSampleTimes(1);
    setPreCompSampleTime(0, knGetTsZOHContinuous());
    setPreCompInputScalarExpansion(false);
}

void HXPropMediator::setCompInputPortComplexSignalFcn(int port, int complexity)
{
    setCompInputPortComplexSignal(port, complexity);
    // An unknown value has nothing to spread; going on would only write -1 over -1.
    if (complexity == -1)
        return;
    const int numInputs = getCompNumInputPorts();
    for (int i = 0; i < numInputs; ++i) {
        if (i != port && getCompInputPort(i).complexity == -1)
            setCompInputPortComplexSignal(i, complexity);
    }
}

void HXPropMediator::setCompInputPortDimsFcn(int port, const KrDims& dims)
{
    setCompInputPortDims(port, dims);
    if (dims.isDynamic())
        return;
    // Width -1 marks an unset port. If port 0 gets 3 elements while port 1 is at -1, port 1 takes
    // the same dims; were port 1 already at 4, it would keep 4.
    const int numInputs = getCompNumInputPorts();
    for (int i = 0; i < numInputs; ++i) {
        // Dims already known stay: overwriting them would hide a mismatch from the host.
        if (i != port && getCompInputPortWidth(i) == -1)
            setCompInputPortDims(i, dims);
    }
}
