/*
 * Carries a compiled subgraph from port gathering to a runnable exec graph and on to code
 * generation. Initialize collects boundary ports from the members and reads the figure-window
 * setting; BuildExecGraph, at link time, makes an exec block per gateway, member and absorbed
 * block, files each in the exec subgraph and connects them last. The three Create methods share
 * one pattern: make the exec block, link it to subgraph and wrapper, then move it into the
 * subgraph, which owns it from then on. A static list of live subgraphs lets FindHolding find a
 * block's subgraph without a manager.
 */
#include "framework/HXCompSubgraph.h"

#include "framework/HXBlock.h"
#include "framework/HXBlockDialog.h"
#include "framework/HXBlockParams.h"
#include "framework/HXCompDomainMgr.h"
#include "framework/HXExecSimulationContext.h"
#include "framework/HXGatewayBlock.h"
#include "framework/HostFunctionCall.h"

#include "codegen/GeneratableSubgraph.h"
#include "codegen/SubgraphSerializer.h"
#include "core/CreateExecBlockByType.h"
#include "core/HXExecBlock.h"
#include "core/HXExecSubgraph.h"
#include "core/HXSubgraphExecBlock.h"

#include <korrin/block/kr_block.h>
#include <korrin/model/kr_domain_subgraph_block.h>
#include <korrin/sim/kr_exec_block.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {
[[noreturn]] void RaiseBlockError(const KRBlock& block, const std::string& message)
{
    const knBlockHandle handle = block.getHandle();
    knsvThrowIExceptionFromDiagnostic(
        knsvCreateDiagnosticFromIdAndMsg(&handle, 1, "HalvexDDv2:BlockError", message.c_str()),
        nullptr);
}

// Exec blocks are made from the host's execution object of their block.
KRExecBlock* RequireHostExecBlock(const KRBlock& block)
{
    KRExecBlock* execBlock = block.getSimBlockForBlock();
    if (execBlock == nullptr)
        RaiseBlockError(block, "The host made no execution object for block '" +
                                   block.getFullPath() + "'.");
    return execBlock;
}

std::unique_ptr<HXExecBlock> RequireExecBlock(const KRBlock& block, HXExecBlock* made)
{
    if (made == nullptr)
        RaiseBlockError(block, "Block '" + block.getFullPath() + "' made no exec block.");
    return std::unique_ptr<HXExecBlock>(made);
}

// The members' injectors, registered afresh (a failed generation may have left some) and
// deleted on every way out.
class RegisteredParamInjectors {
public:
    explicit RegisteredParamInjectors(const std::vector<KRBlock*>& members)
    {
        for (KRBlock* block : members)
            if (auto* member = dynamic_cast<HXBlock*>(block))
                members_.push_back(member);
        for (HXBlock* member : members_) {
            member->DeleteParamInjectors();
            member->RegisterParamInjectors();
        }
    }
    RegisteredParamInjectors(const RegisteredParamInjectors&) = delete;
    RegisteredParamInjectors& operator=(const RegisteredParamInjectors&) = delete;
    ~RegisteredParamInjectors()
    {
        for (HXBlock* member : members_)
            member->DeleteParamInjectors();
    }

private:
    std::vector<HXBlock*> members_;  // not owned
};

// Every compile subgraph alive, in creation order; compile time is single-threaded.
std::vector<const HXCompSubgraph*>& LiveSubgraphs()
{
    static std::vector<const HXCompSubgraph*> subgraphs;
    return subgraphs;
}

// A figure-window setting that cannot be read means no figure windows.
bool ReadFigureWindowFlag()
{
    ZxArrayList arrays;
    zxArray* arguments[1] = {arrays.AddString("ShowFigureWindows")};
    zxArray* results[1] = {nullptr};
    const knsvDiagnosticPtr failure =
        CallHostFunctionNoThrow(arrays, 1, results, 1, arguments, "feature");
    if (failure != nullptr && knsvGetNumItemsInDiagnostic(failure) > 0) {
        knsvReportAsWarning(failure);
        return false;
    }
    const std::optional<double> value = FirstDouble(results[0]);
    // Fractions are cut first: 0.5 becomes 0 and means off, while 1 and -1 mean on. A missing,
    // infinite or NaN value is off too.
    return value && std::isfinite(*value) && std::trunc(*value) != 0.0;
}
}  // namespace

HXCompSubgraph::HXCompSubgraph(HXCompDomainMgr* mgr) : DomainSubgraph(mgr, mgr->getNumSubgraphs())
{
    LiveSubgraphs().push_back(this);
}

