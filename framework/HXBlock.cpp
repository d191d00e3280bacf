/*
 * Implements the behaviour that discrete-event blocks share, from building a prototype to
 * generating code. Dialog values are evaluated by EvalDlgPrms, checked and cached by
 * CheckPrmsAndCreateDlgPrmCache, and passed to the derived block by UpdateStoredPrmValues, which
 * needs that cache. For code generation the cached parameters hand the block injectors, and GNXCG
 * works from the exec block linked to the current host execution object. Most failures found here
 * are raised through ThrowBlockError, so that the diagnostic carries the block's handle.
 */
#include "framework/HXBlock.h"

#include "codegen/GNXHXBlock.h"
#include "core/DataModelError.h"
#include "core/DesData.h"
#include "framework/BlkToBParamInjector.h"
#include "framework/BlockDialogRegistry.h"
#include "framework/HXBlockDialog.h"
#include "framework/HXBlockParamDefList.h"
#include "framework/HXBlockParamsSim.h"
#include "framework/HXExecSimulationContext.h"

#include <korrin/sim/kr_exec_block.h>
#include <korrin/block/kr_runtime_prm.h>
#include <korrin/env/zx.h>

#include <algorithm>
#include <locale>
#include <sstream>

namespace {

// The host's option bits every discrete-event block carries.
constexpr unsigned int kBlockOptionsCleared = 0x2002;
constexpr unsigned int kBlockOptionsSet = 0x1000 | 0x300000;
constexpr unsigned int kPortLayoutOptions = 0x2;
constexpr unsigned int kDialogInfoOptions = 0x400 | 0x2;

// Wraps a single diagnostic in the exception type that EvalDlgPrms also throws, so both kinds of
// failure reach the host in the same form.
[[noreturn]] void ThrowAsErrorQueue(const knsvDiagnosticPtr& diagnostic)
{
    knErrorQueue queue;
    knAddErrorToQueue(queue, diagnostic);
    throw KRSVErrorException(queue);
}

// Narrows each dimension through CheckedSizeToInt instead of a plain cast, because DesDataInfo is
// built from int dimensions.
std::vector<int> IntDims(const std::vector<zxSize>& dims)
{
    std::vector<int> converted;
    for (zxSize d : dims)
        converted.push_back(CheckedSizeToInt(d));
    return converted;
}

}  // namespace

HXBlock::HXBlock(const std::string& typeName, KRBlockContext* context)
    : DomainBlock(typeName, context)
{
}

HXBlock::HXBlock(const HXBlock& other)
    : DomainBlock(other),
      numSignalInputs_(other.numSignalInputs_),
      numSignalOutputs_(other.numSignalOutputs_)
{
    if (other.params_) {
        params_.reset(other.params_->clone());
        // A cache read live through its owner must not read through the source block, which
        // may go first.
        if (auto* sim = dynamic_cast<HXBlockParamsSim*>(params_.get()))
            sim->SetOwner(this);
    }
}

HXBlock::~HXBlock()
{
    // Injectors go before the cache because BlockParamSim builds them from pointers to a
    // parameter's name and value, which live in the cache.
    knDestroyAllBlockRuntimeParams(this);
    injectors_.clear();
    params_.reset();
}

KRExecBlock* HXBlock::CreateExecutionBlock()
{
    // A new host execution object means a new link: the exec block of the last one is gone.
    ClearExecBlock();
    return new KRExecBlock;
}

knsvDiagnosticPtr HXBlock::CopyToGraph(KRGraph* graph, const std::string& name)
{
    return DomainBlock::CopyToGraph(graph, name);
}

const char* HXBlock::GetDomainName() const { return kHalvexDomainName; }

void HXBlock::DialogCallback(int) {}

void HXBlock::DoPostPropagationTasks()
{
    // A type without a dialog is passed over here, whereas CheckPrmsAndCreateDlgPrmCache treats it
    // as an error.
    if (const HXBlockDialog* dialog = GetDialog())
        dialog->RegisterRunTimeParams(this);
}

void HXBlock::GNXCG(knGNXBlock* codeBlock)
{
    // GetExecBlock is used instead of the field, so an exec block left from an earlier link counts
    // as none and raises.
    const HXExecBlock* execBlock = GetExecBlock();
    if (execBlock == nullptr)
        ThrowBlockError("Halvex:CodeGenerationError", "Block '" + getFullPath() + "' has no exec block to generate code for.");
    GNXHXBlock::ConstructCode(codeBlock, *execBlock);
}

