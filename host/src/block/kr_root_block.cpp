/*
 * Implements the graphical side of a block: its ports and their numbering, port labels, option
 * bits and dialog parameters. Signal ports are stored by logical index, and a graphical index is
 * worked out on request from their order and visibility. Ports belong to the block but are linked
 * to their peers by plain pointers, so every removal first unlinks them. Dialog state is split
 * between descriptors in dialogInfo_ and the block's own values in dynamicInfo_, which must be
 * installed with setGrDynamicInfo before a parameter can be read or set.
 */
#include <korrin/block/kr_root_block.h>

#include "diagnostics/kn_raise.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace {
std::atomic<std::size_t> gNumAllocatedBlocks{0};
std::atomic<int> gDynamicInfoFailures{0};

std::string Quoted(const std::string& text) { return "'" + text + "'"; }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Dialog information

const KRPrmDesc* KRDialogInfo::getPrmDesc(int index) const
{
    return prmDescs != nullptr && index >= 0 && index < numDialogParams ? prmDescs[index] : nullptr;
}

void kdi_block_desc(KRDialogInfo* info, const char* text) { info->blockDesc = text != nullptr ? text : ""; }

void kdi_help_key(KRDialogInfo* info, const char* key) { info->helpKey = key != nullptr ? key : ""; }

void kdi_array_group_names(KRDialogInfo* info, const char* const* names, int count)
{
    info->groupNames.clear();
    for (int i = 0; names != nullptr && i < count; ++i)
        info->groupNames.emplace_back(names[i] != nullptr ? names[i] : "");
}

// Stores the pointer and not the descriptors, so the array has to outlive its use through this
// info.
void kdi_prm_desc_list(KRDialogInfo* info, KRPrmDesc* const* descs) { info->prmDescs = descs; }

// A negative count becomes 0 because KRDynamicDialogInfo casts the count to an unsigned size,
// where -1 would turn into a huge number.
void kdi_num_dialog_params(KRDialogInfo* info, int count) { info->numDialogParams = std::max(count, 0); }

KRDynamicDialogInfo::KRDynamicDialogInfo(const KRDialogInfo& info)
    : params_(static_cast<std::size_t>(info.numDialogParams))
{
    // Prompts start from the descriptors. A parameter without a descriptor still gets its slot,
    // with an empty prompt.
    for (int i = 0; i < info.numDialogParams; ++i)
        if (const KRPrmDesc* desc = info.getPrmDesc(i))
            params_[static_cast<std::size_t>(i)].prompt = desc->getPrompt().text;
}

KRDynamicDialogInfo::KRDynamicDialogInfo(const KRDynamicDialogInfo& other) : params_(other.params_.size())
{
    for (std::size_t i = 0; i < params_.size(); ++i) {
        const Param& from = other.params_[i];
        Param& to = params_[i];
        to.text = from.text;
        to.visible = from.visible;
        to.enabled = from.enabled;
        to.prompt = from.prompt;
        if (from.evaluated != nullptr) {
            // The evaluated array is owned through a pointer, so the copy needs its own duplicate;
            // sharing it would free the same array twice.
            to.evaluated.reset(zxDuplicateArray(from.evaluated.get()));
            if (to.evaluated == nullptr)
                throw std::bad_alloc();
            // Reads evaledValue without a null test, relying on setGrEvaledDlgPrm to set or clear
            // it together with the array.
            to.evaledValue = std::make_unique<KrEvaledPrmValue>(*from.evaledValue);
        }
    }
}

// Makes the next count attempts of CreateAndInitDynamicInfo that reach the counter return null,
// which lets failure handling be exercised. Zero or a negative count switches this off.
void knSetDynamicInfoCreationFailures(int count) { gDynamicInfoFailures = std::max(count, 0); }

// ---------------------------------------------------------------------------------------------
// Construction

void* KRRootBlock::operator new(std::size_t size)
{
    void* memory = ::operator new(size);
    // Counted after the allocation, so one that throws leaves the number unchanged. If a
    // constructor throws later, the matching operator delete takes the block off the count again.
    ++gNumAllocatedBlocks;
    return memory;
}

void KRRootBlock::operator delete(void* memory) noexcept
{
    // Deleting null must not lower the count, since no block was counted for it.
    if (memory == nullptr)
        return;
    --gNumAllocatedBlocks;
    ::operator delete(memory);
}

