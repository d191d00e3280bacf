// Discrete-event blocks for whole-model tests of the framework. A relay publishes on its one
// signal output, at every update of any input, the sum of its inputs. Variants: ports that are
// boundary ports for the property mediator with dims left to propagation; a hidden second
// output carrying a statistic (bound to nothing); no exec block at all; policies that fail.
#pragma once

#include "core/ControlAlgorithm.h"
#include "core/DesEvent.h"
#include "core/EventCallback.h"
#include "core/HXExecBlock.h"
#include "core/HXExecContext.h"
#include "core/OutputControlPolicy.h"
#include "core/ReactiveInportPolicy.h"
#include "core/SignalUpdatePolicy.h"
#include "framework/HXBlock.h"
#include "framework/HXBlockParamDefList.h"
#include "framework/HXBlockParams.h"
#include "framework/HXCompSubgraph.h"
#include "framework/HXExecSimulationContext.h"

#include <korrin/model/kr_block_library.h>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace domaintest {

// The defaults describe the plain relay: one input, one visible output and an exec block that is
// made. A kind is copied by value into the block and again into the exec block, so the two can't
// drift apart once built.
struct RelayKind {
    int numInputs = 1;
    bool boundary = false;         // its ports go to the property mediator
    bool hiddenStatistic = false;  // a second output, hidden, with an update counter
    bool makesExecBlock = true;
    bool policiesFail = false;     // CreatePolicies raises "Test:PolicyFailed"
};

class RelayExecBlock : public HXExecBlock {
public:
    RelayExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                   KRExecBlock* hostExecBlock, RelayKind kind)
        : HXExecBlock(context, std::move(params), hostExecBlock), kind_(kind)
    {
        // Bound in the constructor because CreatePolicies later hands the address of update_ to
        // the inports, and an update arriving through them must find OnUpdate already attached.
        update_.Set(this, &RelayExecBlock::OnUpdate, "Update");
    }

    void CreatePolicies(KRBlock*) override
    {
        HXExecContext& context = *GetExecContext();
        // Every inport shares the one callback, so an update on any of them runs OnUpdate, which
        // doesn't need to know which input changed.
        for (int i = 0; i < kind_.numInputs; ++i)
            inputs_.push_back(context.CreateDirectReactiveInport(this, i, kUpdateSampleTimeHit, &update_));
        output_ = context.CreateStatisticOutport(this, 0, boost::shared_ptr<ControlAlgorithm>(new State), 1);
        // Index 1 is the logical output that RelayBlock hides for this kind. For the other kinds
        // statistic_ stays null, which is what OnUpdate tests.
        if (kind_.hiddenStatistic)
            statistic_ = context.CreateStatisticOutport(this, 1, boost::shared_ptr<ControlAlgorithm>(new Counter), 1);
        // Raised last, so the failure strikes a block whose inports and outports have already been
        // created.
        if (kind_.policiesFail)
            knsvThrowIExceptionFromDiagnostic(
                knsvCreateDiagnosticFromIdAndMsg("Test:PolicyFailed", "policies failed"), nullptr);
    }

    EventResult OnUpdate(DesEvent* event)
    {
        // The handler owns the event it is given. It can be deleted first because nothing below
        // reads it.
        delete event;
        // The sum is built afresh from all inputs rather than kept as a running total. With inputs
        // holding 1 and 2 it is 3; when the second changes to 5 the next update gives 6.
        double sum = 0.0;
        for (const auto& input : inputs_)
            sum += input->GetValue(false);
        // The state has to be set before Publish, or the previous sum would go out.
        output_->SetState(sum);
        output_->Publish();
        // The counter rises by one per update, whatever the sum is, so an unchanged sum still
        // counts.
        if (statistic_) {
            statistic_->Increment();
            statistic_->Publish();
        }
        return EventResult::Empty();
    }

    // The pointer is null before CreatePolicies has run and for kinds without hiddenStatistic, so
    // only the hidden kind's result may be dereferenced.
    const boost::shared_ptr<OutputControlPolicy>& Statistic() const { return statistic_; }

