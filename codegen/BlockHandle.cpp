#include "codegen/BlockHandle.h"

#include "core/HXExecBlock.h"

#include <korrin/block/kr_block.h>
#include <korrin/sim/kr_exec_block.h>

#include <cstdint>

double BlockHandleNumber(const KRBlock& block)
{
    // A block outside a model has no number; its address still tells it from the others.
    const double number = block.getNumericHandle();
    return number != 0.0 ? number : static_cast<double>(reinterpret_cast<std::uintptr_t>(block.getHandle()));
}

double BlockHandleNumber(const HXExecBlock* block)
{
    const KRExecBlock* hostExecBlock = block != nullptr ? block->GetHostExecBlock() : nullptr;
    const KRBlock* hostBlock = hostExecBlock != nullptr ? hostExecBlock->getBlock() : nullptr;
    return hostBlock != nullptr ? BlockHandleNumber(*hostBlock) : -1.0;
}
