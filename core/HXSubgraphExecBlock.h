// The host's execution object of a whole discrete-event subgraph: the only road from the host
// into the subgraph at run time. Each host hit brings the subgraph's clock to the host time,
// feeds the host inputs in, runs the calendar and asks the host to call again at the next
// event; host function calls enter at the function-call inputs. The block's inputs are
// numbered data inputs first, function-call inputs after them, as the subgraph host block's
// ports are.
#pragma once

#include <korrin/sim/kr_fcn_call_exec_block.h>

#include <cstddef>
#include <cstdint>
#include <memory>

class HXExecBlock;
class HXExecSubgraph;

class HXSubgraphExecBlock : public KRFcnCallExecBlock {
public:
    HXSubgraphExecBlock();
    ~HXSubgraphExecBlock() override;

    // Building: the link step fills the subgraph, then takes the gateway counts once. Raises
    // "Halvex:InvalidSampleTimeIndexes" when a data input has no sample-time index.
    HXExecSubgraph* GetSubgraph() const { return subgraph_.get(); }
    void UpdateGatewayCounts();

    // The host's sample-hit rule for an input of the given model sample time: a hit unless
    // that sample time belongs to a task of the model whose hit flag is clear or not kept.
    // callerTask is the task asking; kNoTask never has a hit.
    static constexpr int kNoTask = -2;
    bool IsSampleHit(int sampleTimeIndex, int callerTask) const;

    // Function-call input gateway of block input i and the host function-call object behind
    // it. Raise "Halvex:InvalidFcnCallInput" for an input that is not a function-call input
    // and "Halvex:FcnCallGatewayWithoutHostBlock" for a gateway without that object.
    HXExecBlock* GetFcnCallGateway(int input) const;
    KRFcnCallExecBlock& GetFcnCallGatewayHostBlock(int input) const;

    // The host step.
    void Output() override;

    // Start, initialize, enable and disable concern only the host's objects inside the
    // subgraph (wrapped host blocks, member hosts that make function calls); exec blocks
    // start at the first hit instead.
    void Start() override;
    void Initialize() override;
    void Enable() override;
    void Disable() override;
    void Terminate() override;
    void SimStatusChange(int status) override;  // 0 pauses, 1 continues, others do nothing

    // A host call at function-call input i reaches its gateway at once; the events it
    // schedules run at the next host step. The notifications go on to output 0 of the
    // gateway's host object. A bad input raises before anything runs.
    void runFcnCallAtInputPort(int input, int element, int task) override;
    void enableFcnCallAtInputPort(int input, int element, int task, int flags) override;
    void disableFcnCallAtInputPort(int input, int element, int task, int flags) override;
    void startFcnCallAtInputPort(int input, int element) override;
    void initializeFcnCallAtInputPort(int input, int element, int flags, int firstTime) override;

private:
    std::size_t FcnCallGatewayIndex(int input) const;  // raises for a bad input
    void SetClockToHostTime();
    void RunFirstHitWork();
    void PropagateSampledInputs();

    std::unique_ptr<HXExecSubgraph> subgraph_;  // owned; gone before the host bases
    std::uint64_t numDataInputs_ = 0;           // data input gateways
    std::uint64_t numFcnCallInputs_ = 0;        // function-call input gateways
};