// Leaving the list here keeps FindHolding from following a pointer to a destroyed subgraph.
HXCompSubgraph::~HXCompSubgraph() { std::erase(LiveSubgraphs(), this); }

const HXCompSubgraph* HXCompSubgraph::FindHolding(const KRBlock* block)
{
    // Searches the subgraphs oldest first and compares pointers only, so the block itself is not
    // dereferenced and the first match wins.
    for (const HXCompSubgraph* subgraph : LiveSubgraphs()) {
        const std::vector<KRBlock*>& members = subgraph->getMemberBlocks();
        if (std::find(members.begin(), members.end(), block) != members.end())
            return subgraph;
    }
    return nullptr;
}

void HXCompSubgraph::Initialize()
{
    for (KRBlock* block : getMemberBlocks()) {
        if (auto* member = dynamic_cast<HXBlock*>(block))
            member->AddPropMediatorPorts(this);
    }
    // Runs after all members have had their turn to add ports, since the mediator is given the
    // list as it stands; with no ports no mediator is inserted.
    if (!boundaryPorts_.empty())
        InsertSinkBlockIntoCompGraph("HXPropMediator", boundaryPorts_);
    figureWindowFlag_ = ReadFigureWindowFlag();
}

void HXCompSubgraph::SetInputSampleTimeIndexes(const std::vector<std::int32_t>& indexes)
{
    inputSampleTimeIndexes_ = indexes;
}

HXSubgraphExecBlock& HXCompSubgraph::GetSubgraphExecBlock() const
{
    DomainSubgraphBlock* block = getSubgraphBlock();
    if (block == nullptr)
        knsvThrowIExceptionFromDiagnostic(
            knsvCreateDiagnosticFromIdAndMsg("HalvexDDv2:BlockError",
                                             "A discrete-event subgraph has no subgraph block."),
            nullptr);
    // The cast yields null both for a missing execution object and for one of another class, so
    // one test covers them; callers may then dereference GetSubgraph without a check.
    auto* execBlock = dynamic_cast<HXSubgraphExecBlock*>(block->getSimBlockForBlock());
    if (execBlock == nullptr || execBlock->GetSubgraph() == nullptr)
        RaiseBlockError(*block, "The execution object of subgraph block '" +
                                    block->getFullPath() + "' is not a discrete-event one.");
    return *execBlock;
}

void HXCompSubgraph::BuildExecGraph()
{
    HXSubgraphExecBlock& subgraphExecBlock = GetSubgraphExecBlock();
    HXExecSubgraph& subgraph = *subgraphExecBlock.GetSubgraph();
    std::vector<HXExecBlock*> dataInputs, fcnCallInputs, dataOutputs, fcnCallOutputs;
    // One counter runs over both kinds of input gateway and another over both kinds of output.
    // With two data inputs and one function-call input the indexes are 0, 1 and 2, and the first
    // output starts again at 0. Swapping the loops would tie gateways to the wrong ports.
    int input = 0;
    for (KRBlock* gateway : getDataInputGateways())
        CreateGatewayExecBlock(subgraph, gateway, input++, dataInputs);
    for (KRBlock* gateway : getFcnCallInputGateways())
        CreateGatewayExecBlock(subgraph, gateway, input++, fcnCallInputs);
    int output = 0;
    for (KRBlock* gateway : getDataOutputGateways())
        CreateGatewayExecBlock(subgraph, gateway, output++, dataOutputs);
    for (KRBlock* gateway : getFcnCallOutputGateways())
        CreateGatewayExecBlock(subgraph, gateway, output++, fcnCallOutputs);
    for (KRBlock* block : getMemberBlocks())
        CreateMemberExecBlock(subgraph, block);
    for (KRBlock* block : getAbsorbedBlocks())
        CreateHostBlockExecBlock(subgraph, block);
    for (HXExecBlock* gateway : dataInputs)
        subgraph.AddDataInputGateway(gateway);
    for (HXExecBlock* gateway : dataOutputs)
        subgraph.AddDataOutputGateway(gateway);
    for (HXExecBlock* gateway : fcnCallInputs)
        subgraph.AddFcnCallInputGateway(gateway);
    for (HXExecBlock* gateway : fcnCallOutputs)
        subgraph.AddFcnCallOutputGateway(gateway);
    subgraph.SetSampleTimeIndexes(inputSampleTimeIndexes_);
    // Connecting looks peers up among the filed exec blocks and drops a peer it cannot find, so it
    // has to wait until the gateways, members and absorbed blocks are all filed.
    subgraph.ConnectBlocks();
    subgraphExecBlock.UpdateGatewayCounts();
}