void HXBlock::EvalDlgPrms(int mode)
{
    // Both evaluations add to one queue before anything is thrown, so a failure among the
    // non-tunable parameters does not hide one among the tunable ones.
    knErrorQueue errors;
    if (mode == 0)
        knAddErrorToQueue(errors, knEvalBlockNonTunableDlgParamsInZorbel(this));
    knAddErrorToQueue(errors, knEvalBlockTunableDlgParamsInZorbel(this));
    if (!errors.empty())
        throw KRSVErrorException(errors);
}

void HXBlock::CheckPrmsAndCreateDlgPrmCache(int)
{
    HXBlockDialog* dialog = GetDialog();
    if (dialog == nullptr)
        ThrowBlockError("HalvexDDv2:BlockError", "The block type has no registered dialog.");
    // CheckParams sees the raw evaluated values, some of which may be null, and raises to refuse
    // them; the cache is built only after it returns.
    EvaluatedParamList values;
    CollectEvaluatedParams(*dialog, values);
    CheckParams(values);
    // Built before the old cache goes, so a failure leaves the block with its last good one.
    std::unique_ptr<HXBlockParams> fresh(
        HXExecSimulationContext::GetInstance().CreateBlockParamsFromDialog(dialog, this));
    params_ = std::move(fresh);
}

void HXBlock::UpdateStoredPrmValues()
{
    // ApplyParams receives the cache pointer, so the order is fixed: a successful
    // CheckPrmsAndCreateDlgPrmCache must come first.
    if (!params_)
        ThrowBlockError("HalvexDDv2:BlockError",
                        "The block's parameters cannot be applied before they pass their check.");
    ApplyParams(params_.get());
    BlockInvalidate(this);
}

void HXBlock::DestroyDlgPrmCache() {}

void HXBlock::InitOrCheckPreCompileData()
{
    SetPreCompilePortDefaults(numSignalInputs_, numSignalOutputs_);
    // This loop counts the ports the block currently has, while SetPreCompilePortDefaults walks
    // logical ports and translates each index.
    for (int port = 0; port < getGrNumInputPorts(); ++port)
        setPreCompInputPortDirectFeedThrough(port, false);
    setPreCompInputScalarExpansion(false);
    setPreCompNumSampleTimes(1);
    setPreCompSampleTime(0, knGetTsZOHContinuous());
}

void HXBlock::SetPreCompilePortDefaults(int numInputs, int numOutputs)
{
    const KrDims scalar(std::vector<int>{1});
    for (int i = 0; i < numInputs; ++i) {
        // A logical port with no graphical counterpart yields -1 and is skipped. The setters take
        // the graphical index, which can differ from i once ports are hidden: with logical port 0
        // hidden, logical port 1 may be graphical port 0.
        const int port = getGrInpPortIdxFromLogicalInpPortIdx(i);
        if (port == -1)
            continue;
        setPreCompInputPortDataType(port, knDataTypeDouble);
        setPreCompInputPortComplexSignal(port, 0);
        setPreCompInputPortFrameData(port, 0);
        setPreCompInputPortDims(port, scalar);
    }
    for (int i = 0; i < numOutputs; ++i) {
        const int port = getGrOutPortIdxFromLogicalOutPortIdx(i);
        if (port == -1)
            continue;
        setPreCompOutputPortDataType(port, knDataTypeDouble);
        setPreCompOutputPortComplexSignal(port, 0);
        setPreCompOutputPortFrameData(port, 0);
        setPreCompOutputPortDims(port, scalar);
    }
}

void HXBlock::ProposeDataType(const char* side, int port, int dataType)
{
    // Refused before any port is changed. The message counts ports from 1, so port 0 is reported
    // as port 1.
    if (dataType != knDataTypeDouble && dataType != knDataTypeFcnCall) {
        const std::string message = "Data type " + std::to_string(dataType) + " proposed for " +
                                    side + " port " + std::to_string(port + 1) + " of block '" +
                                    getFullPath() +
                                    "' is not supported: its signals carry doubles only.";
        const knBlockHandle handle = getHandle();
        ThrowAsErrorQueue(knsvCreateDiagnosticFromIdAndMsg(&handle, 1, "Halvex:UnsupportedDataType",
                                                           message));
    }
    // The type is applied to the block's ports as a whole; port and side serve only the message
    // above. The returned diagnostic counts as a refusal only if it holds items.
    knsvDiagnosticPtr refused = utSetNonBoolCompPortDataTypes(this, dataType);
    if (refused && knsvGetNumItemsInDiagnostic(refused) > 0)
        ThrowAsErrorQueue(refused);
}

