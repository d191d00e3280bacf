#include <korrin/block/kr_block.h>
#include <korrin/sim/kr_exec_block.h>

#include <string>

KRBlock::KRBlock(const std::string& typeName, KRBlockContext* context) : knBlock(typeName, context)
{
    setHandle(static_cast<const KRBlock*>(this));
}

KRBlock::KRBlock(const KRBlock& other) : knBlock(other) { setHandle(static_cast<const KRBlock*>(this)); }

KRBlock::~KRBlock() = default;

// The host's defaults: nothing to do, or nothing to answer, unless stated.
void KRBlock::InitPreCompData() {}
void KRBlock::CreateDataForExecution() {}
void KRBlock::DestroyDataForExecution() {}
KRExecBlock* KRBlock::CreateExecutionBlock() { return nullptr; }
void KRBlock::EvalParams() {}
KRBlock* KRBlock::Copy() const { return nullptr; }
KRBlock* KRBlock::Clone() const { return Copy(); }
void KRBlock::DoPostInteractiveCopyToGraphFcn() {}
knsvDiagnosticPtr KRBlock::CopyToGraph(KRGraph*, const std::string&) { return nullptr; }
void KRBlock::Draw(knWindow* window, const knRect& iconRect) { frame_and_fill_icon(window, iconRect); }
void KRBlock::Open() {}
void KRBlock::Close() {}
void KRBlock::CloseChildren() {}
void KRBlock::DisplayName(knWindow*) {}
void KRBlock::DrawPorts(knWindow*) {}
void KRBlock::NameChange() {}
void KRBlock::DrawHandles(knWindow*) {}
int KRBlock::HandlePointIsOn(const knPoint&) const { return -1; }
int KRBlock::HandleToCursorShape(int) const { return 0; }
void KRBlock::HandleHandleClick(int) {}
bool KRBlock::LocateSegmentSnapPoint(knPoint&) const { return false; }
bool KRBlock::CreatePortAtPoint(const knPoint&) { return false; }
const char* KRBlock::GetDomainName() const { return ""; }

const char* KRBlock::GetDomainPortTypeName(int connectionPort) const
{
    const int left = getGrNumLeftConnectionPorts();
    const knPort_tag* port = connectionPort < left ? getGrLeftConnectionPort(connectionPort)
                                                   : getGrRightConnectionPort(connectionPort - left);
    return knGetPortDomainPortType(port);
}

bool KRBlock::IsPointOnBlock(const knPoint&) const { return false; }
void KRBlock::DialogCallback(int) {}
bool KRBlock::isVirtual() const { return false; }
void KRBlock::DoPostPropagationTasks() {}
knGNXBlock* KRBlock::GNX() { return nullptr; }
void KRBlock::GNXCG(knGNXBlock*)
{
    const knBlockHandle handle = getHandle();
    const std::string message = "The block '" + getFullPath() + "' (type '" + getTypeName() +
                                "') has no generated code; the model cannot be generated.";
    knsvThrowIExceptionFromDiagnostic(
        knsvCreateDiagnosticFromIdAndMsg(&handle, 1, "Korrin:CodeGenUnsupportedBlock", message.c_str()), nullptr);
}

void KRBlock::EvalDlgPrms(int mode)
{
    knErrorQueue errors;
    if (mode == 0)
        knAddErrorToQueue(errors, knEvalBlockNonTunableDlgParamsInZorbel(this));
    knAddErrorToQueue(errors, knEvalBlockTunableDlgParamsInZorbel(this));
    if (!errors.empty())
        throw KRSVErrorException(errors);
}

void KRBlock::CheckPrmsAndCreateDlgPrmCache(int) {}
void KRBlock::UpdateStoredPrmValues() {}
void KRBlock::DestroyDlgPrmCache() {}
void KRBlock::InitOrCheckPreCompileData() {}

void KRBlock::setCompInputPortDataTypeFcn(int port, int dataType) { setCompInputPortDataType(port, dataType); }
void KRBlock::setCompOutputPortDataTypeFcn(int port, int dataType) { setCompOutputPortDataType(port, dataType); }

namespace {
template <class Block, class Operation>
void ForEachCompiledPort(Block& block, Operation operation)
{
    for (int i = 0; i < block.getCompNumInputPorts(); ++i)
        operation(block.getCompInputPort(i));
    for (int i = 0; i < block.getCompNumOutputPorts(); ++i)
        operation(block.getCompOutputPort(i));
}
}  // namespace