std::size_t KRRootBlock::getNumAllocatedBlocks() { return gNumAllocatedBlocks; }

KRRootBlock::KRRootBlock(std::string typeName, KRBlockContext* context) : KRWFObject(std::move(typeName), context) {}

// Ports cannot simply be copied, as each one points back to its block and to its peers. The copy
// gets new ports that point to itself and starts without connections, while graphical order,
// visibility and the domain types of connection ports carry over.
KRRootBlock::KRRootBlock(const KRRootBlock& other)
    : KRWFObject(other), blockTypeCode_(other.blockTypeCode_), orientation_(other.orientation_),
      subsystemKind_(other.subsystemKind_),
      remapTable_(other.remapTable_), controlPorts_(other.controlPorts_), dialogInfo_(other.dialogInfo_)
{
    std::copy(std::begin(other.options_), std::end(other.options_), std::begin(options_));
    auto copyLogical = [this](const LogicalPorts& from, LogicalPorts& to, knPortKind kind) {
        for (std::size_t i = 0; i < from.size(); ++i)
            to.push_back({from[i].grOrder, from[i].shown,
                          std::make_unique<knPort_tag>(knPort_tag{kind, static_cast<int>(i), this, "", {}})});
    };
    copyLogical(other.inputs_, inputs_, knPortKind::Input);
    copyLogical(other.outputs_, outputs_, knPortKind::Output);
    auto copyConnection = [this](const ConnectionPorts& from, ConnectionPorts& to) {
        for (const auto& port : from)
            to.push_back(std::make_unique<knPort_tag>(knPort_tag{port->kind, port->index, this, port->domainPortType, {}}));
    };
    copyConnection(other.leftPorts_, leftPorts_);
    copyConnection(other.rightPorts_, rightPorts_);
    // A deep copy, so editing a parameter on one block leaves the other alone.
    if (other.dynamicInfo_ != nullptr)
        dynamicInfo_ = std::make_unique<KRDynamicDialogInfo>(*other.dynamicInfo_);
}

namespace {
// A port that goes is taken out of its peers' connections, so that no peer points at it.
void Disconnect(knPort_tag& port)
{
    // Each peer's list is edited before this port's own list is cleared, because that list is the
    // way to find the peers. Erasing the removed range takes out repeated entries as well.
    for (knPort_tag* peer : port.connected) {
        auto& back = peer->connected;
        back.erase(std::remove(back.begin(), back.end(), &port), back.end());
    }
    port.connected.clear();
}
}  // namespace

KRRootBlock::~KRRootBlock()
{
    // Runs in the destructor body, while all the port objects still exist; the members are
    // destroyed afterwards. That order matters when two ports of this same block are connected to
    // each other.
    for (auto* ports : {&inputs_, &outputs_})
        for (LogicalPort& p : *ports)
            Disconnect(*p.port);
    for (auto* ports : {&leftPorts_, &rightPorts_})
        for (auto& p : *ports)
            Disconnect(*p);
}

void KRRootBlock::raise(const char* identifier, const std::string& message) const
{
    // A block may have no handle yet; the diagnostic is then created with a count of 0 and names
    // no block.
    const knBlockHandle handle = getHandle();
    knsvThrowIExceptionFromDiagnostic(
        knsvCreateDiagnosticFromIdAndMsg(handle != nullptr ? &handle : nullptr, handle != nullptr ? 1 : 0, identifier,
                                         message),
        nullptr);
}

// ---------------------------------------------------------------------------------------------
// Options

unsigned int KRRootBlock::getOptions(KROptionWord word) const { return options_[static_cast<int>(word)]; }

void KRRootBlock::setOptionBits(KROptionWord word, unsigned int bits) { options_[static_cast<int>(word)] |= bits; }

void KRRootBlock::clearOptionBits(KROptionWord word, unsigned int bits)
{
    options_[static_cast<int>(word)] &= ~bits;
}

void KRRootBlock::setGrOrientation(int orientation)
{
    if (orientation < 0 || orientation > 3)
        raise("Korrin:InvalidOrientation", "Block " + Quoted(getFullPath()) + " cannot have orientation " +
                                               std::to_string(orientation) + "; orientations are 0 to 3");
    orientation_ = orientation;
}

// ---------------------------------------------------------------------------------------------
// Signal ports

