// A discrete-event block for whole-model tests of the framework: every update of its one
// signal input is published at once on its one signal output. Optionally its ports are
// boundary ports for the property mediator, with dims left to propagation.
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

#include <korrin/kr_block_library.h>

#include <boost/shared_ptr.hpp>

#include <string>

namespace domaintest {

class RelayExecBlock : public HXExecBlock {
public:
    RelayExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                   KRExecBlock* hostExecBlock)
        : HXExecBlock(context, std::move(params), hostExecBlock)
    {
        update_.Set(this, &RelayExecBlock::OnUpdate, "Update");
    }

    void CreatePolicies(KRBlock*) override
    {
        input_ = GetExecContext()->CreateDirectReactiveInport(this, 0, kUpdateSampleTimeHit, &update_);
        output_ = GetExecContext()->CreateStatisticOutport(
            this, 0, boost::shared_ptr<ControlAlgorithm>(new State), 1);
    }

    EventResult OnUpdate(DesEvent* event)
    {
        delete event;
        output_->SetState(input_->GetValue(false));
        output_->Publish();
        return EventResult::Empty();
    }

private:
    EventCallback update_;
    boost::shared_ptr<ReactiveInportPolicy> input_;
    boost::shared_ptr<OutputControlPolicy> output_;
};

class RelayBlock : public HXBlock {
public:
    RelayBlock(const std::string& typeName, KRBlockContext* context, bool boundary)
        : HXBlock(typeName, context), boundary_(boundary)
    {
        SetNumSignalInputs(1);
        SetNumSignalOutputs(1);
    }
    RelayBlock(const RelayBlock&) = default;

    static KRBlock* CreatePrototype(const char* typeName, bool boundary)
    {
        return BuildPrototype(new RelayBlock(typeName, knGetBlockContext(), boundary), typeName,
                              0, 0, new HXBlockParamDefList(nullptr, 0, "Relays its input."));
    }

    KRBlock* Copy() const override { return new RelayBlock(*this); }
    void CheckParams(const EvaluatedParamList&) override {}
    void ApplyParams(HXBlockParams*) override {}
    void SetDefaultDialogValues() override {}

    void InitOrCheckPreCompileData() override
    {
        HXBlock::InitOrCheckPreCompileData();
        if (boundary_) {
            setPreCompInputPortDims(0, KrDims::DYN_DIMS);
            setPreCompOutputPortDims(0, KrDims::DYN_DIMS);
        }
    }

    void AddPropMediatorPorts(HXCompSubgraph* subgraph) override
    {
        if (boundary_) {
            subgraph->AddBoundaryPort(getGrInputPort(0));
            subgraph->AddBoundaryPort(getGrOutputPort(0));
        }
    }

    HXExecBlock* CreateExecBlock() override
    {
        HXExecSimulationContext& context = HXExecSimulationContext::GetInstance();
        boost::shared_ptr<HXBlockParams> set(context.CreateBlockParamsFromDialog(GetDialog(), this));
        auto* execBlock = new RelayExecBlock(&context, set, getSimBlockForBlock());
        SetExecBlock(execBlock);
        return execBlock;
    }

private:
    bool boundary_;
};

}  // namespace domaintest