void KRBlock::setDefaultCompiledPortDataTypeFcn()
{
    ForEachCompiledPort(*this, [](KRCompPortData& p) {
        if (p.dataType == knDataTypeInherited)
            p.dataType = knDataTypeDouble;
    });
}

void KRBlock::setCompInputPortComplexSignalFcn(int port, int complexity) { setCompInputPortComplexSignal(port, complexity); }
void KRBlock::setCompInputPortTsFcn(int port, const knSampleTimePtr& ts) { setCompInputPortTs(port, ts); }
void KRBlock::setCompOutputPortComplexSignalFcn(int port, int complexity) { setCompOutputPortComplexSignal(port, complexity); }

void KRBlock::setDefaultCompiledPortComplexSignalsFcn()
{
    ForEachCompiledPort(*this, [](KRCompPortData& p) {
        if (p.complexity < 0)
            p.complexity = 0;
    });
}

void KRBlock::setDefaultCompPortDimsFcn()
{
    ForEachCompiledPort(*this, [](KRCompPortData& p) {
        if (p.dims.isDynamic()) {
            p.dims = KrDims();
            p.width = 1;
        }
    });
}

void KRBlock::setCompInputPortDimsFcn(int port, const KrDims& dims) { setCompInputPortDims(port, dims); }
void KRBlock::setCompOutputPortDimsFcn(int port, const KrDims& dims) { setCompOutputPortDims(port, dims); }
void KRBlock::setCompOutputPortTsFcn(int port, const knSampleTimePtr& ts) { setCompOutputPortTs(port, ts); }
std::vector<int> KRBlock::getBusInportsFcn() const { return {}; }
void KRBlock::setInputPortSamplingModeFcn(int port, int mode) { setCompInputPortSamplingMode(port, mode); }
void KRBlock::setInputPortDimensionsModeFcn(int port, int mode) { setCompInputPortDimensionsMode(port, mode); }
bool KRBlock::outputNotUpdatedAfterStart(int) const { return false; }
void KRBlock::setInputPortSigHierInfoFcn(int, const void*) {}
void KRBlock::setInputPortBusTypeFcn(int, int) {}
int KRBlock::getBusExpansionPolicy() const { return 0; }
void KRBlock::parameterizeBusExpandedBlock(KRBlock*) {}
std::string KRBlock::getBusObjectNameFromDialog() const { return {}; }
int KRBlock::walkThroughToInputFcn(int) const { return -1; }
int KRBlock::walkThroughToOutputFcn(int) const { return -1; }
const char* KRBlock::getDialogController() const { return nullptr; }
void KRBlock::PropagateLogicalInputPortDataType(int, int) {}
void KRBlock::PropagateLogicalInputPortComplexSignal(int, int) {}
void KRBlock::PropagateLogicalInputPortDims(int, const KrDims&) {}
void KRBlock::PropagateOrSetPrmPortDims(int, const KrDims&) {}
void KRBlock::PropagateOrSetPrmPortDataType(int, int) {}
void KRBlock::PropagateOrSetPrmPortComplexity(int, int) {}
void KRBlock::PropagateLogicalOutputPortDataType(int, int) {}
void KRBlock::PropagateLogicalOutputPortComplexSignal(int, int) {}
void KRBlock::PropagateLogicalOutputPortDims(int, const KrDims&) {}
std::uint32_t KRBlock::getCapabilities() const { return 0; }
void KRBlock::PreDimensionsPropFcn() {}
knsvDiagnosticPtr KRBlock::checkCanAddToGraph(KRGraph*) const { return nullptr; }
void KRBlock::AddToStructuralChecksum(std::uint64_t&) const {}
double KRBlock::getStateAbsoluteTolerance() const { return 0.0; }
int KRBlock::getCGIRSupportLevel() const { return 0; }
bool KRBlock::getUseDefaultDimsProp() const { return true; }