void KRRootBlock::setGrNumPorts(LogicalPorts& ports, knPortKind kind, int n)
{
    if (n < 0)
        raise("Korrin:InvalidPort", "Block " + Quoted(getFullPath()) + " cannot have a negative number of ports");
    // All ports are rebuilt, even when the count stays the same: connections, registered order and
    // hidden state are lost. setNumConnectionPorts, by contrast, keeps the ports that remain.
    for (LogicalPort& p : ports)
        Disconnect(*p.port);
    ports.clear();
    for (int i = 0; i < n; ++i)
        ports.push_back({i, true, std::make_unique<knPort_tag>(knPort_tag{kind, i, this, "", {}})});
}

void KRRootBlock::setGrNumInputPorts(int n) { setGrNumPorts(inputs_, knPortKind::Input, n); }

void KRRootBlock::setGrNumOutputPorts(int n) { setGrNumPorts(outputs_, knPortKind::Output, n); }

void KRRootBlock::regLogicalPort(LogicalPorts& ports, knPortKind kind, int logicalIdx, int grOrder)
{
    if (logicalIdx < 0 || grOrder < 0)
        raise("Korrin:InvalidPort", "Block " + Quoted(getFullPath()) + ": a logical port index or graphical order is negative");
    // Fills gaps so that the logical index equals the position. Registering logical port 2 on a
    // block without ports creates 0, 1 and 2; ports 0 and 1 are shown and take their own index as
    // order until they are registered themselves.
    while (static_cast<int>(ports.size()) <= logicalIdx) {
        const int i = static_cast<int>(ports.size());
        ports.push_back({i, true, std::make_unique<knPort_tag>(knPort_tag{kind, i, this, "", {}})});
    }
    ports[static_cast<std::size_t>(logicalIdx)].grOrder = grOrder;
    // Registering a port again also brings it back if it was hidden.
    ports[static_cast<std::size_t>(logicalIdx)].shown = true;
}

void KRRootBlock::RegLogicalInpPortAndSetGrInpPortOrder(int logicalIdx, int grOrder)
{
    regLogicalPort(inputs_, knPortKind::Input, logicalIdx, grOrder);
}

void KRRootBlock::RegLogicalOutPortAndSetGrOutPortOrder(int logicalIdx, int grOrder)
{
    regLogicalPort(outputs_, knPortKind::Output, logicalIdx, grOrder);
}

void KRRootBlock::finalizeLogicalIdxAndPrmPortIdx()
{
    // hasPortRemapTable asks for both this flag and the option bit. Until both are set, order and
    // visibility have no effect on graphical numbering, and clearing the bit later switches the
    // mapping off without losing the stored order.
    remapTable_ = true;
    setOptionBits(KROptionWord::DialogInfo, KR_DIALOG_INFO_HAS_PORT_REMAP);
}

bool KRRootBlock::hasPortRemapTable() const
{
    return remapTable_ && (getOptions(KROptionWord::DialogInfo) & KR_DIALOG_INFO_HAS_PORT_REMAP) != 0;
}

const KRRootBlock::LogicalPort& KRRootBlock::logicalPort(const LogicalPorts& ports, int logicalIdx) const
{
    if (logicalIdx < 0 || logicalIdx >= static_cast<int>(ports.size()))
        raise("Korrin:InvalidPort", "Block " + Quoted(getFullPath()) + " has no logical " +
                                        (&ports == &inputs_ ? "input " : "output ") + std::to_string(logicalIdx));
    return ports[static_cast<std::size_t>(logicalIdx)];
}

void KRRootBlock::setLogicalInpPortShown(int logicalIdx, bool shown)
{
    // The cast lets the setter use the range check of the const lookup. The object is not const
    // here, so writing through it is allowed.
    const_cast<LogicalPort&>(logicalPort(inputs_, logicalIdx)).shown = shown;
}

void KRRootBlock::setLogicalOutPortShown(int logicalIdx, bool shown)
{
    const_cast<LogicalPort&>(logicalPort(outputs_, logicalIdx)).shown = shown;
}

bool KRRootBlock::isLogicalInpPortShown(int logicalIdx) const { return logicalPort(inputs_, logicalIdx).shown; }

bool KRRootBlock::isLogicalOutPortShown(int logicalIdx) const { return logicalPort(outputs_, logicalIdx).shown; }