void HXBlock::setCompInputPortDataTypeFcn(int port, int dataType)
{
    ProposeDataType("input", port, dataType);
}

void HXBlock::setCompOutputPortDataTypeFcn(int port, int dataType)
{
    ProposeDataType("output", port, dataType);
}

void HXBlock::setInputPortSamplingModeFcn(int port, int mode)
{
    setCompInputPortSamplingMode(port, mode);
}

void HXBlock::setInputPortDimensionsModeFcn(int port, int mode)
{
    setCompInputPortDimensionsMode(port, mode);
}

void HXBlock::AddPropMediatorPorts(HXCompSubgraph*) {}

bool HXBlock::ReservedQuery() const { return false; }

HXExecBlock* HXBlock::CreateExecBlock() { return nullptr; }

// The old set is let go without being deleted, so a caller that still needs to free it must fetch
// it with GetParams first. Resetting alone would delete it.
void HXBlock::SetParams(HXBlockParams* params)
{
    (void)params_.release();
    params_.reset(params);
}

HXExecBlock* HXBlock::GetExecBlock() const
{
    // The stored host object is compared by address only and never dereferenced, so the test works
    // even after that object is gone. A block whose current execution object differs from the
    // remembered one reports no exec block.
    return execBlock_ != nullptr && getSimBlockForBlock() == execBlockHost_ ? execBlock_ : nullptr;
}

void HXBlock::SetExecBlock(HXExecBlock* execBlock)
{
    execBlock_ = execBlock;
    // The link is tied to the execution object current at this moment, so call this after the host
    // has set that object; otherwise GetExecBlock will not match later.
    execBlockHost_ = execBlock != nullptr ? getSimBlockForBlock() : nullptr;
}

void HXBlock::SetLogicalPorts(int numInputs, int numOutputs)
{
    // Logical mode is switched on and the graphical counts are cleared before registration. Each
    // port is then registered with its own index as its position, so logical and graphical order
    // start out equal, and the final call closes the numbering.
    setOptionBits(KROptionWord::PortLayout, KR_PORT_LAYOUT_LOGICAL_PORTS);
    setGrNumInputPorts(0);
    setGrNumOutputPorts(0);
    for (int i = 0; i < numInputs; ++i)
        RegLogicalInpPortAndSetGrInpPortOrder(i, i);
    for (int i = 0; i < numOutputs; ++i)
        RegLogicalOutPortAndSetGrOutPortOrder(i, i);
    finalizeLogicalIdxAndPrmPortIdx();
}

void HXBlock::SetEntityPorts(int numLeft, int numRight)
{
    SetEntityInputPorts(numLeft);
    SetEntityOutputPorts(numRight);
}

void HXBlock::SetEntityInputPorts(int n)
{
    setGrNumLeftConnectionPorts(n);
    for (int i = 0; i < n; ++i)
        knSetPortDomainPortType(getGrLeftConnectionPort(i), kEntityInPortType);
}

void HXBlock::SetEntityOutputPorts(int n)
{
    setGrNumRightConnectionPorts(n);
    for (int i = 0; i < n; ++i)
        knSetPortDomainPortType(getGrRightConnectionPort(i), kEntityOutPortType);
}

void HXBlock::SetBlockOptions()
{
    clearOptionBits(KROptionWord::Block, kBlockOptionsCleared);
    setOptionBits(KROptionWord::Block, kBlockOptionsSet);
    setOptionBits(KROptionWord::PortLayout, kPortLayoutOptions);
    setOptionBits(KROptionWord::DialogInfo, kDialogInfoOptions);
}

bool HXBlock::InstallDialog(HXBlock* block, const HXBlockParamDefList* definitions)
{
    // The new dialog stays owned here until registration accepts it. If the type already has a
    // dialog, the new one is deleted on return and the registered one is installed instead.
    std::unique_ptr<HXBlockDialog> made(HXBlockDialog::FromDefinitions(*definitions));
    HXBlockDialog* dialog = made.get();
    if (RegisterBlockDialog(block->getTypeName(), dialog))
        made.release();
    else
        dialog = FindBlockDialog(block->getTypeName());
    return dialog->InstallInBlock(block);
}

HXBlock* HXBlock::BuildPrototype(HXBlock* block, const std::string& displayName, int numLeft,
                                 int numRight, HXBlockParamDefList* definitions)
{
    // Takes ownership at once, so the list is deleted on every way out, including an exception.
    std::unique_ptr<HXBlockParamDefList> list(definitions);
    block->SetDisplayName(displayName);
    block->SetLogicalPorts(block->GetNumSignalInputs(), block->GetNumSignalOutputs());
    block->SetEntityPorts(numLeft, numRight);
    block->SetBlockOptions();
    // After a failed installation the block no longer exists, so the pointer must not be touched
    // and null is returned in its place.
    return InstallDialog(block, list.get()) ? block : nullptr;
}