void KRBlock::ThrowException(const knsvDiagnosticPtr& diagnostic) const
{
    if (knsvGetNumItemsInDiagnostic(diagnostic) > 0)
        knsvThrowIExceptionFromDiagnostic(diagnostic, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Run-time parameters

namespace {
// The real doubles of an evaluated value; false when it has another class.
bool RealValuesOf(const KrEvaledPrmValue* value, std::vector<int>& dims, std::vector<double>& values)
{
    dims = {0, 0};
    values.clear();
    if (value == nullptr)
        return true;
    if (!value->isDouble())
        return false;
    dims.assign(value->getDims().begin(), value->getDims().end());
    if (value->getNumElements() > 0)
        values.assign(value->getRealData(), value->getRealData() + value->getNumElements());
    return true;
}
}  // namespace

void KRBlock::putRunTimePrm(std::unique_ptr<KRRunTimePrm> prm)
{
    const auto idx = static_cast<std::size_t>(prm->getRunTimeIdx());
    if (runTimePrms_.size() <= idx)
        runTimePrms_.resize(idx + 1);
    runTimePrms_[idx] = std::move(prm);
}

void KRBlock::RegRTP(const KRPrmDesc* desc, int runTimeIdx, int, const KrNoTransformRTPrmAttribs* transform, bool)
{
    if (desc == nullptr || transform != nullptr)
        raise("Korrin:InvalidRunTimeParam",
              "Block '" + getFullPath() + "': a run-time parameter is registered with its descriptor and no transform");
    if (runTimeIdx < 0 || runTimeIdx >= getCompNumRuntimeParams())
        raise("Korrin:InvalidRunTimeParam", "Run-time parameter '" + desc->getName() + "' of block '" + getFullPath() +
                                                "' has index " + std::to_string(runTimeIdx) + ", but the block has " +
                                                std::to_string(getCompNumRuntimeParams()) + " run-time parameters");
    std::vector<int> dims;
    std::vector<double> values;
    if (!RealValuesOf(getGrEvaledDlgPrm(desc->getPrmIndex()), dims, values))
        raise("Korrin:InvalidRunTimeParam", "Run-time parameter '" + desc->getName() + "' of block '" +
                                                getFullPath() + "' is not a double value");
    auto prm = std::make_unique<KRRunTimePrm>(runTimeIdx, desc->getName(), desc->getPrmIndex());
    prm->setValues(std::move(dims), std::move(values));
    putRunTimePrm(std::move(prm));
}

int KRBlock::getNumRunTimePrms() const
{
    int n = 0;
    for (const auto& prm : runTimePrms_)
        n += prm != nullptr ? 1 : 0;
    return n;
}

KRRunTimePrm* KRBlock::getRunTimePrm(int runTimeIdx)
{
    return runTimeIdx >= 0 && runTimeIdx < static_cast<int>(runTimePrms_.size())
               ? runTimePrms_[static_cast<std::size_t>(runTimeIdx)].get()
               : nullptr;
}

const KRRunTimePrm* KRBlock::getRunTimePrm(int runTimeIdx) const
{
    return const_cast<KRBlock*>(this)->getRunTimePrm(runTimeIdx);
}

void KRBlock::updateRunTimePrmValues()
{
    for (const auto& prm : runTimePrms_) {
        if (prm == nullptr || prm->getDialogPrmIdx() < 0)
            continue;
        std::vector<int> dims;
        std::vector<double> values;
        if (!RealValuesOf(getGrEvaledDlgPrm(prm->getDialogPrmIdx()), dims, values))
            raise("Korrin:InvalidRunTimeParam", "Run-time parameter '" + prm->getName() + "' of block '" +
                                                    getFullPath() + "' is not a double value");
        prm->setValues(std::move(dims), std::move(values));
    }
}

// ---------------------------------------------------------------------------------------------
// Data-type proposals

knsvDiagnosticPtr utSetNonBoolCompPortDataTypes(KRCompBlock* block, int dataType)
{
    if (block == nullptr)
        return knsvCreateDiagnosticFromIdAndMsg("Korrin:InvalidDataType", "A data type is proposed to no block");
    if (dataType == knDataTypeFcnCall)
        return nullptr;
    auto takes = [](const KRCompPortData& p) {
        return p.dataType != knDataTypeBoolean && p.dataType != knDataTypeFcnCall;
    };
    if (dataType != knDataTypeDouble) {
        std::string port;
        for (int i = 0; port.empty() && i < block->getCompNumInputPorts(); ++i)
            if (takes(block->getCompInputPort(i)))
                port = "input port " + std::to_string(i);
        for (int i = 0; port.empty() && i < block->getCompNumOutputPorts(); ++i)
            if (takes(block->getCompOutputPort(i)))
                port = "output port " + std::to_string(i);
        if (port.empty())
            return nullptr;  // no port would take it
        const knBlockHandle handle = block->getHandle();
        const std::string message = "Data type " + std::to_string(dataType) + " proposed for " + port +
                                    " of block '" + block->getFullPath() +
                                    "' is not supported: its signals hold doubles (data type 0)";
        return knsvCreateDiagnosticFromIdAndMsg(&handle, 1, "Korrin:UnsupportedDataType", message.c_str());
    }
    ForEachCompiledPort(*block, [&](KRCompPortData& p) {
        if (takes(p))
            p.dataType = knDataTypeDouble;
    });
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Domain blocks

void DomainBlockBase::RenderImageOnBlock(knWindow* window, const knRect& rect, const char* fileName, bool flag,
                                         int locationType) const
{
    if (window == nullptr || fileName == nullptr)
        return;
    knDrawOp op{knDrawOpKind::Image};
    op.rect = rect;
    op.text = fileName;
    op.value = locationType;
    op.value2 = flag ? 1 : 0;
    window->record(std::move(op));
}

bool DomainBlockBase::IsFcnCallSubsystem(const KRBlock* block)
{
    return block != nullptr && block->getSubsystemKind() == KRRootBlock::SubsystemKind::FcnCall;
}

bool DomainBlockBase::IsAtomicSubsystem(const KRBlock* block)
{
    return block != nullptr && block->getSubsystemKind() == KRRootBlock::SubsystemKind::Atomic;
}

void* DomainBlockBase::GetElRealPtr(const KRExecBlock* execBlock, int port, int)
{
    return execBlock != nullptr ? execBlock->getInputSignalPtr(port) : nullptr;
}

void* DomainBlockBase::GetVoidInputForSubsystem(const KRBlock* block, int port, int)
{
    return block != nullptr ? GetElRealPtr(block->getSimBlockForBlock(), port, 0) : nullptr;
}

void* DomainBlockBase::GetVoidOutputForSubsystem(const KRBlock* block, int port, int)
{
    const KRExecBlock* exec = block != nullptr ? block->getSimBlockForBlock() : nullptr;
    return exec != nullptr ? exec->getOutputSignalPtr(port) : nullptr;
}

std::vector<knPort_tag*> DomainBlockBase::GetActPortsConnectedToConnPort(const knPort_tag* port)
{
    return port != nullptr ? port->connected : std::vector<knPort_tag*>{};
}

KRExecBlock* DomainGatewayBlock::CreateExecutionBlock() { return new KRExecBlock(); }

template <class Set>
void DomainGatewayBlock::setThrough(int port, bool fromInput, Set set)
{
    set(fromInput ? getCompInputPort(port) : getCompOutputPort(port));
    const int peers = fromInput ? getCompNumOutputPorts() : getCompNumInputPorts();
    if (port == 0 && peers > 0)
        set(fromInput ? getCompOutputPort(0) : getCompInputPort(0));
}

void DomainGatewayBlock::setCompInputPortDataTypeFcn(int port, int dataType)
{
    setThrough(port, true, [&](KRCompPortData& p) { p.dataType = dataType; });
}

void DomainGatewayBlock::setCompOutputPortDataTypeFcn(int port, int dataType)
{
    setThrough(port, false, [&](KRCompPortData& p) { p.dataType = dataType; });
}

void DomainGatewayBlock::setCompInputPortComplexSignalFcn(int port, int complexity)
{
    setThrough(port, true, [&](KRCompPortData& p) { p.complexity = complexity; });
}

void DomainGatewayBlock::setCompOutputPortComplexSignalFcn(int port, int complexity)
{
    setThrough(port, false, [&](KRCompPortData& p) { p.complexity = complexity; });
}

void DomainGatewayBlock::setCompInputPortDimsFcn(int port, const KrDims& dims)
{
    setThrough(port, true, [&](KRCompPortData& p) { p.setDims(dims); });
}

void DomainGatewayBlock::setCompOutputPortDimsFcn(int port, const KrDims& dims)
{
    setThrough(port, false, [&](KRCompPortData& p) { p.setDims(dims); });
}
