// How an exec block reaches its environment: host simulation or the generated executable.
// Everything that differs between the two goes through this interface; each environment has
// one process-wide context without fields, and every exec block keeps the one it was made with.
//
// The policy factories are shared by both environments: each makes a policy with the signal
// port variant of GetExecEnvironment, files it in the block's lists (and, where said, in the
// subgraph's mute or statistic list) and returns it. The block keeps a share of every policy
// made for it, so a policy lives as long as its block; the lists only point to it. A code that
// would leave a policy without its trigger, execution policy, accumulator or port variant is
// refused with a host diagnostic before anything is made or filed.
#pragma once

#include "core/ExecEnvironment.h"
#include "core/StatisticMode.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

class BlockStatisticOutportPolicy;
class ControlAlgorithm;
class DesInport;
class DesOutport;
class DesSignalInport;
class DesSignalOutport;
class EventCallback;
class FunctionCallOutportPolicy;
class GatewayInportPolicy;
class GatewayOutportPolicy;
class HXBlock;
class HXBlockParamDefList;
class HXBlockParams;
class HXExecBlock;
class InputFromDialog;
class InputFromRNG;
class KRPrmDescList;
class NullOutputPolicy;
class OutputControlPolicy;
class ReactiveInportPolicy;
class RNGBase;
class RequestInportPolicy;
class RequestOutportPolicy;

class HXExecContext {
public:
    HXExecContext() = default;
    HXExecContext(const HXExecContext&) = delete;
    HXExecContext& operator=(const HXExecContext&) = delete;
    virtual ~HXExecContext() = default;

    // Negative: the logical port is not shown on the block.
    virtual int GetGraphicalInportIndex(HXExecBlock* block, int logicalIndex) = 0;
    virtual int GetGraphicalOutportIndex(HXExecBlock* block, int logicalIndex) = 0;
    virtual int GetNumEntityInports(HXExecBlock* block) = 0;
    virtual int GetNumEntityOutports(HXExecBlock* block) = 0;
    virtual int GetNumSignalInports(HXExecBlock* block) = 0;
    virtual int GetNumSignalOutports(HXExecBlock* block) = 0;
    virtual std::string GetBlockName(HXExecBlock* block) = 0;

    // Policy factories; port arguments are the block's logical indexes.
    virtual boost::shared_ptr<InputFromDialog> CreateInputFromDialog(HXExecBlock* block,
                                                                     HXBlockParams* params,
                                                                     int index);
    // Muted during the initial-value pass: the pass only records the input's value.
    virtual boost::shared_ptr<ReactiveInportPolicy> CreateReactiveInport(
        HXExecBlock* block, int port, int updateType, int edge, int executionType,
        std::int32_t priority, EventCallback* callback);
    // Reactive during the initial-value pass too.
    virtual boost::shared_ptr<ReactiveInportPolicy> CreateReactiveInportAlwaysActive(
        HXExecBlock* block, int port, int updateType, int edge, int executionType,
        std::int32_t priority, EventCallback* callback);
    virtual boost::shared_ptr<RequestInportPolicy> CreateRequestInport(HXExecBlock* block,
                                                                       int port);
    virtual boost::shared_ptr<RequestOutportPolicy> CreateRequestOutport(
        HXExecBlock* block, int port, EventCallback* callback);
    virtual boost::shared_ptr<InputFromRNG> CreateUniformRNGInput(HXExecBlock* block, int seed,
                                                                  double minimum, double maximum);
    virtual boost::shared_ptr<InputFromRNG> CreateDiscreteUniformRNGInput(
        HXExecBlock* block, int seed, double minimum, double maximum, int numValues);
    virtual boost::shared_ptr<InputFromRNG> CreateExponentialRNGInput(HXExecBlock* block,
                                                                      int seed, double mean);
    // Shares the generator, which must be given.
    virtual boost::shared_ptr<InputFromRNG> CreateRNGInput(HXExecBlock* block,
                                                           boost::shared_ptr<RNGBase> generator);
    // mode is the block's statistic switch. On and upon stop or pause make a port for the
    // accumulator, which must be given, and list it for the initial-value pass; any other
    // mode makes a port-less policy that keeps the accumulator (a NullAlgorithm when none is
    // given), so the block feeds it all the same.
    virtual boost::shared_ptr<OutputControlPolicy> CreateStatisticOutport(
        HXExecBlock* block, int port, boost::shared_ptr<ControlAlgorithm> algorithm, int mode);
    // Listed only among the block's input policies: neither muted nor a reactive port.
    virtual boost::shared_ptr<ReactiveInportPolicy> CreateUnlistedReactiveInport(
        HXExecBlock* block, int port, int updateType, int edge, int executionType,
        std::int32_t priority, EventCallback* callback);
    // The request output of a wrapped host math block.
    virtual boost::shared_ptr<RequestOutportPolicy> CreateWrappedRequestOutport(
        HXExecBlock* block, int port, EventCallback* callback);
    // The next three always make host port variants. The function-call output raises
    // "Halvex:NoFunctionCallHost" unless the block's host exec block makes function calls.
    virtual boost::shared_ptr<FunctionCallOutportPolicy> CreateFunctionCallOutport(
        HXExecBlock* block, int port);
    virtual boost::shared_ptr<GatewayOutportPolicy> CreateGatewayOutport(HXExecBlock* block,
                                                                         int port);
    virtual boost::shared_ptr<GatewayInportPolicy> CreateGatewayInport(HXExecBlock* block,
                                                                       int port,
                                                                       EventCallback* callback);