// Shown ports are numbered densely by graphical order, ties by logical index.
int KRRootBlock::grIdxOf(const LogicalPorts& ports, int logicalIdx) const
{
    // Looked up first, so a bad logical index raises even when no remap table is in use.
    const LogicalPort& port = logicalPort(ports, logicalIdx);
    if (!hasPortRemapTable())
        return logicalIdx;
    // Hidden ports have no graphical index, and -1 stands for that. drawPortLabel and logicalIdxOf
    // both deal with it.
    if (!port.shown)
        return -1;
    // The result is the number of shown ports that come earlier. With orders 2, 0, 0 and all
    // shown, logical port 1 gets 0, port 2 gets 1 and port 0 gets 2. Once port 1 is hidden, port 2
    // gets 0 and port 0 gets 1.
    int before = 0;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const LogicalPort& other = ports[i];
        const bool earlier = other.grOrder < port.grOrder ||
                             (other.grOrder == port.grOrder && static_cast<int>(i) < logicalIdx);
        before += other.shown && earlier ? 1 : 0;
    }
    return before;
}

// Inverse of grIdxOf, found by trying each port, so the two cannot disagree on the numbering. A
// graphical index that no port has gives -1 and does not raise.
int KRRootBlock::logicalIdxOf(const LogicalPorts& ports, int grIdx) const
{
    if (!hasPortRemapTable())
        return grIdx >= 0 && grIdx < static_cast<int>(ports.size()) ? grIdx : -1;
    for (std::size_t i = 0; i < ports.size(); ++i)
        if (ports[i].shown && grIdxOf(ports, static_cast<int>(i)) == grIdx)
            return static_cast<int>(i);
    return -1;
}

int KRRootBlock::numShown(const LogicalPorts& ports) const
{
    // Without the table hidden ports count too, in line with grIdxOf, which then returns the
    // logical index unchanged.
    if (!hasPortRemapTable())
        return static_cast<int>(ports.size());
    return static_cast<int>(std::count_if(ports.begin(), ports.end(), [](const LogicalPort& p) { return p.shown; }));
}

int KRRootBlock::getGrNumInputPorts() const { return numShown(inputs_); }

int KRRootBlock::getGrNumOutputPorts() const { return numShown(outputs_); }

int KRRootBlock::getGrInpPortIdxFromLogicalInpPortIdx(int logicalIdx) const { return grIdxOf(inputs_, logicalIdx); }

int KRRootBlock::getGrOutPortIdxFromLogicalOutPortIdx(int logicalIdx) const { return grIdxOf(outputs_, logicalIdx); }

int KRRootBlock::getLogicalInpPortIdxFromGrInpPortIdx(int grIdx) const { return logicalIdxOf(inputs_, grIdx); }

int KRRootBlock::getLogicalOutPortIdxFromGrOutPortIdx(int grIdx) const { return logicalIdxOf(outputs_, grIdx); }

knPort_tag* KRRootBlock::getLogicalInputPort(int logicalIdx) const
{
    // Out of range gives null here, while grIdxOf and the visibility methods raise for the same
    // index.
    return logicalIdx >= 0 && logicalIdx < getNumLogicalInpPorts() ? inputs_[static_cast<std::size_t>(logicalIdx)].port.get()
                                                                   : nullptr;
}

knPort_tag* KRRootBlock::getLogicalOutputPort(int logicalIdx) const
{
    return logicalIdx >= 0 && logicalIdx < getNumLogicalOutPorts()
               ? outputs_[static_cast<std::size_t>(logicalIdx)].port.get()
               : nullptr;
}

// An unknown graphical index becomes -1 on the way, and the logical lookup turns that into null.
knPort_tag* KRRootBlock::getGrInputPort(int grIdx) const { return getLogicalInputPort(logicalIdxOf(inputs_, grIdx)); }

knPort_tag* KRRootBlock::getGrOutputPort(int grIdx) const { return getLogicalOutputPort(logicalIdxOf(outputs_, grIdx)); }

// Gives -1 for a signal type that has no control port set.
int KRRootBlock::getGrControlPort(int portSignalType) const
{
    for (const auto& [type, idx] : controlPorts_)
        if (type == portSignalType)
            return idx;
    return -1;
}

void KRRootBlock::setGrControlPort(int portSignalType, int grIdx)
{
    // Overwrites an existing entry, so each signal type appears at most once and the getter can
    // stop at the first match.
    for (auto& entry : controlPorts_)
        if (entry.first == portSignalType) {
            entry.second = grIdx;
            return;
        }
    controlPorts_.emplace_back(portSignalType, grIdx);
}