HXBlockDialog* HXBlock::GetDialog() const { return FindBlockDialog(getTypeName()); }

const KRPrmDesc* HXBlock::GetParamDesc(int i) const
{
    const HXBlockDialog* dialog = GetDialog();
    // A missing dialog and a missing parameter both end as a null descriptor and share one error.
    // Callers can therefore use the result without a null check.
    const KRPrmDesc* descriptor = dialog != nullptr ? dialog->GetParamDesc(i) : nullptr;
    if (descriptor == nullptr)
        ThrowBlockError("HalvexDDv2:BlockError",
                        "The block's dialog has no parameter " + std::to_string(i) + ".");
    return descriptor;
}

bool HXBlock::GetBooleanDialogValue(int i) const { return get_paraminfo_boolean_value(this, i); }

int HXBlock::GetEnumDialogValue(int i) const { return get_paraminfo_enum_value(this, i); }

std::string HXBlock::GetStringDialogValue(int i) const { return getGrPrmValue(i); }

std::string HXBlock::GetEnumItemString(int i, int j) const
{
    const KRPrmDesc* descriptor = GetParamDesc(i);
    const EnumStrs* options = descriptor->getEnumStrs();
    // The negative test must come before the cast, which would turn -1 into a huge unsigned
    // number. With three options, j may be 0, 1 or 2.
    if (options == nullptr || j < 0 || static_cast<std::uint64_t>(j) >= options->count)
        ThrowBlockError("HalvexDDv2:BlockError", "Parameter '" + descriptor->getName() +
                                                     "' has no option " + std::to_string(j) + ".");
    return options->entries[j].label;
}

// The dialog stores the option's label, not its index, so an index without an option raises before
// anything is written.
void HXBlock::SetEnumDialogValue(int i, int j) { setGrPrmValue(i, GetEnumItemString(i, j)); }

void HXBlock::SetBooleanDialogValue(int i, bool value) { setGrPrmValue(i, value ? "on" : "off"); }

void HXBlock::SetDoubleDialogValue(int i, double value)
{
    // The classic locale keeps the decimal point a point whatever the global locale is. Default
    // stream precision rounds: 0.1234567 is stored as 0.123457 and 1234567 as 1.23457e+06.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    setGrPrmValue(i, text.str());
}

void HXBlock::SetStringDialogValue(int i, const std::string& text) { setGrPrmValue(i, text); }

void HXBlock::ShowLogicalInputPorts(int n)
{
    // With four logical ports and n = 2, ports 0 and 1 are shown and 2 and 3 hidden. An n above
    // the port count shows them all; zero or less hides them all.
    for (int i = 0; i < getNumLogicalInpPorts(); ++i)
        setLogicalInpPortShown(i, i < n);
}

void HXBlock::ShowLogicalOutputPorts(int n)
{
    for (int i = 0; i < getNumLogicalOutPorts(); ++i)
        setLogicalOutPortShown(i, i < n);
}

void HXBlock::CollectEvaluatedParams(const HXBlockDialog& dialog, EvaluatedParamList& values) const
{
    // Entries follow dialog order, while each value is fetched by its descriptor's own parameter
    // index. Absent values are kept as null, so positions in the list still match the dialog.
    for (int i = 0; i < dialog.getLength(); ++i)
        values.push_back(getGrEvaledDlgPrm(dialog.GetParamDesc(i)->getPrmIndex()));
}

DesData HXBlock::GetEvaluatedDesData(int i) const
{
    const zxArray* array = getGrEvaledDlgPrmArray(i);
    const KrEvaledPrmValue* value = getGrEvaledDlgPrm(i);
    // The raw array and the evaluated value are tested separately because either may be absent.
    if ((array != nullptr && !zxIsDouble(array)) || (value != nullptr && !value->isDouble()))
        ThrowBlockError("Halvex:BlockParamNotDouble",
                        "Parameter '" + getGrPrmDesc(i)->getName() +
                            "' must evaluate to a value of class double.");
    if (value == nullptr)
        return DesData();
    // A 2-by-3 real matrix gives dims {2, 3}, 6 elements, complexity 0 and 2 dimensions.
    const std::vector<int> dims = IntDims(value->getDims());
    const DesDataInfo info(CheckedSizeToInt(value->getNumElements()), knDataTypeDouble,
                           value->isComplex() ? 1 : 0, 0, static_cast<int>(dims.size()),
                           dims.data());
    return DesData(info, value->getRealData(), value->getImagData());
}