private:
    RelayKind kind_;
    EventCallback update_;
    std::vector<boost::shared_ptr<ReactiveInportPolicy>> inputs_;
    boost::shared_ptr<OutputControlPolicy> output_;
    boost::shared_ptr<OutputControlPolicy> statistic_;
};

class RelayBlock : public HXBlock {
public:
    RelayBlock(const std::string& typeName, KRBlockContext* context, RelayKind kind)
        : HXBlock(typeName, context), kind_(kind)
    {
        SetNumSignalInputs(kind.numInputs);
        // Counts logical outputs. The hidden one is included here and taken out of view in
        // InitOrCheckPreCompileData.
        SetNumSignalOutputs(kind.hiddenStatistic ? 2 : 1);
    }
    RelayBlock(const RelayBlock&) = default;

    static KRBlock* CreatePrototype(const char* typeName, RelayKind kind)
    {
        return BuildPrototype(new RelayBlock(typeName, knGetBlockContext(), kind), typeName, 0, 0,
                              new HXBlockParamDefList(nullptr, 0, "Relays its inputs."));
    }

    // The defaulted copy constructor carries kind_ along, so a block copied from a prototype
    // behaves as the prototype's kind.
    KRBlock* Copy() const override { return new RelayBlock(*this); }
    void CheckParams(const EvaluatedParamList&) override {}
    void ApplyParams(HXBlockParams*) override {}
    void SetDefaultDialogValues() override {}

    void InitOrCheckPreCompileData() override
    {
        // Leaves logical output 0 shown and hides output 1. It precedes the base call so that the
        // base class works with the reduced set of ports.
        if (kind_.hiddenStatistic)
            ShowLogicalOutputPorts(1);
        HXBlock::InitOrCheckPreCompileData();
        if (kind_.boundary) {
            // Set after the base call so that these dynamic dims are the ones left standing for
            // propagation to resolve. Only port 0 on each side is handled, here and in
            // AddPropMediatorPorts, which is enough for the one-input kind that uses the flag.
            setPreCompInputPortDims(0, KrDims::DYN_DIMS);
            setPreCompOutputPortDims(0, KrDims::DYN_DIMS);
        }
    }

    void AddPropMediatorPorts(HXCompSubgraph* subgraph) override
    {
        if (kind_.boundary) {
            subgraph->AddBoundaryPort(getGrInputPort(0));
            subgraph->AddBoundaryPort(getGrOutputPort(0));
        }
    }

    HXExecBlock* CreateExecBlock() override
    {
        // Returns before SetExecBlock, so the block has no exec block registered either.
        if (!kind_.makesExecBlock)
            return nullptr;
        HXExecSimulationContext& context = HXExecSimulationContext::GetInstance();
        // The shared pointer takes over the parameter set at once, and the exec block then shares
        // it.
        boost::shared_ptr<HXBlockParams> set(context.CreateBlockParamsFromDialog(GetDialog(), this));
        auto* execBlock = new RelayExecBlock(&context, set, getSimBlockForBlock(), kind_);
        SetExecBlock(execBlock);
        return execBlock;
    }

private:
    RelayKind kind_;
};

// The relay types the whole-model tests place.
inline void AddRelayPrototypes(KRPrototypeTable& prototypes)
{
    // One name serves as both the table key and the block's type name, so a lookup by type finds
    // the matching prototype.
    const auto add = [&prototypes](const char* typeName, RelayKind kind) {
        prototypes.add(typeName, RelayBlock::CreatePrototype(typeName, kind));
    };
    // Fields not named in the braces keep their defaults: Sum2, for example, has two inputs, one
    // visible output and an exec block.
    add("Relay", {});
    add("Sum2", {.numInputs = 2});
    add("BoundaryRelay", {.boundary = true});
    add("HiddenStatistic", {.hiddenStatistic = true});
    add("NoExecBlock", {.makesExecBlock = false});
    add("FailingPolicies", {.policiesFail = true});
}

}  // namespace domaintest
