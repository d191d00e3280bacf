/*
 * Answers the host's questions about which blocks belong to the domain and drives the partitioning
 * of a model into discrete-event subgraphs. PartitionSubgraphs checks the configuration when asked
 * to, then identifies the subgraphs, creates their blocks and initialises them; connecting follows
 * as a separate call. Blocks are classed by type code, type name, domain name and sample time, and
 * none of these questions changes the manager. BuildExecGraphs later hands each subgraph its
 * link-time work.
 */
#include "framework/HXCompDomainMgr.h"

#include "framework/DomainRegistration.h"
#include "framework/FeatureSwitches.h"
#include "framework/HXCompSubgraph.h"
#include "framework/HostFunctionCall.h"

#include <korrin/diagnostics/kn_diagnostics.h>
#include <korrin/block/kr_block.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace {
constexpr const char* kUnsupportedOptimizationMessage =
    "Invalid model configuration detected. A Halvex DDv2 model does not support the following "
    "simulation optimization features in v4b:\n    - Block reduction\n    - Signal storage "
    "reuse\nPlease uncheck both features in the optimization pane of the configuration "
    "parameters dialog.";

// Host block-type codes of the simple math blocks a subgraph may absorb.
constexpr std::array<int, 13> kJoiningBlockCodes = {8,  24,  36,  50,  65,  70, 75,
                                                    90, 99, 105, 111, 119, 123};
// Blocks with this code are told apart by type name, so the code alone does not admit one.
constexpr int kLibraryBlockCode = 140;
constexpr std::array<const char*, 4> kJoiningLibraryTypes = {"UnaryMinus", "Sqrt", "DotProduct",
                                                             "HXPropMediator"};

[[noreturn]] void Raise(const char* identifier, const char* message)
{
    knsvThrowIExceptionFromDiagnostic(knsvCreateDiagnosticFromIdAndMsg(identifier, message),
                                      nullptr);
}

bool HasTypeName(const KRBlock* block, const char* first, const char* second)
{
    return block != nullptr && (block->getTypeName() == first || block->getTypeName() == second);
}

bool IsJoiningKind(const KRBlock& block)
{
    const int code = block.getBlockTypeCode();
    if (std::find(kJoiningBlockCodes.begin(), kJoiningBlockCodes.end(), code) !=
        kJoiningBlockCodes.end())
        return true;
    return code == kLibraryBlockCode &&
           std::any_of(kJoiningLibraryTypes.begin(), kJoiningLibraryTypes.end(),
                       [&block](const char* type) { return block.getTypeName() == type; });
}

bool HasOneJoiningSampleTime(const KRBlock& block)
{
    // A block with several sample times is refused even if each would pass on its own.
    if (block.getPreCompNumSampleTimes() != 1)
        return false;
    const knSampleTimePtr& ts = block.getPreCompSampleTime(0);
    return knIsZOHContinuousTs(ts) || knIsInheritedTs(ts) || knIsTriggeredTs(ts);
}
}  // namespace

DACompDomainMgr* HXCompDomainMgr::clone() const
{
    return new HXCompDomainMgr(*this);
}

const char* HXCompDomainMgr::GetDomainName() const
{
    return kHalvexDomainName;
}

void HXCompDomainMgr::PartitionSubgraphs()
{
    // Checked before the partitioning steps, so an unsupported configuration raises before this
    // call identifies any subgraph.
    if (GetConfigSetCheckFlag())
        CheckModelConfiguration();
    IdentifySubgraphs();
    CreateSubgraphBlocks();
    InitializeSubgraphs();
}

void HXCompDomainMgr::ConnectSubgraphs()
{
    ConnectSubgraphBlocks();
}

bool HXCompDomainMgr::IsInternalFeatureOn() const
{
    return GetInternalFeatureFlag();
}

bool HXCompDomainMgr::IsInputGateway(KRBlock* block) const
{
    return HasTypeName(block, "KR2HXGateway", "KR2HXFcnCallGateway");
}

bool HXCompDomainMgr::IsOutputGateway(KRBlock* block) const
{
    return HasTypeName(block, "HX2KRGateway", "HX2KRFcnCallGateway");
}

bool HXCompDomainMgr::IsDomainBlock(KRBlock* block) const
{
    if (block == nullptr)
        return false;
    const char* domain = block->GetDomainName();
    return domain != nullptr && std::strcmp(domain, kHalvexDomainName) == 0;
}

bool HXCompDomainMgr::CanJoinSubgraph(KRBlock* block) const
{
    if (block == nullptr)
        return false;
    // Subsystems are admitted without the sample-time test, which applies to the simple blocks
    // only.
    return (IsJoiningKind(*block) && HasOneJoiningSampleTime(*block)) ||
           DomainBlockBase::IsFcnCallSubsystem(block) || DomainBlockBase::IsAtomicSubsystem(block);
}

DomainSubgraph* HXCompDomainMgr::CreateSubgraph()
{
    return new HXCompSubgraph(this);
}

void HXCompDomainMgr::CheckModelConfiguration() const
{
    // Only the first entry's handle is sent to the check; with no entries there is nothing to ask
    // about and the check passes.
    const std::vector<DAModelEntry>& entries = getModelEntries();
    if (entries.empty())
        return;
    ZxArrayList arrays;
    zxArray* arguments[1] = {arrays.AddDoubleScalar(entries.front().handle)};
    zxArray* results[2] = {nullptr, nullptr};
    CallHostFunction(arrays, 2, results, 1, arguments, "hx_checkconfigsetoptimpane");
    std::optional<double> answers[2] = {FirstDouble(results[0]), FirstDouble(results[1])};
    // Both answers must be numbers before either is judged: with 1.0 and a missing second answer
    // the configuration-check error is raised, not the unsupported-optimisation one.
    for (const std::optional<double>& answer : answers) {
        if (!answer)
            Raise("Halvex:ConfigurationCheckError",
                  "The model configuration check gave no numeric answer.");
    }
    // Two zeros let the model through; 0.0 and 1.0 raise.
    for (const std::optional<double>& answer : answers) {
        // A NaN is not 0.0 either.
        if (!(*answer == 0.0))
            Raise("Halvex:UnsupportedOptimization", kUnsupportedOptimizationMessage);
    }
}

void HXCompDomainMgr::BuildExecGraphs()
{
    // The cast is unchecked and relies on CreateSubgraph making the manager's subgraphs as
    // HXCompSubgraph objects.
    for (DomainSubgraph* subgraph : getSubgraphs())
        static_cast<HXCompSubgraph*>(subgraph)->BuildExecGraph();
}
