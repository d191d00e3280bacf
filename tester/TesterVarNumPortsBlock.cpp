/*
 * An edit-time block whose port counts come from four dialog numbers. The table kPortCounts drives
 * the dialog, the check and the defaults, so the three cannot drift apart. Once CheckParams has
 * accepted the numbers, ApplyParams sets the ports from them and Draw labels the same number of
 * ports. No exec block is ever made.
 */
#include "tester/TesterVarNumPortsBlock.h"

#include "blocks/BlockParamChecks.h"

#include "framework/HXBlockParamDefList.h"
#include "framework/HXBlockParams.h"
#include "framework/ParamChecks.h"

#include <sstream>

namespace {
// One row for each parameter. The limit is enforced from maximum, but the prompt and message are
// fixed text, so a changed limit has to be carried over to the wording by hand.
struct PortCount {
    const char* name;
    const char* prompt;
    double defaultValue;
    int maximum;
    const char* message;
};

// A row's position is its parameter index: NumEntityInputPorts is row 2 and kNumEntityInputPorts
// is 2. Rows and the Param enum have to be reordered together.
const PortCount kPortCounts[] = {
    {"NumSignalInputPorts", "Number of signal input ports (max 32):", 2,
     TesterVarNumPortsBlock::kMaxSignalPorts,
     "Number of signal input ports must be a scalar positive integer less than or equal to 32"},
    {"NumSignalOutputPorts", "Number of signal output ports (max 32):", 3,
     TesterVarNumPortsBlock::kMaxSignalPorts,
     "Number of signal output ports must be a scalar positive integer less than or equal to 32"},
    {"NumEntityInputPorts", "Number of entity input ports (no max):", 4,
     TesterVarNumPortsBlock::kMaxEntityPorts,
     "Number of entity input ports must be a scalar positive integer in the range [1, 1024]."},
    {"NumEntityOutputPorts", "Number of entity output ports (no max):", 1,
     TesterVarNumPortsBlock::kMaxEntityPorts,
     "Number of entity output ports must be a scalar positive integer in the range [1, 1024]."},
};

// Unlike the other blocks' checks, a count the host does not supply fails.
bool IsPortCount(const KrEvaledPrmValue* value, int maximum)
{
    // The null test comes first because the other tests dereference the value, and
    // IsIntegerArrayOrAbsent would let an absent one pass. The value is read as a scalar only
    // after it is known to be a single real number. For a maximum of 32, both 1 and 32 pass, while
    // 0, 33, 2.5 and a vector of two fail.
    return value != nullptr && GetNumElements(*value) == 1 && !IsComplex(*value) &&
           IsIntegerArrayOrAbsent(value) && ScalarOf(*value) >= 1.0 &&
           ScalarOf(*value) <= maximum;
}

// Parameters are stored as doubles. The check lets through only whole numbers from 1 to 1024 at
// most, so the cast loses nothing.
int Count(const HXBlockParams& params, int i) { return static_cast<int>(params.GetDouble(i)); }

std::string Label(const char* prefix, int i)
{
    // Joins the prefix and a zero-based index: "EI" and 0 give "EI0".
    std::ostringstream label;
    label << prefix << i;
    return label.str();
}
}  // namespace

TesterVarNumPortsBlock::TesterVarNumPortsBlock(const std::string& typeName,
                                               KRBlockContext* context)
    : TesterBlock(typeName, context)
{
    // The largest number of signal ports is registered once, and the dialog then picks how many
    // are shown: by default 2 of the 32 inputs and 3 of the 32 outputs.
    SetNumSignalInputs(kMaxSignalPorts);
    SetNumSignalOutputs(kMaxSignalPorts);
}

KRBlock* TesterVarNumPortsBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new TesterVarNumPortsBlock("TesterVarNumPorts", context),
                          "Tester Multiple Ports", 1, 1, CreateParamDefList());
}

HXBlockParamDefList* TesterVarNumPortsBlock::CreateParamDefList()
{
    auto* list = new HXBlockParamDefList(
        nullptr, 0,
        (std::string(kWideBanner) +
         "Test variable number of signal and entity port infrastructure. This block has a "
         "variable number of entity input and output ports.\n\nThis block does not execute.")
            .c_str());
    // Adding the definitions in table order is what makes the row index valid as a parameter
    // index.
    for (const PortCount& count : kPortCounts)
        list->AddEdit(count.name, count.prompt, 0);
    return list;
}

KRBlock* TesterVarNumPortsBlock::Copy() const { return new TesterVarNumPortsBlock(*this); }

void TesterVarNumPortsBlock::Draw(knWindow* window, const knRect& iconRect)
{
    DrawTesterIcon(window, iconRect, {nullptr, {}, {}, nullptr, nullptr});
    const HXBlockParams* params = GetParams();
    // Without stored parameters there are no counts to loop over, so only the plain icon is drawn.
    if (params == nullptr)
        return;
    for (int i = 0; i < Count(*params, kNumSignalInputPorts); ++i)
        DrawLogicalInputPortIndexLabel(window, i, "SI", 0);
    for (int i = 0; i < Count(*params, kNumSignalOutputPorts); ++i)
        DrawLogicalOutputPortIndexLabel(window, i, "SO", 0);
    // The signal label calls above take a prefix and an index, but these take finished text. The
    // string from Label lives only until the end of the call, so the text must not be kept beyond
    // it.
    for (int i = 0; i < Count(*params, kNumEntityInputPorts); ++i)
        DrawLeftConnectionPortLabel(window, i, Label("EI", i).c_str());
    for (int i = 0; i < Count(*params, kNumEntityOutputPorts); ++i)
        DrawRightConnectionPortLabel(window, i, Label("EO", i).c_str());
}

void TesterVarNumPortsBlock::CheckParams(const EvaluatedParamList& params)
{
    // The first bad count in table order raises the error, so when several are wrong only that
    // one's message is given. A count that is not supplied gets the same message as one out of
    // range.
    for (std::size_t i = 0; i < std::size(kPortCounts); ++i)
        if (!IsPortCount(Supplied(params, i), kPortCounts[i].maximum))
            ThrowBlockError("HalvexDDv2:BlockError", kPortCounts[i].message);
}

void TesterVarNumPortsBlock::ApplyParams(HXBlockParams* params)
{
    // Signal ports are shown or hidden among those registered in the constructor, whereas the
    // entity ports are set to the number itself. The counts must have passed CheckParams first.
    ShowLogicalInputPorts(Count(*params, kNumSignalInputPorts));
    ShowLogicalOutputPorts(Count(*params, kNumSignalOutputPorts));
    SetEntityInputPorts(Count(*params, kNumEntityInputPorts));
    SetEntityOutputPorts(Count(*params, kNumEntityOutputPorts));
}

HXExecBlock* TesterVarNumPortsBlock::CreateExecBlock()
{
    // There is no return statement because this call raises an error and does not come back.
    ThrowBlockError("Halvex:BlockDoesNotExecute",
                    "This block does not execute. You can only use it in edit mode for testing "
                    "only.");
}

void TesterVarNumPortsBlock::SetDefaultDialogValues()
{
    // The row index serves as the parameter index here too, which gives 2 signal inputs, 3 signal
    // outputs, 4 entity inputs and 1 entity output.
    for (std::size_t i = 0; i < std::size(kPortCounts); ++i)
        SetDoubleDialogValue(static_cast<int>(i), kPortCounts[i].defaultValue);
}
