/*
 * Ties output policies to signal ports: construction makes the port and files it with the owner,
 * Connect joins it to its destinations and binds it, and Publish sends something out. What is sent
 * differs by class: an accumulator's value, a function call through the host, or the port's own
 * buffer. In the request case the buffer is the meeting point, filled through SetValue and read
 * back by GetValue and Publish.
 */
#include "core/OutputToPort.h"

#include "core/EngineError.h"
#include "core/HXExecBlock.h"
#include "core/SignalExecutionPolicy.h"
#include "core/SignalPortFactory.h"

#include <korrin/sim/kr_fcn_call_exec_block.h>

#include <string>
#include <utility>

OutputToPort::OutputToPort(HXExecBlock* owner, int logicalIndex,
                           boost::shared_ptr<ControlAlgorithm> algorithm,
                           ExecEnvironment environment)
    : OutputControlPolicy(std::move(algorithm)), port_(CreateSignalOutport(environment)),
      owner_(owner), logicalIndex_(logicalIndex)
{
    // Needs port_ already built; the base constructor has by then refused a null algorithm, so no
    // port is filed for one.
    owner_->AddSignalOutportAt(*port_, logicalIndex_, "out");
}

// Defaulted here because the header only forward-declares DesSignalOutport, which unique_ptr must
// see complete to delete.
OutputToPort::~OutputToPort() = default;

double OutputToPort::GetValue(bool) { return port_->GetBufferValue(); }

void OutputToPort::Connect()
{
    owner_->ConnectSignalOutport(*port_, logicalIndex_);
    port_->Bind(this);
}

std::vector<EventResult> BlockStatisticOutportPolicy::Publish()
{
    // Reads the accumulator, not this policy's GetValue, which would return what the port already
    // holds.
    const double value = GetAlgorithm()->GetValue();
    GetPort()->Update(&value);
    return {};
}

GatewayOutportPolicy::GatewayOutportPolicy(HXExecBlock* owner, int logicalIndex)
    : BlockStatisticOutportPolicy(owner, logicalIndex,
                                  boost::shared_ptr<ControlAlgorithm>(new ValueOnLine),
                                  kEnvHostSimulation)
{
}

namespace {
// Called while the delegating constructor's arguments are evaluated, so an unsuitable host raises
// before a port is made or filed. A null host block gives a null cast and raises the same error.
KrFcnCallExecInfo* FunctionCallHostOf(const HXExecBlock* owner)
{
    auto* host = dynamic_cast<KrFcnCallExecInfo*>(owner->GetHostExecBlock());
    if (host == nullptr)
        RaiseEngineError("Halvex:NoFunctionCallHost",
                         "Block '" + owner->GetName() +
                             "' has a function-call output but its host exec block makes no "
                             "function calls.");
    return host;
}
}  // namespace

FunctionCallOutportPolicy::FunctionCallOutportPolicy(HXExecBlock* owner, int logicalIndex,
                                                     int hostOutputIndex, int taskIndex)
    : FunctionCallOutportPolicy(FunctionCallHostOf(owner), owner, logicalIndex, hostOutputIndex,
                                taskIndex)
{
}

FunctionCallOutportPolicy::FunctionCallOutportPolicy(KrFcnCallExecInfo* host,
                                                     HXExecBlock* owner, int logicalIndex,
                                                     int hostOutputIndex, int taskIndex)
    : OutputToPort(owner, logicalIndex, boost::shared_ptr<ControlAlgorithm>(new NullAlgorithm),
                   kEnvHostSimulation),
      host_(host), hostOutputIndex_(hostOutputIndex), taskIndex_(taskIndex)
{
}

std::vector<EventResult> FunctionCallOutportPolicy::Publish()
{
    host_->runFcnCallAtOutputPort(hostOutputIndex_, taskIndex_);
    GetPort()->Trigger();
    return {};
}

RequestOutportPolicy::RequestOutportPolicy(HXExecBlock* owner, int logicalIndex,
                                           EventCallback* callback, ExecEnvironment environment)
    : OutputToPort(owner, logicalIndex, boost::shared_ptr<ControlAlgorithm>(new State),
                   environment),
      execution_(new ExecuteViaDirectUpdate(callback, this))
{
}

EventResult RequestOutportPolicy::HandleRequest(int)
{
    // The computed number travels through the port buffer, not through the returned result.
    execution_->ExecuteRequest();
    return EventResult::Empty();
}

std::vector<EventResult> RequestOutportPolicy::Publish()
{
    const double value = GetValue(false);
    GetPort()->Update(&value);
    return {};
}

void RequestOutportPolicy::SetValue(double value) { GetPort()->SetBufferValue(value); }
