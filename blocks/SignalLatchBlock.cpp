/*
 * Builds the host side of a memory block that one event writes and another reads. The write and
 * the read side each have an event type, an edge, a priority switch and a priority, built by the
 * shared signal-event helpers and renamed per side. Reading can also be tied to the write event;
 * the read side then needs no signal, so its input and its other dialog fields are hidden. Three
 * checkboxes decide which of the outputs "st", "mem" and "out" are shown.
 */
#include "blocks/SignalLatchBlock.h"

#include "blocks/BlockParamChecks.h"
#include "blocks/EntityBlockForm.h"
#include "blocks/SignalEventInput.h"
#include "blocks/SignalLatchExecBlock.h"

#include "core/SignalUpdatePolicy.h"
#include "framework/HXBlockParamDefList.h"

namespace {
const char* const kTabs[] = {"Write", "Read", "Status"};
const char* const kWriteTags[] = {"wts", "wtr", "wvc"};
// The last entry is empty because a read upon the write event has no signal port of its own. Both
// tag tables are indexed by the popup codes below and must keep their order.
const char* const kReadTags[] = {"rts", "rtr", "rvc", ""};

const EnumStr kWriteUpon[] = {{"Sample-time hit from port wts", 0},
                              {"Trigger from port wtr", 1},
                              {"Change in signal from port wvc", 2}};
const EnumStr kReadUpon[] = {{"Sample-time hit from port rts", 0},
                             {"Trigger from port rtr", 1},
                             {"Change in signal from port rvc", 2},
                             {"Write to memory event", 3}};
const EnumStrs kWriteUponOptions = {3, kWriteUpon};
const EnumStrs kReadUponOptions = {4, kReadUpon};

// The signal-event settings of one side, renamed for it.
void AddSideParams(HXBlockParamDefList& list, int tab, const char* side)
{
    // The count is taken before the helper appends, so it is the index of the first new parameter.
    // On the write side two parameters are already there, so edge is 2 and the renamed ones sit at
    // 2, 3 and 4; on the read side edge is 6. The helper gives both sides the same definitions,
    // and the prefix keeps their names apart.
    const int edge = list.GetCount();
    AddSignalEventParams(list, tab);
    list[edge].SetName(std::string(side) + "SignalDir");
    list[edge + 1].SetName(std::string(side) + "EventPriorityOpt");
    list[edge + 2].SetName(std::string(side) + "EventPriority");
}

template <std::size_t N>
const char* TagOf(const char* const (&tags)[N], int option)
{
    // The negative test must come before the cast, which would turn -1 into a huge unsigned
    // number. N is deduced from the table, so option 3 is out of range for the write tags but
    // picks the empty last entry of the read tags.
    return option >= 0 && static_cast<std::size_t>(option) < N ? tags[option] : "";
}
}  // namespace

SignalLatchBlock::SignalLatchBlock(const std::string& typeName, KRBlockContext* context)
    : HXBlock(typeName, context)
{
    SetNumSignalInputs(3);
    SetNumSignalOutputs(3);
}

KRBlock* SignalLatchBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new SignalLatchBlock("SignalLatch", context), "Signal Latch", 0, 0,
                          CreateParamDefList());
}

HXBlockParamDefList* SignalLatchBlock::CreateParamDefList()
{
    auto* list = new HXBlockParamDefList(
        kTabs, 3,
        "Write signal value to memory when write to memory event occurs. Read memory value and "
        "update out port when read from memory event occurs. The state of the block is 0 if the "
        "last event was a read event, and 1 if the last event was a write event.");
    list->AddEdit("InitValue", "Initial memory value: ", 0);
    list->AddPopup("WriteUpon", "Write to memory upon: ", 0, kWriteUponOptions);
    AddSideParams(*list, 0, "Write");
    // This popup lands at index 5, after the initial value and the four write settings, and the
    // three checkboxes further down at 9, 10 and 11. The parameter constants used in the other
    // methods depend on this order.
    list->AddPopup("ReadUpon", "Read from memory upon: ", 1, kReadUponOptions);
    AddSideParams(*list, 1, "Read");
    list->AddCheckbox("ReportState", "Report state of the block", 2);
    list->AddCheckbox("ReportMemUponWrite", "Report memory value upon write event", 2);
    list->AddCheckbox("ReportMemUponRead", "Report memory value upon read event", 2);
    return list;
}

KRBlock* SignalLatchBlock::Copy() const { return new SignalLatchBlock(*this); }

