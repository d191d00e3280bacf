/*
 * Host side of a signal source that gives random numbers: it defines the dialog, shows only the
 * fields the chosen distribution uses, refuses bad values and makes the exec block. The
 * distribution option steers both DialogCallback and CheckParams, and the exec block reads it
 * again to pick its generator. Parameters are found by position, so the order of the definitions
 * in CreateParamDefList, the Param enum and the exec block's own enum have to stay the same.
 */
#include "tester/TesterRandomNumberGenBlock.h"

#include "tester/TesterRandomNumberGenExecBlock.h"

#include "blocks/BlockParamChecks.h"
#include "blocks/SignalSourceChecks.h"

#include "framework/HXBlockParamDefList.h"

#include <korrin/block/kn_draw.h>

namespace {
const EnumStr kDistributions[] = {
    {"Uniform continuous", TesterRandomNumberGenBlock::kUniform},
    {"Uniform discrete", TesterRandomNumberGenBlock::kDiscreteUniform},
    {"Exponential", TesterRandomNumberGenBlock::kExponential},
};
// The 3 is the length of kDistributions, kept by hand. A new distribution needs it raised, and
// also a case in CheckedDistribution, in DialogCallback and in the exec block's CreatePolicies.
const EnumStrs kDistributionOptions = {3, kDistributions};

const double kIconValues[] = {70, 58, 76, 77, 63, 86, 86, 74, 78, 76, 73, 82, 69, 96, 73, 76,
                              85, 75, 74, 66, 77, 61, 82, 91, 68, 83, 87, 59, 60, 80, 71};

// Turns the dialog's option into the enum that RefuseRandomNumberValues takes, name by name, so
// the two enums need not share an order. An option outside the list is checked as uniform, which
// is also what the exec block falls back to.
RandomDistribution CheckedDistribution(int option)
{
    switch (option) {
    case TesterRandomNumberGenBlock::kDiscreteUniform:
        return RandomDistribution::kDiscreteUniform;
    case TesterRandomNumberGenBlock::kExponential:
        return RandomDistribution::kExponential;
    default:
        return RandomDistribution::kUniform;
    }
}
}  // namespace

TesterRandomNumberGenBlock::TesterRandomNumberGenBlock(const std::string& typeName,
                                                       KRBlockContext* context)
    : TesterBlock(typeName, context)
{
    // The ports are fixed here and depend on no parameter, which is why ApplyParams has nothing to
    // do.
    SetNumSignalInputs(0);
    SetNumSignalOutputs(1);
}

KRBlock* TesterRandomNumberGenBlock::CreatePrototype(KRBlockContext* context)
{
    return BuildPrototype(new TesterRandomNumberGenBlock("TesterRandomNumberGen", context),
                          "Tester Event-Based Random Number", 0, 0, CreateParamDefList());
}

HXBlockParamDefList* TesterRandomNumberGenBlock::CreateParamDefList()
{
    auto* list = new HXBlockParamDefList(
        nullptr, 0,
        (std::string(kWideBanner) + kDrawOnRequestDescription).c_str());
    // The order of these calls gives each parameter its index: Distribution comes first and is
    // kDistribution = 0, Seed comes sixth and is kSeed = 5.
    list->AddPopup("Distribution", "Distribution: ", 0, kDistributionOptions);
    list->AddEdit("Minimum", "Minimum: ", 0);
    list->AddEdit("Maximum", "Maximum: ", 0);
    list->AddEdit("NumPoints", "Number of points: ", 0);
    list->AddEdit("Mean", "Mean: ", 0);
    list->AddEdit("Seed", "Initial seed: ", 0);
    return list;
}

KRBlock* TesterRandomNumberGenBlock::Copy() const { return new TesterRandomNumberGenBlock(*this); }

void TesterRandomNumberGenBlock::Draw(knWindow* window, const knRect& iconRect)
{
    DrawTesterIcon(window, iconRect, {nullptr, {}, {}, nullptr, nullptr});
    DrawPlotInIcon(window, iconRect, kIconValues, static_cast<int>(std::size(kIconValues)), false,
                   true, true, true);
}

void TesterRandomNumberGenBlock::DialogCallback(int item)
{
    // Only a change of distribution alters which fields are visible; an edit of another field goes
    // straight to the update at the end.
    if (item == kDistribution) {
        const int distribution = GetEnumDialogValue(kDistribution);
        const bool uniform = distribution == kUniform || distribution == kDiscreteUniform;
        // Uniform discrete shows Minimum, Maximum and NumPoints and hides Mean; Exponential shows
        // Mean and hides the other three. An option that is none of the three leaves the fields as
        // they were.
        if (uniform || distribution == kExponential) {
            setGrPrmVisible(kMinimum, uniform);
            setGrPrmVisible(kMaximum, uniform);
            setGrPrmVisible(kNumPoints, distribution == kDiscreteUniform);
            setGrPrmVisible(kMean, distribution == kExponential);
            setGrPrmVisible(kSeed, true);
        }
    }
    UpdateIntrinsicDialogVisibles(this);
}

void TesterRandomNumberGenBlock::CheckParams(const EvaluatedParamList& params)
{
    // The values come from the evaluated list, but the distribution is read from the dialog, since
    // it decides which rules the values must meet.
    const std::string refusal = RefuseRandomNumberValues(
        {Supplied(params, kMinimum), Supplied(params, kMaximum), Supplied(params, kNumPoints),
         Supplied(params, kMean), Supplied(params, kSeed)},
        CheckedDistribution(GetEnumDialogValue(kDistribution)));
    // An empty string means the values are accepted; otherwise the string is the text of the
    // error.
    if (!refusal.empty())
        ThrowBlockError("HalvexDDv2:BlockError", refusal);
}

void TesterRandomNumberGenBlock::ApplyParams(HXBlockParams*) {}

HXExecBlock* TesterRandomNumberGenBlock::CreateExecBlock()
{
    return CreateExecBlockFromDialog<TesterRandomNumberGenExecBlock>(*this);
}

void TesterRandomNumberGenBlock::SetDefaultDialogValues()
{
    // The fields that the uniform distribution does not use get values too, so a switch to another
    // distribution finds them filled in.
    SetEnumDialogValue(kDistribution, kUniform);
    SetDoubleDialogValue(kMinimum, 0);
    SetDoubleDialogValue(kMaximum, 1);
    SetDoubleDialogValue(kNumPoints, 2);
    SetDoubleDialogValue(kMean, 1);
    SetDoubleDialogValue(kSeed, 12345);
}
