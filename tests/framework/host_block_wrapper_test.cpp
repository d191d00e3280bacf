// Host blocks absorbed into a discrete-event subgraph and run through their wrappers.
#include "domain_models.h"

#include "core/ControlAlgorithm.h"
#include "core/InputControlPolicy.h"
#include "core/OutputControlPolicy.h"
#include "framework/HXFCSSExecBlock.h"

#include <korrin/block/kr_block.h>
#include <korrin/sim/kr_exec_block.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// A host unit delay of inherited sample time that counts how often the host asks it for
// outputs and for a state update: y = state; state := u.
struct DelayCounts {
    int outputs = 0;
    int updates = 0;
};

// Output writes the stored state without reading the input, and Update alone takes the input in.
// The input therefore reaches the output one update later, and a second Update in the same instant
// would lose a value.
class CountingDelayExec : public KRExecBlock {
public:
    explicit CountingDelayExec(DelayCounts& counts) : counts_(counts) {}
    void Output() override
    {
        ++counts_.outputs;
        *static_cast<double*>(getOutputSignalPtr(0)) = state_;
    }
    void Update() override
    {
        ++counts_.updates;
        state_ = *static_cast<const double*>(getInputSignalPtr(0));
    }

private:
    // A reference to counters owned outside, so the test can still read them after the model has
    // run; they must outlive this object.
    DelayCounts& counts_;
    double state_ = 7.0;  // the initial condition
};

class CountingDelay : public KRBlock {
public:
    static constexpr int kUnitDelayCode = 24;

    explicit CountingDelay(DelayCounts& counts) : KRBlock("CountingDelay", nullptr), counts_(counts)
    {
        setBlockTypeCode(kUnitDelayCode);
        setGrNumInputPorts(1);
        setGrNumOutputPorts(1);
    }
    // Copying binds the new block's reference to the same counters, so the copies placed in a
    // model count together with the prototype.
    CountingDelay(const CountingDelay&) = default;

    KRBlock* Copy() const override { return new CountingDelay(*this); }
    void InitOrCheckPreCompileData() override
    {
        setPreCompInputPortDataType(0, knDataTypeDouble);
        setPreCompInputPortComplexSignal(0, 0);
        setPreCompInputPortDims(0, KrDims());
        // Matches Output, which does not touch the input.
        setPreCompInputPortDirectFeedThrough(0, false);
        setPreCompOutputPortDataType(0, knDataTypeDouble);
        setPreCompOutputPortComplexSignal(0, 0);
        setPreCompOutputPortDims(0, KrDims());
        setPreCompNumSampleTimes(1);
        setPreCompSampleTime(0, knCreateSampleTime(-1.0, 0.0));
    }
    KRExecBlock* CreateExecutionBlock() override { return new CountingDelayExec(counts_); }

private:
    DelayCounts& counts_;
};

// Lives at namespace scope because the prototype in the static table below holds a reference to it
// for the rest of the program.
DelayCounts delayCounts;

const KRPrototypeTable& WrapperPrototypes()
{
    // Built on first use and not deleted, so no destructor at program exit depends on the order in
    // which statics go.
    static const KRPrototypeTable* const table = [] {
        auto* prototypes = new KRPrototypeTable(LibraryPrototypes());
        prototypes->add("CountingDelay", new CountingDelay(delayCounts));
        return prototypes;
    }();
    return *table;
}

TEST(HostBlockWrapper, AHostUnitDelayInsideASubgraphDelaysByOneInstantAndUpdatesOncePerInstant)
{
    // The counters are shared by each copy of the delay, so they are cleared before the run.
    delayCounts = {};
    KRModel model(WrapperPrototypes(), "m");
    AddChain(model, {{"Step", "source"},
                     {"KR2HXGateway", "in"},
                     {"Relay", "relay"},
                     {"CountingDelay", "delay"},
                     {"HX2KRGateway", "out"},
                     {"SignalLogger", "log"}});
    // The source gives 0, 0, 5, 5, 5, 5 at times 0 to 5. Delayed by one instant behind the initial
    // condition 7, that is logged as 7, 0, 0, 5, 5, 5.
    model.setParam("source", "Time", "2");
    model.setParam("source", "After", "5");
    model.setParam("source", "SampleTime", "1");
    model.setTimes(0.0, 5.0);
    model.simulate();

    const auto& rows = model.loggedRows("log");
    EXPECT_EQ(LoggedTimes(rows), (std::vector<double>{0, 1, 2, 3, 4, 5}));
    // The first instant updates the relay twice (initial values, then the step itself); the
    // delay's state still takes only one of them.
    EXPECT_EQ(LoggedValues(rows), (std::vector<double>{7, 0, 0, 5, 5, 5}));
    // Six instants, six updates: a seventh would mean that the relay's second update at time 0 had
    // reached the state too.
    EXPECT_EQ(delayCounts.updates, 6);
    // Only a lower bound: asking for the output again changes no state, so repeats within an
    // instant are allowed.
    EXPECT_GE(delayCounts.outputs, 6);
}
}  // namespace

namespace {
// Drives the exec block's policies by hand, without a model, to show which input makes it publish
// the host's outputs.
TEST(HostBlockWrapper, AFunctionCallSubsystemReactsOnlyAtItsControlInput)
{
    std::unique_ptr<KRBlock> subsystem(LibraryPrototypes().get("FcnCallSubsystem").Copy());
    subsystem->resetCompiledData();
    // The test below relies on the control port being input 1, so it stops here if the port is
    // elsewhere.
    ASSERT_EQ(subsystem->getGrControlPort(HXFCSSExecBlock::kFcnCallControlPortType), 1);
    // Nothing computes these outputs, as the host object is a plain KRExecBlock. The values are
    // set beforehand so that a sample can be recognised.
    std::vector<double> outputs = {42.0, 3.0};
    std::vector<double> inputs = {0.0, 0.0};
    KRExecBlock host;
    host.setBlock(subsystem.get());
    host.setInputSignalPtrs({&inputs[0], &inputs[1]}, true);
    host.setOutputSignalPtrs({&outputs[0], &outputs[1]}, true);
    HXFCSSExecBlock block(&HXExecSimulationContext::GetInstance(), &host);
    const auto& inputPolicies = block.GetInputPolicies();
    const auto& outputPolicies = block.GetOutputPolicies();
    ASSERT_EQ(inputPolicies.size(), 2u);
    ASSERT_EQ(outputPolicies.size(), 2u);
    for (OutputControlPolicy* output : outputPolicies)
        output->Connect();

    const double value = 1.0;
    inputPolicies[0]->OnInputUpdate(&value, 0);  // a data input: runs nothing
    // The host signal already holds 42, yet the algorithm still reads 0, so the data input caused
    // no sampling.
    EXPECT_EQ(outputPolicies[0]->GetAlgorithm()->GetValue(), 0.0);
    inputPolicies[1]->OnInputUpdate(&value, 0);  // the control input: samples and publishes
    EXPECT_EQ(outputPolicies[0]->GetAlgorithm()->GetValue(), 42.0);
    EXPECT_EQ(outputPolicies[1]->GetAlgorithm()->GetValue(), 3.0);
}
}  // namespace