std::vector<DesData> HXBlock::GetEvaluatedDesDataList(int i) const
{
    const zxArray* cell = getGrEvaledDlgPrmArray(i);
    if (cell == nullptr)
        return {};
    // Starting from the cell test keeps the loop from running on a value that is not a cell, so
    // zxGetCell is called only on real cell arrays.
    bool numeric = zxIsCell(cell);
    for (zxSize k = 0; numeric && k < zxGetNumberOfElements(cell); ++k) {
        const zxArray* element = zxGetCell(cell, k);
        // Unset and empty elements pass whatever their class; only an element with content has to
        // be double.
        numeric = element == nullptr || zxIsEmpty(element) || zxIsDouble(element);
    }
    if (!numeric)
        ThrowBlockError("Halvex:BlockParamNotDouble",
                        "Parameter '" + getGrPrmDesc(i)->getName() +
                            "' must evaluate to a cell array of values of class double.");
    std::vector<DesData> values;
    ConvertZxCellToDesDataVector(cell, values);
    return values;
}

void HXBlock::AddParamInjector(BlkToBParamInjectorBase* injector) { injectors_.emplace_back(injector); }

void HXBlock::RegisterParamInjectors()
{
    // Each simulated parameter answers by calling AddParamInjector on this block. Without a cache
    // there is nothing to register and no error is raised.
    if (params_)
        params_->RegisterInjectors(this);
}

void HXBlock::DeleteParamInjectors() { injectors_.clear(); }

void HXBlock::ThrowBlockError(const std::string& identifier, const std::string& message) const
{
    const knBlockHandle handle = getHandle();
    knsvThrowIExceptionFromDiagnostic(
        knsvCreateDiagnosticFromIdAndMsg(&handle, 1, identifier.c_str(), message), nullptr);
}

void HXBlock::DrawPlotInIcon(knWindow* window, const knRect& iconRect, const double* values,
                             int count, bool staircase, bool normalise, bool xAxis, bool yAxis)
{
    // Works on a copy, so normalising leaves the caller's values alone. A negative count is
    // treated as zero.
    std::vector<double> plotted(values, values + std::max(count, 0));
    if (normalise && !plotted.empty()) {
        const auto [low, high] = std::minmax_element(plotted.begin(), plotted.end());
        const double min = *low, range = *high - *low;
        for (double& v : plotted)
            v = range != 0.0 ? (v - min) / range : 0.5;
    }
    const int W = iconRect.width(), H = iconRect.height();
    // For an icon of 100 by 50 the plot area is 60 by 30, and the axes meet 12 right of the left
    // edge and 6 above the bottom. Dividing by 0.6 below recovers the full icon size, so each axis
    // spans about 75% of it.
    const int w = static_cast<int>(0.6 * W), h = static_cast<int>(0.6 * H);
    const int axisX = static_cast<int>(iconRect.left + 0.2 * w);
    const int axisY = static_cast<int>(iconRect.bottom - 0.2 * h);
    if (yAxis) {
        kn_wm_MoveTo(window, axisX, axisY);
        kn_wm_LineTo(window, axisX, static_cast<int>(axisY - 0.75 * (h / 0.6)));
    }
    if (xAxis) {
        kn_wm_MoveTo(window, axisX, axisY);
        kn_wm_LineTo(window, static_cast<int>(axisX + 0.75 * (w / 0.6)), axisY);
    }
    // Axes are drawn even without values. Leaving here also guarantees that count is positive for
    // the division below.
    if (plotted.empty())
        return;
    int x = iconRect.left + (W - w) / 2;
    const int y = iconRect.bottom - (H - h) / 2;
    // Whole-pixel steps: 7 values in a width of 60 advance 8 each, and the remainder stays blank
    // on the right.
    const int step = w / count;
    kn_wm_MoveTo(window, x, y);
    for (double v : plotted) {
        // Window coordinates grow downwards, so a larger value gives a smaller coordinate. The
        // first line rises from the baseline to the first value.
        const int height = static_cast<int>(y - h * v);
        kn_wm_LineTo(window, x, height);
        x += step;
        // A staircase holds the value across the step before the next vertical move; otherwise the
        // next line slopes straight to the following point.
        if (staircase)
            kn_wm_LineTo(window, x, height);
    }
}