// ---------------------------------------------------------------------------------------------
// Connection ports

void KRRootBlock::setNumConnectionPorts(ConnectionPorts& ports, knPortKind kind, int n)
{
    if (n < 0)
        raise("Korrin:InvalidPort",
              "Block " + Quoted(getFullPath()) + " cannot have a negative number of connection ports");
    // Ports leave from the end, so those that remain keep their index, domain type, connections
    // and address. Each one is unlinked before it is destroyed, as its peers would otherwise point
    // to freed memory.
    while (static_cast<int>(ports.size()) > n) {
        Disconnect(*ports.back());
        ports.pop_back();
    }
    while (static_cast<int>(ports.size()) < n)
        ports.push_back(std::make_unique<knPort_tag>(knPort_tag{kind, static_cast<int>(ports.size()), this, "", {}}));
}

void KRRootBlock::setGrNumLeftConnectionPorts(int n) { setNumConnectionPorts(leftPorts_, knPortKind::LeftConnection, n); }

void KRRootBlock::setGrNumRightConnectionPorts(int n)
{
    setNumConnectionPorts(rightPorts_, knPortKind::RightConnection, n);
}

knPort_tag* KRRootBlock::getGrLeftConnectionPort(int idx) const
{
    return idx >= 0 && idx < getGrNumLeftConnectionPorts() ? leftPorts_[static_cast<std::size_t>(idx)].get() : nullptr;
}

