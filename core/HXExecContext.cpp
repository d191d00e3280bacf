/*
 * Builds the input and output policies of exec blocks. A factory constructs the policy, gives the
 * block a share of it through Keep and enters the raw pointer in the block's input or output list.
 * The reactive factories share MakeReactiveInport and differ in the further lists they fill
 * afterwards, while the random-number factories all end in CreateRNGInput. Nothing is stored here:
 * the lists belong to the block and its subgraph, and the subgraph reads its own during the
 * initial-value pass.
 */
#include "core/HXExecContext.h"

#include "core/ControlAlgorithm.h"
#include "core/HXExecBlock.h"
#include "core/HXExecSubgraph.h"
#include "core/InputFromValue.h"
#include "core/OutputToPort.h"
#include "core/RandomNumberGenerator.h"
#include "core/ReactiveInportPolicy.h"

#include <korrin/block/kr_block.h>
#include <korrin/sim/kr_exec_block.h>

#include <utility>

namespace {
// The host keeps a block's task from compilation on; a block without a host block has none.
int TaskIndexOf(const HXExecBlock* block)
{
    const KRExecBlock* host = block->GetHostExecBlock();
    // Two cases give -1: the block has no host exec block, or that host object has no KRBlock
    // behind it.
    const KRBlock* hostBlock = host != nullptr ? host->getBlock() : nullptr;
    return hostBlock != nullptr ? hostBlock->getTaskIndex() : -1;
}

// The subgraph a block's policies are listed in; checked before anything is made.
HXExecSubgraph& SubgraphOf(HXExecBlock* block)
{
    return block->GetSubgraphOrRaise("creates a policy");
}

// The block keeps a share of what was made for it; the lists point to it.
template <class Policy>
boost::shared_ptr<Policy> Keep(HXExecBlock* block, Policy* made)
{
    // The pointer must come straight from new and have no other owner, because the shared_ptr
    // deletes the policy once the last share is gone.
    boost::shared_ptr<Policy> policy(made);
    block->KeepPolicy(policy);
    return policy;
}

// Keeping comes before listing, so the raw pointer in the input list is backed by the block's own
// share from the moment it is entered. The concrete policy type is passed through, which lets a
// factory return it without a cast.
template <class Policy>
boost::shared_ptr<Policy> AsInput(HXExecBlock* block, Policy* made)
{
    boost::shared_ptr<Policy> policy = Keep(block, made);
    block->AddInputPolicy(policy.get());
    return policy;
}

// The counterpart of AsInput for the output list, with the same order of keeping first and listing
// second.
template <class Policy>
boost::shared_ptr<Policy> AsOutput(HXExecBlock* block, Policy* made)
{
    boost::shared_ptr<Policy> policy = Keep(block, made);
    block->AddOutputPolicy(policy.get());
    return policy;
}
}  // namespace

boost::shared_ptr<InputFromDialog> HXExecContext::CreateInputFromDialog(HXExecBlock* block,
                                                                        HXBlockParams* params,
                                                                        int index)
{
    return AsInput(block, new InputFromDialog(params, index));
}

// The common step of the four reactive factories. It files the policy as an input and stops there:
// entering it as a reactive port or in the mute list is left to the factory that calls it.
boost::shared_ptr<ReactiveInportPolicy> HXExecContext::MakeReactiveInport(
    HXExecBlock* block, int port, int updateType, int edge, int executionType,
    std::int32_t priority, EventCallback* callback)
{
    // The constructor refuses codes without a trigger or an execution policy before it
    // makes the port.
    return AsInput(block, new ReactiveInportPolicy(block, port, updateType, edge, executionType,
                                                   priority, callback, GetExecEnvironment()));
}