void HXCompSubgraph::CreateGatewayExecBlock(HXExecSubgraph& subgraph, KRBlock* block, int index,
                                            std::vector<HXExecBlock*>& list)
{
    auto* gateway = dynamic_cast<HXGatewayBlock*>(block);
    if (gateway == nullptr)
        RaiseBlockError(*block, "Block '" + block->getFullPath() +
                                    "' stands at a subgraph border but is no gateway.");
    std::unique_ptr<HXExecBlock> execBlock =
        RequireExecBlock(*block, gateway->CreateGatewayExecBlock(getSubgraphBlock(), index));
    // The plain pointer stays valid after the move below, because moving the unique_ptr hands on
    // the object without relocating it.
    HXExecBlock* filed = execBlock.get();
    filed->SetSubgraph(&subgraph);
    // Wrappers are added by HXExecDomainMgr::WrapDiscreteBlock, so that call has to come before
    // the graph is built.
    filed->SetDiscreteWrapper(subgraph.FindDiscreteWrapper(block));
    subgraph.AddExecBlock(block, std::move(execBlock));
    list.push_back(filed);
}

void HXCompSubgraph::CreateMemberExecBlock(HXExecSubgraph& subgraph, KRBlock* block)
{
    auto* member = dynamic_cast<HXBlock*>(block);
    if (member == nullptr)
        RaiseBlockError(*block, "Block '" + block->getFullPath() +
                                    "' is no discrete-event block and cannot be a member.");
    std::unique_ptr<HXExecBlock> execBlock;
    // An NServer is made straight from its dialog parameters; other member types make their own
    // exec block. The parameters get the member as owner, which is how they reach live values.
    if (member->getTypeName() == "NServer") {
        HXExecSimulationContext& context = HXExecSimulationContext::GetInstance();
        boost::shared_ptr<HXBlockParams> params(
            context.CreateBlockParamsFromDialog(member->GetDialog(), member));
        execBlock = CreateExecBlockByType("NServer", &context, params,
                                          RequireHostExecBlock(*member));
        if (execBlock == nullptr)
            RaiseBlockError(*block, "Block '" + block->getFullPath() + "' made no exec block.");
        // From here on GetDouble of the parameters, which asks their owner for its exec block, can
        // read the host's live run-time values.
        member->SetExecBlock(execBlock.get());
    } else {
        execBlock = RequireExecBlock(*block, member->CreateExecBlock());
    }
    // Filed before its policies are made, so that a failure among them leaks nothing.
    HXExecBlock* filed = execBlock.get();
    filed->SetSubgraph(&subgraph);
    filed->SetDiscreteWrapper(subgraph.FindDiscreteWrapper(block));
    subgraph.AddExecBlock(block, std::move(execBlock));
    // The cast gives null for a missing host object as well as for one of another class, so only
    // function-call hosts are listed.
    if (auto* fcnCallHost = dynamic_cast<KRFcnCallExecBlock*>(filed->GetHostExecBlock()))
        subgraph.AddFcnCallMemberHost(fcnCallHost);
    filed->CreatePolicies(block);
    if (filed->GetStartFlag())
        subgraph.AddStartBlock(filed);
}

void HXCompSubgraph::CreateHostBlockExecBlock(HXExecSubgraph& subgraph, KRBlock* block)
{
    // Atomic subsystems and simple math blocks both run as GenericDiscrete; only a function-call
    // subsystem gets a type of its own.
    const char* type =
        DomainBlockBase::IsFcnCallSubsystem(block) ? "FcnCallSubsystem" : "GenericDiscrete";
    // An absorbed block is given no parameters, and unlike a member it gets no policies and is not
    // considered for the start list.
    std::unique_ptr<HXExecBlock> execBlock = CreateExecBlockByType(
        type, &HXExecSimulationContext::GetInstance(), {}, RequireHostExecBlock(*block));
    if (execBlock == nullptr)
        RaiseBlockError(*block, "Block '" + block->getFullPath() + "' made no exec block.");
    execBlock->SetSubgraph(&subgraph);
    execBlock->SetDiscreteWrapper(subgraph.FindDiscreteWrapper(block));
    subgraph.AddExecBlock(block, std::move(execBlock));
}

void HXCompSubgraph::GenerateCode(const std::string& name) const
{
    // Comes first, so a refused subgraph raises before any injector is registered.
    CheckGeneratable(*this);
    // Must outlive Serialize: the destructor takes the injectors back on return and on a raise
    // alike.
    RegisteredParamInjectors injectors(getMemberBlocks());
    SubgraphSerializer serializer;
    serializer.Serialize(*this, name);
}