knPort_tag* KRRootBlock::getGrRightConnectionPort(int idx) const
{
    return idx >= 0 && idx < getGrNumRightConnectionPorts() ? rightPorts_[static_cast<std::size_t>(idx)].get() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Port labels: signal ports and then connection ports share a side, spaced evenly along it.

void KRRootBlock::drawPortLabel(knWindow* window, knPortSide side, int index, const std::string& text) const
{
    // A hidden port arrives here with graphical index -1 and so gets no label.
    if (window == nullptr || index < 0)
        return;
    const bool left = side == knInputSide || side == knLeftConnectionSide;
    const int signalPorts = left ? getGrNumInputPorts() : getGrNumOutputPorts();
    const int connectionPorts = left ? getGrNumLeftConnectionPorts() : getGrNumRightConnectionPorts();
    // Connection ports take the places after the signal ports: with two inputs, left connection
    // port 0 gets slot 2.
    const int slot = side == knInputSide || side == knOutputSide ? index : signalPorts + index;
    const knRect& r = window->iconRect();
    knDrawOp op{knDrawOpKind::PortLabel};
    // Dividing by the number of ports plus one keeps labels off the corners. For a height of 60
    // with two inputs and one left connection port, the divisor is 4, and the slots lie 15, 30 and
    // 45 below the top. The label is set 2 units inside the edge.
    op.points.push_back({left ? r.left + 2 : r.right - 2, r.top + (slot + 1) * r.height() / (signalPorts + connectionPorts + 1)});
    op.text = text;
    op.value = side;
    op.value2 = index;
    window->record(std::move(op));
}

void KRRootBlock::DrawLogicalInputPortLabel(knWindow* window, int logicalIdx, const char* text) const
{
    // Tested first because the index conversion raises for an unknown port, whereas drawing just
    // skips it.
    if (getLogicalInputPort(logicalIdx) != nullptr)
        drawPortLabel(window, knInputSide, getGrInpPortIdxFromLogicalInpPortIdx(logicalIdx), text ? text : "");
}

void KRRootBlock::DrawLogicalOutputPortLabel(knWindow* window, int logicalIdx, const char* text) const
{
    if (getLogicalOutputPort(logicalIdx) != nullptr)
        drawPortLabel(window, knOutputSide, getGrOutPortIdxFromLogicalOutPortIdx(logicalIdx), text ? text : "");
}

void KRRootBlock::DrawLogicalInputPortIndexLabel(knWindow* window, int logicalIdx, const char* prefix, int) const
{
    // The number shown is the logical index, so a label stays the same when the graphical order
    // changes. The temporary string lives until the call returns, long enough for c_str.
    DrawLogicalInputPortLabel(window, logicalIdx, (std::string(prefix ? prefix : "") + std::to_string(logicalIdx)).c_str());
}

void KRRootBlock::DrawLogicalOutputPortIndexLabel(knWindow* window, int logicalIdx, const char* prefix, int) const
{
    DrawLogicalOutputPortLabel(window, logicalIdx,
                               (std::string(prefix ? prefix : "") + std::to_string(logicalIdx)).c_str());
}

void KRRootBlock::DrawLeftConnectionPortLabel(knWindow* window, int idx, const char* text) const
{
    if (getGrLeftConnectionPort(idx) != nullptr)
        drawPortLabel(window, knLeftConnectionSide, idx, text ? text : "");
}

void KRRootBlock::DrawRightConnectionPortLabel(knWindow* window, int idx, const char* text) const
{
    if (getGrRightConnectionPort(idx) != nullptr)
        drawPortLabel(window, knRightConnectionSide, idx, text ? text : "");
}

// ---------------------------------------------------------------------------------------------
// Dialog

KRDynamicDialogInfo* KRRootBlock::CreateAndInitDynamicInfo(int numParams) const
{
    // Returns null when the requested count differs from the dialog's or when a descriptor is
    // missing, so a parameter set is not built from incomplete descriptions. Callers must check
    // the result and own it; setGrDynamicInfo takes it over.
    if (numParams != dialogInfo_.numDialogParams || (numParams > 0 && dialogInfo_.prmDescs == nullptr))
        return nullptr;
    for (int i = 0; i < numParams; ++i)
        if (dialogInfo_.prmDescs[i] == nullptr)
            return nullptr;
    int failures = gDynamicInfoFailures.load();
    while (failures > 0)
        if (gDynamicInfoFailures.compare_exchange_weak(failures, failures - 1))
            return nullptr;
    return new (std::nothrow) KRDynamicDialogInfo(dialogInfo_);
}

// Takes ownership and destroys the former state, which invalidates references and pointers
// obtained from the parameter getters. Passing null removes the parameters.
void KRRootBlock::setGrDynamicInfo(KRDynamicDialogInfo* info) { dynamicInfo_.reset(info); }

// Without dynamic info the count is 0, so dialogParam raises for any index.
int KRRootBlock::getGrNumDialogParams() const { return dynamicInfo_ != nullptr ? dynamicInfo_->getNumParams() : 0; }

KRDynamicDialogInfo::Param& KRRootBlock::dialogParam(int index)
{
    // Goes through the const overload so that the range check exists once.
    return const_cast<KRDynamicDialogInfo::Param&>(static_cast<const KRRootBlock*>(this)->dialogParam(index));
}

const KRDynamicDialogInfo::Param& KRRootBlock::dialogParam(int index) const
{
    if (index < 0 || index >= getGrNumDialogParams())
        raise("Korrin:InvalidParameterIndex",
              "Block " + Quoted(getFullPath()) + " has no dialog parameter " + std::to_string(index));
    return dynamicInfo_->param(index);
}

const KRPrmDesc* KRRootBlock::getGrPrmDesc(int index) const
{
    // Called for its range check against the block's own parameters. The descriptor is tested
    // separately below, because it comes from dialogInfo_ and may be missing there.
    dialogParam(index);
    const KRPrmDesc* desc = dialogInfo_.getPrmDesc(index);
    if (desc == nullptr)
        raise("Korrin:InvalidParameterIndex",
              "Block " + Quoted(getFullPath()) + " has no descriptor for dialog parameter " + std::to_string(index));
    return desc;
}

int KRRootBlock::getGrPrmIndexByName(const std::string& name) const
{
    // Parameters without a descriptor are skipped, since they have no name to compare; -1 means
    // that no name matched.
    for (int i = 0; i < getGrNumDialogParams(); ++i) {
        const KRPrmDesc* desc = dialogInfo_.getPrmDesc(i);
        if (desc != nullptr && desc->getName() == name)
            return i;
    }
    return -1;
}

// Changes the text alone. A value evaluated earlier stays in place until setGrEvaledDlgPrm
// replaces it.
void KRRootBlock::setGrPrmValue(int index, const std::string& text) { dialogParam(index).text = text; }

const std::string& KRRootBlock::getGrPrmValue(int index) const { return dialogParam(index).text; }

void KRRootBlock::setGrPrmVisible(int index, bool visible) { dialogParam(index).visible = visible; }

bool KRRootBlock::getGrPrmVisible(int index) const { return dialogParam(index).visible; }

void KRRootBlock::setGrPrmEnabled(int index, bool enabled) { dialogParam(index).enabled = enabled; }

bool KRRootBlock::getGrPrmEnabled(int index) const { return dialogParam(index).enabled; }

const std::string& KRRootBlock::getGrPrmPrompt(int index) const { return dialogParam(index).prompt; }

// Null until a value has been set, and the pointer goes stale when the parameter is given its next
// value.
const KrEvaledPrmValue* KRRootBlock::getGrEvaledDlgPrm(int index) const { return dialogParam(index).evaledValue.get(); }

const zxArray* KRRootBlock::getGrEvaledDlgPrmArray(int index) const { return dialogParam(index).evaluated.get(); }

void KRRootBlock::setGrEvaledDlgPrm(int index, zxArray* value)
{
    // Takes ownership before the index is checked, so the array is freed when dialogParam raises.
    // Callers must not destroy it themselves in either case.
    std::unique_ptr<zxArray, KRDynamicDialogInfo::ArrayDeleter> owned(value);
    KRDynamicDialogInfo::Param& param = dialogParam(index);
    // The converted value is built before the parameter is touched: if the conversion throws, the
    // old array and old value both stay. A null argument skips the conversion and clears both.
    std::unique_ptr<KrEvaledPrmValue> evaled;
    if (owned != nullptr)
        evaled = std::make_unique<KrEvaledPrmValue>(KrEvaledPrmValue::FromArray(owned.get()));
    // Both members change together and hold the same value in two forms, which the copy
    // constructor of KRDynamicDialogInfo depends on.
    param.evaluated = std::move(owned);
    param.evaledValue = std::move(evaled);
}

void BlockInvalidate(KRRootBlock* block)
{
    // Only counts the request; no drawing happens here.
    if (block != nullptr)
        ++block->invalidateCount_;
}

void UpdateIntrinsicDialogVisibles(KRRootBlock* block)
{
    if (block != nullptr)
        ++block->visiblesRefreshes_;
}

void UpdateIntrinsicDialogEnables(KRRootBlock* block)
{
    if (block != nullptr)
        ++block->enablesRefreshes_;
}

void UpdateIntrinsicDialogPrompts(KRRootBlock* block)
{
    if (block == nullptr)
        return;
    // Puts back the descriptors' prompts over whatever the block holds now; parameters without a
    // descriptor keep theirs.
    for (int i = 0; i < block->getGrNumDialogParams(); ++i)
        if (const KRPrmDesc* desc = block->dialogInfo_.getPrmDesc(i))
            block->dialogParam(i).prompt = desc->getPrompt().text;
}

namespace {
// Does not return, which is why the boolean reader may end on this call without a return
// statement.
[[noreturn]] void RaiseValue(const KRRootBlock* block, int index, const std::string& expected)
{
    const knBlockHandle handle = block->getHandle();
    // getGrPrmDesc can raise its own error first, when the parameter has no descriptor to take a
    // name from.
    const std::string message = "Parameter '" + block->getGrPrmDesc(index)->getName() + "' of block '" +
                                block->getFullPath() + "' has the value '" + block->getGrPrmValue(index) +
                                "', which is not " + expected;
    knsvThrowIExceptionFromDiagnostic(
        knsvCreateDiagnosticFromIdAndMsg(handle ? &handle : nullptr, handle ? 1 : 0, "Korrin:InvalidParameterValue",
                                         message),
        nullptr);
}
}  // namespace

bool get_paraminfo_boolean_value(const KRRootBlock* block, int index)
{
    // Compares exactly, so "On" or "1" is an error and does not count as true.
    const std::string& text = block->getGrPrmValue(index);
    if (text == "on")
        return true;
    if (text == "off")
        return false;
    RaiseValue(block, index, "\"on\" or \"off\"");
}

int get_paraminfo_enum_value(const KRRootBlock* block, int index)
{
    // Yields the option's position and not its stored value: with options low = 10 and high = 20,
    // the text "high" gives 1. For the 20, use utEnumStrs_string_to_EnumValue. A null option table
    // also gives -1 and ends in the error below.
    const int option = utEnumStrs_string_to_EnumIndex(block->getGrPrmDesc(index)->getEnumStrs(),
                                                       block->getGrPrmValue(index).c_str());
    if (option < 0)
        RaiseValue(block, index, "one of its options " + utEnumStrs_labels(block->getGrPrmDesc(index)->getEnumStrs()));
    return option;
}
