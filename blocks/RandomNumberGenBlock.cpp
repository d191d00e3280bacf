/*
 * Defines the random number source as the host sees it: dialog, icon, defaults and validation. The
 * selected distribution steers two things: which edit fields are visible, and which rules the
 * values must meet. The enum in the header, the popup options and the order of the parameter list
 * must agree, because fields are addressed by index.
 */
#include "blocks/RandomNumberGenBlock.h"

#include "blocks/BlockParamChecks.h"
#include "blocks/EntityBlockForm.h"
#include "blocks/RandomNumberGenExecBlock.h"
#include "blocks/SignalSourceChecks.h"

#include "framework/HXBlockParamDefList.h"

#include <korrin/block/kn_draw.h>

namespace {
// The numbers paired with the labels are the option values compared with the Distribution enum, so
// a new entry needs a matching enumerator, a case in AsDistribution and one in the exec block's
// switch.
const EnumStr kDistributions[] = {{"Exponential", 0}, {"Uniform", 1}, {"Discrete uniform", 2}};
const EnumStrs kDistributionOptions = {3, kDistributions};

constexpr double kIconPlot[] = {70, 58, 76, 77, 63, 86, 86, 74, 78, 76, 73, 82, 69, 96, 73, 76,
                                85, 75, 74, 66, 77, 61, 82, 91, 68, 83, 87, 59, 60, 80, 71};

RandomDistribution AsDistribution(int option)
{
    switch (option) {
    case RandomNumberGenBlock::kUniform: return RandomDistribution::kUniform;
    case RandomNumberGenBlock::kDiscreteUniform: return RandomDistribution::kDiscreteUniform;
    // Exponential and unlisted options both end here, just as in the exec block's switch.
    default: return RandomDistribution::kExponential;
    }
}
}  // namespace

RandomNumberGenBlock::RandomNumberGenBlock(const std::string& typeName, KRBlockContext* context)
    : HXBlock(typeName, context)
{
    SetNumSignalOutputs(1);
}

KRBlock* RandomNumberGenBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new RandomNumberGenBlock("RandomNumberGen", context),
                          "Event-Based Random Number", 0, 0, CreateParamDefList());
}

HXBlockParamDefList* RandomNumberGenBlock::CreateParamDefList()
{
    auto* list = new HXBlockParamDefList(
        nullptr, 0,
        "Generate random numbers from the specified distribution, parameters, and initial seed.");
    // The order of these calls gives the indexes in the Param enum; inserting an entry in the
    // middle shifts the later ones.
    list->AddPopup("Distribution", "Distribution: ", 0, kDistributionOptions);
    list->AddEdit("Minimum", "Minimum: ", 0);
    list->AddEdit("Maximum", "Maximum: ", 0);
    list->AddEdit("NumPoints", "Number of values: ", 0);
    list->AddEdit("Mean", "Mean: ", 0);
    list->AddEdit("Seed", "Initial seed: ", 0);
    return list;
}

KRBlock* RandomNumberGenBlock::Copy() const { return new RandomNumberGenBlock(*this); }

void RandomNumberGenBlock::Draw(knWindow* window, const knRect& iconRect)
{
    frame_and_fill_icon(window, iconRect);
    DrawPlotInIcon(window, iconRect, kIconPlot, std::size(kIconPlot), false, true, true, true);
}

void RandomNumberGenBlock::DialogCallback(int item)
{
    // Field visibility depends on the distribution alone, so edits to other items skip this part.
    // Uniform, for example, shows minimum, maximum and seed but hides the number of values and the
    // mean.
    if (item == kDistribution) {
        const int distribution = GetEnumDialogValue(kDistribution);
        setGrPrmVisible(kMinimum, distribution != kExponential);
        setGrPrmVisible(kMaximum, distribution != kExponential);
        setGrPrmVisible(kNumPoints, distribution == kDiscreteUniform);
        setGrPrmVisible(kMean, distribution == kExponential);
        setGrPrmVisible(kSeed, true);
    }
    UpdateIntrinsicDialogVisibles(this);
}

void RandomNumberGenBlock::CheckParams(const EvaluatedParamList& params)
{
    // The five values go in by position, in the order minimum, maximum, number of values, mean,
    // seed. Fields hidden by the current distribution are passed as well.
    const std::string refusal = RefuseRandomNumberValues(
        {Supplied(params, kMinimum), Supplied(params, kMaximum), Supplied(params, kNumPoints),
         Supplied(params, kMean), Supplied(params, kSeed)},
        AsDistribution(GetEnumDialogValue(kDistribution)));
    // An empty string means the values were accepted; otherwise it is the message shown to the
    // user.
    if (!refusal.empty())
        ThrowBlockError("HalvexDDv2:BlockError", refusal);
}

// Nothing is handed on here: the exec block reads its parameters in CreatePolicies, when it builds
// the generator.
void RandomNumberGenBlock::ApplyParams(HXBlockParams*) {}

HXExecBlock* RandomNumberGenBlock::CreateExecBlock()
{
    return CreateExecBlockFromDialog<RandomNumberGenExecBlock>(*this);
}

void RandomNumberGenBlock::SetDefaultDialogValues()
{
    // Fields that this choice hides get defaults too, because CheckParams also reads the hidden
    // ones.
    SetEnumDialogValue(kDistribution, kExponential);
    SetDoubleDialogValue(kMinimum, 0);
    SetDoubleDialogValue(kMaximum, 1);
    SetDoubleDialogValue(kNumPoints, 2);
    SetDoubleDialogValue(kMean, 1);
    SetDoubleDialogValue(kSeed, 12345);
}
