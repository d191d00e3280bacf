/*
 * Sets up the entity generator on the host side: its dialog, icon, ports and default values, and
 * the exec block that does the run-time work. CreateParamDefList adds the parameters in the order
 * of the header's Param enumeration, and the other methods reach dialog values by those numbers.
 * DialogCallback changes only what the dialog shows, CheckParams refuses unusable values, and
 * ApplyParams shows or hides the signal ports. The option numbers in the popup tables are also
 * read by the exec block, so both sides must agree on them.
 */
#include "blocks/TimeBasedEntityGenBlock.h"

#include "blocks/BlockParamChecks.h"
#include "blocks/EntityBlockForm.h"
#include "blocks/TimeBasedEntityGenExecBlock.h"

#include "framework/HXBlockParamDefList.h"
#include "framework/ParamOptionTables.h"

namespace {
const char* const kTabs[] = {"Entity Generation", "Statistics"};
constexpr const char* kCheckIdentifier = "Halvex:DES_MASK_Numeric";

// The exec block tests these numbers: 0 holds a blocked entity, anything else reports an error.
const EnumStr kResponseWhenBlocked[] = {{"Pause generation", 0}, {"Error", 1}};
const EnumStr kResponseWhenUnblocked[] = {{"Immediate restart", 0}, {"Delayed restart", 1}};
const EnumStr kGenerateEntitiesUpon[] = {{"Intergeneration time from dialog", 0},
                                         {"Intergeneration time from port t", 1}};
// Must stay in step with DistributionOption below and with the exec block's own Distribution
// enumeration, because CreatePolicies there switches on the stored number.
const EnumStr kDistribution[] = {{"Constant", 0}, {"Uniform", 1}, {"Exponential", 2}};
// The first member is the length of the table, so adding an option means raising it too.
const EnumStrs kResponseWhenBlockedOptions = {2, kResponseWhenBlocked};
const EnumStrs kResponseWhenUnblockedOptions = {2, kResponseWhenUnblocked};
const EnumStrs kGenerateEntitiesUponOptions = {2, kGenerateEntitiesUpon};
const EnumStrs kDistributionOptions = {3, kDistribution};
enum DistributionOption { kConstant = 0, kUniform = 1, kExponential = 2 };
}  // namespace

TimeBasedEntityGenBlock::TimeBasedEntityGenBlock(const std::string& typeName,
                                                 KRBlockContext* context)
    : HXBlock(typeName, context)
{
    // These counts include ports that may be hidden; ApplyParams decides which of them are shown.
    SetNumSignalInputs(1);
    SetNumSignalOutputs(3);
}

KRBlock* TimeBasedEntityGenBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new TimeBasedEntityGenBlock("TimeBasedEntityGen", context),
                          "Time-Based Entity Generator", 0, 1, CreateParamDefList());
}

HXBlockParamDefList* TimeBasedEntityGenBlock::CreateParamDefList()
{
    // The calls below must follow the order of the Param enumeration, since a parameter is later
    // fetched by its number: "Period" is the sixth one added and kPeriod is 5. Inserting one in
    // the middle shifts those after it.
    auto* list = new HXBlockParamDefList(
        kTabs, 2,
        "Generate entities using intergeneration times from a signal or a statistical "
        "distribution.\n\nUse the Response when blocked and Response when unblocked parameters "
        "to determine how the block responds when the OUT port becomes blocked and later "
        "unblocked.");
    list->AddPopup("EntityType", "Entity type: ", 0, kEntityTypeOptions);
    list->AddPopup("ResponseWhenBlocked", "Response when blocked: ", 0,
                   kResponseWhenBlockedOptions);
    list->AddPopup("ResponseWhenUnblocked", "Response when unblocked: ", 0,
                   kResponseWhenUnblockedOptions);
    list->AddPopup("GenerateEntitiesUpon", "Generate entities upon: ", 0,
                   kGenerateEntitiesUponOptions);
    list->AddPopup("Distribution", "Distribution: ", 0, kDistributionOptions);
    list->AddEdit("Period", "Period: ", 0);
    list->AddEdit("InitialSeed", "Initial seed: ", 0);
    list->AddEdit("Minimum", "Minimum: ", 0);
    list->AddEdit("Maximum", "Maximum: ", 0);
    list->AddEdit("Mean", "Mean: ", 0);
    list->AddEdit("PriorityEntityGeneration", "Generation event priority: ", 0);
    list->AddCheckbox("GenerateEntityAtSimulationStart", "Generate entity at simulation start", 0);
    // These three stay last and adjacent, because ApplyParams and SetDefaultDialogValues treat
    // them as one run starting at kStatNumberDeparted.
    AddStatisticPopups(*list, 1,
                       {{"StatNumberDeparted", "Number of entities departed, #d"},
                        {"StatPendingEntity", "Pending entity present in block, pe"},
                        {"StatAverageIntergenerationTime", "Average intergeneration time, w"}});
    return list;
}

KRBlock* TimeBasedEntityGenBlock::Copy() const { return new TimeBasedEntityGenBlock(*this); }

void TimeBasedEntityGenBlock::Draw(knWindow* window, const knRect& iconRect)
{
    DrawBlockIcon(*this, window, iconRect,
                  {"generatorTime.jpg", {"t"}, {"#d", "pe", "w"}, nullptr, "OUT"});
}