    // Parameter sets, each built by the environment that has the source; the caller owns the
    // set. The defaults make none (null).
    virtual HXBlockParams* CreateBlockParamsFromStrings(HXBlockParamDefList* definitions,
                                                        const std::vector<std::string>& texts);
    virtual HXBlockParams* CreateBlockParamsFromDialog(KRPrmDescList* descriptors,
                                                       HXBlock* block);

    virtual void ConnectEntityOutport(HXExecBlock* block, DesOutport* port, int index) = 0;
    virtual void ConnectEntityInport(HXExecBlock* block, DesInport* port, int index) = 0;
    // index: the port's graphical index.
    virtual void ConnectSignalOutport(HXExecBlock* block, DesSignalOutport* port, int index) = 0;
    virtual void ConnectSignalInport(HXExecBlock* block, DesSignalInport* port, int index) = 0;
    // The environment's value buffer of a signal port; null when it has none.
    virtual double* GetInputSignal(HXExecBlock* block, int index) = 0;
    virtual double* GetOutputSignal(HXExecBlock* block, int index) = 0;

    // Picks the signal port variant of every factory above but the host-only three.
    virtual ExecEnvironment GetExecEnvironment() = 0;
    // A run-time error of the block. In host simulation it raises a host diagnostic and does
    // not return; a context that returns leaves the caller to carry on with a usable fallback.
    virtual void ReportRuntimeError(HXExecBlock* block, const std::string& identifier,
                                    const std::string& message) = 0;
    // A user watches the run: true only under host simulation.
    virtual bool IsInteractive() = 0;

    // A reactive input whose every update runs the callback at once (unlisted, either edge).
    boost::shared_ptr<ReactiveInportPolicy> CreateDirectReactiveInport(HXExecBlock* block,
                                                                       int port, int updateType,
                                                                       EventCallback* callback);
    // Samples its own port; not listed for the initial-value pass.
    boost::shared_ptr<BlockStatisticOutportPolicy> CreateValueOnLineOutport(HXExecBlock* block,
                                                                           int port);
    boost::shared_ptr<NullOutputPolicy> CreateNullOutport(HXExecBlock* block);

private:
    boost::shared_ptr<ReactiveInportPolicy> MakeReactiveInport(HXExecBlock* block, int port,
                                                               int updateType, int edge,
                                                               int executionType,
                                                               std::int32_t priority,
                                                               EventCallback* callback);
};
