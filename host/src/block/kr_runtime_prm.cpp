/*
 * Registers run-time parameters on a block and drops them again. Registration checks the index in
 * the attributes against the block's parameter count, builds a parameter object that has
 * dimensions but no values, and hands it over to the block. A null diagnostic means success;
 * setValues replaces dimensions and values together.
 */
#include <korrin/block/kr_block.h>
#include <korrin/block/kr_runtime_prm.h>

KrNoTransformRTPrmAttribs::KrNoTransformRTPrmAttribs(int runTimeIdx, const std::string& name, int numDims,
                                                     const int* dims, int dataType, int complexity,
                                                     const KRPrmDesc* desc)
    : runTimeIdx(runTimeIdx), name(name), dataType(dataType), complexity(complexity), desc(desc)
{
    // A null pointer or a non-positive count leaves dims empty.
    if (dims != nullptr && numDims > 0)
        this->dims.assign(dims, dims + numDims);
}

KRRunTimePrm::KRRunTimePrm(int runTimeIdx, std::string name, int dialogPrmIdx)
    : runTimeIdx_(runTimeIdx), name_(std::move(name)), dialogPrmIdx_(dialogPrmIdx), dims_{0, 0}
{
}

void KRRunTimePrm::setValues(std::vector<double> values)
{
    // Shapes the list as a row: three values give {1, 3}, none give {0, 0}. The size has to be
    // read before the next line moves values away.
    std::vector<int> dims{values.empty() ? 0 : 1, static_cast<int>(values.size())};
    setValues(std::move(dims), std::move(values));
}

void KRRunTimePrm::setValues(std::vector<int> dims, std::vector<double> values)
{
    dims_ = std::move(dims);
    values_ = std::move(values);
}

knsvDiagnosticPtr knRegRunTimeParam(KRBlock* block, const KrNoTransformRTPrmAttribs& attribs, int, bool, bool)
{
    if (block == nullptr)
        return knsvCreateDiagnosticFromIdAndMsg("Korrin:InvalidRunTimeParam", "A run-time parameter needs a block");
    // Valid indices run from 0 to count - 1: with three parameters, 3 is rejected, and with none,
    // so is 0.
    if (attribs.runTimeIdx < 0 || attribs.runTimeIdx >= block->getCompNumRuntimeParams()) {
        const knBlockHandle handle = block->getHandle();
        const std::string message = "Run-time parameter '" + attribs.name + "' of block '" + block->getFullPath() +
                                    "' has index " + std::to_string(attribs.runTimeIdx) + ", but the block has " +
                                    std::to_string(block->getCompNumRuntimeParams()) + " run-time parameters";
        return knsvCreateDiagnosticFromIdAndMsg(&handle, 1, "Korrin:InvalidRunTimeParam", message);
    }
    // Without a descriptor the dialog index becomes -1.
    auto prm = std::make_unique<KRRunTimePrm>(attribs.runTimeIdx, attribs.name,
                                              attribs.desc != nullptr ? attribs.desc->getPrmIndex() : -1);
    prm->setValues(attribs.dims, {});
    block->putRunTimePrm(std::move(prm));
    return nullptr;
}

void knDestroyAllBlockRuntimeParams(KRBlock* block)
{
    if (block != nullptr)
        block->runTimePrms_.clear();
}