boost::shared_ptr<ReactiveInportPolicy> HXExecContext::CreateReactiveInport(
    HXExecBlock* block, int port, int updateType, int edge, int executionType,
    std::int32_t priority, EventCallback* callback)
{
    // Looked up first although it is used last: if the lookup raises, the block has not yet kept
    // or listed a policy that its subgraph knows nothing about.
    HXExecSubgraph& subgraph = SubgraphOf(block);
    auto policy = MakeReactiveInport(block, port, updateType, edge, executionType, priority,
                                     callback);
    block->AddReactivePort(policy.get());
    // The subgraph stores a bare pointer and uses it in the initial-value pass, after which
    // ReactivateReactiveInports empties the list. The block, which holds the share, must live
    // until then.
    subgraph.AddToMuteList(policy.get());
    return policy;
}

boost::shared_ptr<ReactiveInportPolicy> HXExecContext::CreateReactiveInportAlwaysActive(
    HXExecBlock* block, int port, int updateType, int edge, int executionType,
    std::int32_t priority, EventCallback* callback)
{
    auto policy = MakeReactiveInport(block, port, updateType, edge, executionType, priority,
                                     callback);
    // With no mute list to fill, no subgraph is looked up. DeactivateReactiveInports passes this
    // policy by, so its trigger stays in force while the inputs propagate.
    block->AddReactivePort(policy.get());
    return policy;
}

boost::shared_ptr<ReactiveInportPolicy> HXExecContext::CreateUnlistedReactiveInport(
    HXExecBlock* block, int port, int updateType, int edge, int executionType,
    std::int32_t priority, EventCallback* callback)
{
    return MakeReactiveInport(block, port, updateType, edge, executionType, priority, callback);
}

boost::shared_ptr<RequestInportPolicy> HXExecContext::CreateRequestInport(HXExecBlock* block,
                                                                          int port)
{
    return AsInput(block, new RequestInportPolicy(block, port, GetExecEnvironment()));
}

boost::shared_ptr<RequestOutportPolicy> HXExecContext::CreateRequestOutport(
    HXExecBlock* block, int port, EventCallback* callback)
{
    return AsOutput(block, new RequestOutportPolicy(block, port, callback, GetExecEnvironment()));
}

// Builds the same policy as CreateRequestOutport. Being a virtual of its own, it can be overridden
// for wrapped blocks without changing ordinary request outputs.
boost::shared_ptr<RequestOutportPolicy> HXExecContext::CreateWrappedRequestOutport(
    HXExecBlock* block, int port, EventCallback* callback)
{
    return AsOutput(block, new RequestOutportPolicy(block, port, callback, GetExecEnvironment()));
}

// This and the next two factories go through the virtual CreateRNGInput, so a context that
// overrides that one changes how all three distributions are filed.
boost::shared_ptr<InputFromRNG> HXExecContext::CreateUniformRNGInput(HXExecBlock* block,
                                                                     int seed, double minimum,
                                                                     double maximum)
{
    return CreateRNGInput(block, boost::shared_ptr<RNGBase>(
                                     new RNGUniformContinuous(seed, minimum, maximum)));
}

boost::shared_ptr<InputFromRNG> HXExecContext::CreateDiscreteUniformRNGInput(
    HXExecBlock* block, int seed, double minimum, double maximum, int numValues)
{
    // The count is handed over as a double like the bounds; a 32-bit int converts exactly, so 10
    // values arrive as 10.0.
    return CreateRNGInput(block, boost::shared_ptr<RNGBase>(new RNGUniformDiscrete(
                                     seed, minimum, maximum, static_cast<double>(numValues))));
}

boost::shared_ptr<InputFromRNG> HXExecContext::CreateExponentialRNGInput(HXExecBlock* block,
                                                                         int seed, double mean)
{
    return CreateRNGInput(block, boost::shared_ptr<RNGBase>(new RNGExponential(seed, mean)));
}