void SignalLatchBlock::Draw(knWindow* window, const knRect& iconRect)
{
    DrawBlockIcon(*this, window, iconRect,
                  {"gatesSigLatch.jpg",
                   {TagOf(kWriteTags, GetEnumDialogValue(kWriteUpon)),
                    TagOf(kReadTags, GetEnumDialogValue(kReadUpon)), "in"},
                   {"st", "mem", "out"},
                   nullptr,
                   nullptr});
}

void SignalLatchBlock::DialogCallback(int item)
{
    switch (item) {
    case kWriteUpon:
        ShowSignalEdgeParam(*this, kWriteSignalDir, GetEnumDialogValue(kWriteUpon));
        break;
    case kWriteEventPriorityOpt:
        setGrPrmVisible(kWriteEventPriority, GetBooleanDialogValue(kWriteEventPriorityOpt));
        break;
    case kReadUpon:
        ShowReadParams();
        break;
    case kReadEventPriorityOpt:
        setGrPrmVisible(kReadEventPriority, GetBooleanDialogValue(kReadEventPriorityOpt));
        break;
    default:
        break;
    }
    // These two run for every item, including those without a case above.
    UpdateIntrinsicDialogPrompts(this);
    UpdateIntrinsicDialogVisibles(this);
}

// Both priority parameters come back with a signal event, whatever the switch says: the
// switch's own callback sets the priority right once it is touched.
void SignalLatchBlock::ShowReadParams()
{
    const int readUpon = GetEnumDialogValue(kReadUpon);
    // A read upon the write event is not a signal event, so the edge, the priority switch and the
    // priority are all hidden for it.
    const bool onSignal = readUpon != kReadUponWrite;
    if (onSignal)
        ShowSignalEdgeParam(*this, kReadSignalDir, readUpon);
    else
        setGrPrmVisible(kReadSignalDir, false);
    setGrPrmVisible(kReadEventPriorityOpt, onSignal);
    setGrPrmVisible(kReadEventPriority, onSignal);
}

void SignalLatchBlock::CheckParams(const EvaluatedParamList& params)
{
    // The three checks share one error identifier and differ in the message, which names the
    // refused parameter.
    const auto refuse = [this](const char* message) {
        ThrowBlockError("HalvexDDv2:BlockError", message);
    };
    if (!IsScalarRealOrAbsent(Supplied(params, kInitValue)))
        refuse("Error in initial value");
    if (!IsEventPriorityOrAbsent(Supplied(params, kWriteEventPriority)))
        refuse("Error in write event priority");
    if (!IsEventPriorityOrAbsent(Supplied(params, kReadEventPriority)))
        refuse("Error in read event priority");
}

void SignalLatchBlock::ApplyParams(HXBlockParams* params)
{
    setLogicalInpPortShown(0, true);
    // Input 1 is the read event's port and disappears when the write event triggers the read; the
    // write event's port and the data input "in" are shown in every case.
    setLogicalInpPortShown(1, params->GetInt(kReadUpon) != kReadUponWrite);
    setLogicalInpPortShown(2, true);
    // Output k is switched by parameter kReportState + k, so the three checkboxes must stay
    // consecutive and in the order "st", "mem", "out". With the default values just "out" is
    // shown.
    for (int k = 0; k < 3; ++k)
        setLogicalOutPortShown(k, params->GetBool(kReportState + k));
    BlockInvalidate(this);
}

HXExecBlock* SignalLatchBlock::CreateExecBlock()
{
    return CreateExecBlockFromDialog<SignalLatchExecBlock>(*this);
}

void SignalLatchBlock::SetDefaultDialogValues()
{
    SetDoubleDialogValue(kInitValue, 0);
    // By default both sides react to a change in their signal, writing on a rising and reading on
    // a falling one. Both priority switches are on, so the priorities 7100 and 7000 are the ones
    // in use.
    SetEnumDialogValue(kWriteUpon, kUpdateValueChange);
    SetEnumDialogValue(kWriteSignalDir, kEdgeRising);
    SetBooleanDialogValue(kWriteEventPriorityOpt, true);
    SetDoubleDialogValue(kWriteEventPriority, 7100);
    SetEnumDialogValue(kReadUpon, kUpdateValueChange);
    SetEnumDialogValue(kReadSignalDir, kEdgeFalling);
    SetBooleanDialogValue(kReadEventPriorityOpt, true);
    SetDoubleDialogValue(kReadEventPriority, 7000);
    SetBooleanDialogValue(kReportState, false);
    SetBooleanDialogValue(kReportMemUponWrite, false);
    SetBooleanDialogValue(kReportMemUponRead, true);
}