void TimeBasedEntityGenBlock::DialogCallback(int item)
{
    // The response when unblocked matters only if the generator pauses; with "Error" no entity is
    // held, so there is nothing to restart.
    if (item == kResponseWhenBlocked)
        setGrPrmVisible(kResponseWhenUnblocked, GetEnumDialogValue(kResponseWhenBlocked) == 0);
    else if (item == kGenerateEntitiesUpon || item == kDistribution)
        ShowDistributionParams();
    UpdateIntrinsicDialogVisibles(this);
}

// Shows just the parameters that the chosen source uses. With Exponential from the dialog, Mean
// and Initial seed appear while Period, Minimum and Maximum are hidden; with times from port t all
// six, the distribution popup included, are hidden.
void TimeBasedEntityGenBlock::ShowDistributionParams()
{
    const bool fromDialog = GetEnumDialogValue(kGenerateEntitiesUpon) == 0;
    const int distribution = GetEnumDialogValue(kDistribution);
    setGrPrmVisible(kDistribution, fromDialog);
    setGrPrmVisible(kPeriod, fromDialog && distribution == kConstant);
    setGrPrmVisible(kMinimum, fromDialog && distribution == kUniform);
    setGrPrmVisible(kMaximum, fromDialog && distribution == kUniform);
    setGrPrmVisible(kMean, fromDialog && distribution == kExponential);
    // Both random distributions need a seed; a constant period does not.
    setGrPrmVisible(kInitialSeed, fromDialog && distribution != kConstant);
}

void TimeBasedEntityGenBlock::CheckParams(const EvaluatedParamList& params)
{
    const auto refuse = [this](const char* message) { ThrowBlockError(kCheckIdentifier, message); };
    // The checks down to the mean run whatever the source and distribution, so a bad value in a
    // hidden parameter is refused as well. An absent value is null and passes.
    if (!IsEventPriorityOrAbsent(Supplied(params, kPriorityEntityGeneration)))
        refuse("Invalid event priority");
    if (!IsPositiveTimeOrAbsent(Supplied(params, kPeriod)))
        refuse("Period must be a scalar real positive value.");
    const KrEvaledPrmValue* seed = Supplied(params, kInitialSeed);
    if (!IsSeedOrAbsent(seed))
        refuse("Initial seed must be a scalar integer value.");
    // The exec block narrows the seed with ToInt32, so it has to fit; 2147483647 is the largest
    // 32-bit value.
    if (!FitsInt32OrAbsent(seed))
        refuse("Initial seed must be less than 2147483648.");
    const KrEvaledPrmValue* minimum = Supplied(params, kMinimum);
    const KrEvaledPrmValue* maximum = Supplied(params, kMaximum);
    const KrEvaledPrmValue* mean = Supplied(params, kMean);
    if (!IsScalarRealOrAbsent(minimum))
        refuse("Minimum must be a scalar real value.");
    if (!IsScalarRealOrAbsent(maximum))
        refuse("Maximum must be a scalar real value.");
    if (!IsScalarRealOrAbsent(mean))
        refuse("Mean must be a scalar real value.");
    // With times from port t the distribution parameters are not used, so their ranges need not
    // make sense together.
    if (GetEnumDialogValue(kGenerateEntitiesUpon) != 0)
        return;
    const int distribution = GetEnumDialogValue(kDistribution);
    // The range can be judged only when both ends are present. ScalarOf is applied here after the
    // scalar checks above, and that order must be kept.
    if (distribution == kUniform && minimum != nullptr && maximum != nullptr) {
        if (ScalarOf(*minimum) > ScalarOf(*maximum))
            refuse("Minimum must be less than or equal to maximum for uniform distribution.");
        // A range such as -5 to 0 is refused because no draw could move the clock forward. A range
        // of -1 to 1 passes here, and a negative draw from it is reported by the exec block's
        // Draw. The negated comparison also refuses NaN, which a plain "<= 0" would let through.
        if (!(ScalarOf(*maximum) > 0.0))
            refuse("Maximum must be greater than 0 for uniform distribution.");
    }
    if (distribution == kExponential && mean != nullptr && !(ScalarOf(*mean) > 0.0))
        refuse("Mean must be greater than 0 for exponential distribution.");
}

void TimeBasedEntityGenBlock::ApplyParams(HXBlockParams* params)
{
    // Input 0 is "t"; hidden, it leaves the intergeneration time to the dialog.
    setLogicalInpPortShown(0, params->GetInt(kGenerateEntitiesUpon) != 0);
    ShowStatisticOutputs(*this, *params, kStatNumberDeparted, 3);
}

HXExecBlock* TimeBasedEntityGenBlock::CreateExecBlock()
{
    return CreateExecBlockFromDialog<TimeBasedEntityGenExecBlock>(*this);
}

void TimeBasedEntityGenBlock::SetDefaultDialogValues()
{
    // Relies on the five popups being numbered 0 to 4 without a gap. Option 0 throughout gives a
    // constant period from the dialog, pausing when blocked and restarting at once.
    for (int popup = kEntityType; popup <= kDistribution; ++popup)
        SetEnumDialogValue(popup, 0);
    SetDoubleDialogValue(kPeriod, 1);
    SetDoubleDialogValue(kInitialSeed, 12345);
    SetDoubleDialogValue(kMinimum, 0);
    SetDoubleDialogValue(kMaximum, 1);
    SetDoubleDialogValue(kMean, 1);
    SetDoubleDialogValue(kPriorityEntityGeneration, 300);
    SetBooleanDialogValue(kGenerateEntityAtSimulationStart, true);
    for (int i = kStatNumberDeparted; i <= kStatAverageIntergenerationTime; ++i)
        SetEnumDialogValue(i, 0);
}