boost::shared_ptr<InputFromRNG> HXExecContext::CreateRNGInput(
    HXExecBlock* block, boost::shared_ptr<RNGBase> generator)
{
    // The parameter is already a copy of the caller's pointer, so moving it passes on that share
    // and leaves the caller's own untouched. A caller can thus give one generator to several
    // inputs.
    return AsInput(block, new InputFromRNG(std::move(generator)));
}

boost::shared_ptr<OutputControlPolicy> HXExecContext::CreateStatisticOutport(
    HXExecBlock* block, int port, boost::shared_ptr<ControlAlgorithm> algorithm, int mode)
{
    // The choice between two policy types is why the return type is their common base. A mode
    // without a port returns before the subgraph lookup, so the port number goes unused and the
    // block needs no subgraph here.
    if (!HasStatisticPort(mode))
        return AsOutput(block, new NullOutputPolicy(std::move(algorithm)));
    HXExecSubgraph& subgraph = SubgraphOf(block);
    // The policy refuses a missing accumulator before it makes the port.
    auto policy = AsOutput(block, new BlockStatisticOutportPolicy(block, port, std::move(algorithm),
                                                                  GetExecEnvironment()));
    // OutputStatisticInitialValues calls Publish on the entries of this list, which is emptied at
    // the end of the same pass.
    subgraph.AddToStatisticList(policy.get());
    return policy;
}

boost::shared_ptr<FunctionCallOutportPolicy> HXExecContext::CreateFunctionCallOutport(
    HXExecBlock* block, int port)
{
    // Both indexes go to the policy as they are, including negative ones: a port not shown on the
    // block has a negative graphical index, and a block without a host block gives task index -1.
    return AsOutput(block, new FunctionCallOutportPolicy(
                               block, port, GetGraphicalOutportIndex(block, port), TaskIndexOf(block)));
}

boost::shared_ptr<GatewayOutportPolicy> HXExecContext::CreateGatewayOutport(HXExecBlock* block,
                                                                            int port)
{
    return AsOutput(block, new GatewayOutportPolicy(block, port));
}

boost::shared_ptr<GatewayInportPolicy> HXExecContext::CreateGatewayInport(
    HXExecBlock* block, int port, EventCallback* callback)
{
    return AsInput(block, new GatewayInportPolicy(block, port, callback));
}

// Both arguments are ignored, so callers must be ready for null unless their context overrides
// this.
HXBlockParams* HXExecContext::CreateBlockParamsFromStrings(HXBlockParamDefList*,
                                                           const std::vector<std::string>&)
{
    return nullptr;
}

HXBlockParams* HXExecContext::CreateBlockParamsFromDialog(KRPrmDescList*, HXBlock*)
{
    return nullptr;
}

boost::shared_ptr<ReactiveInportPolicy> HXExecContext::CreateDirectReactiveInport(
    HXExecBlock* block, int port, int updateType, EventCallback* callback)
{
    // Calls the private helper, not a virtual factory, so overriding CreateReactiveInport does not
    // affect these inputs. Edge, execution type and priority 0 are fixed; the caller chooses only
    // the update type and the callback.
    return MakeReactiveInport(block, port, updateType, kEdgeEither, kExecuteDirect, 0, callback);
}

boost::shared_ptr<BlockStatisticOutportPolicy> HXExecContext::CreateValueOnLineOutport(
    HXExecBlock* block, int port)
{
    // Each call makes a new ValueOnLine, so no two ports share an accumulator. No subgraph is
    // involved, and a block without one can still have this output.
    return AsOutput(block, new BlockStatisticOutportPolicy(
                               block, port, boost::shared_ptr<ControlAlgorithm>(new ValueOnLine),
                               GetExecEnvironment()));
}

boost::shared_ptr<NullOutputPolicy> HXExecContext::CreateNullOutport(HXExecBlock* block)
{
    // No port number is taken because no port is made; the fresh NullAlgorithm gives the policy an
    // accumulator of its own.
    return AsOutput(block, new NullOutputPolicy(boost::shared_ptr<ControlAlgorithm>(new NullAlgorithm)));
}
