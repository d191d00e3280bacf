#include "framework/HXExecSimulationContext.h"

#include "core/HXExecBlock.h"

#include <korrin/kn_diagnostics.h>

namespace {
// Stands in until the host's block model answers the question.
[[noreturn]] void NotAvailableYet(const char* what)
{
    knsvThrowIExceptionFromDiagnostic(
        knsvCreateDiagnosticFromIdAndMsg("HalvexDDv2:NotAvailable", what), "not available yet");
}
}  // namespace

HXExecSimulationContext& HXExecSimulationContext::GetInstance()
{
    static HXExecSimulationContext* const instance = new HXExecSimulationContext;
    return *instance;
}

int HXExecSimulationContext::GetGraphicalInportIndex(HXExecBlock*, int)
{
    NotAvailableYet("graphical input index");
}

int HXExecSimulationContext::GetGraphicalOutportIndex(HXExecBlock*, int)
{
    NotAvailableYet("graphical output index");
}

int HXExecSimulationContext::GetNumEntityInports(HXExecBlock*)
{
    NotAvailableYet("entity input count");
}

int HXExecSimulationContext::GetNumEntityOutports(HXExecBlock*)
{
    NotAvailableYet("entity output count");
}

int HXExecSimulationContext::GetNumSignalInports(HXExecBlock*)
{
    NotAvailableYet("signal input count");
}

int HXExecSimulationContext::GetNumSignalOutports(HXExecBlock*)
{
    NotAvailableYet("signal output count");
}

std::string HXExecSimulationContext::GetBlockName(HXExecBlock*)
{
    NotAvailableYet("block name");
}

HXBlockParams* HXExecSimulationContext::CreateBlockParamsFromDialog(KRPrmDescList*, HXBlock*)
{
    return nullptr;
}

void HXExecSimulationContext::ConnectEntityOutport(HXExecBlock*, DesOutport*, int)
{
    NotAvailableYet("entity output connection");
}

void HXExecSimulationContext::ConnectEntityInport(HXExecBlock*, DesInport*, int)
{
    NotAvailableYet("entity input connection");
}

void HXExecSimulationContext::ConnectSignalOutport(HXExecBlock*, DesSignalOutport*, int)
{
    NotAvailableYet("signal output connection");
}

void HXExecSimulationContext::ConnectSignalInport(HXExecBlock*, DesSignalInport*, int)
{
    NotAvailableYet("signal input connection");
}

double* HXExecSimulationContext::GetInputSignal(HXExecBlock*, int)
{
    NotAvailableYet("input signal");
}

double* HXExecSimulationContext::GetOutputSignal(HXExecBlock*, int)
{
    NotAvailableYet("output signal");
}

ExecEnvironment HXExecSimulationContext::GetExecEnvironment()
{
    return kEnvHostSimulation;
}

void HXExecSimulationContext::ReportRuntimeError(HXExecBlock*, const std::string& identifier,
                                                 const std::string& message)
{
    knsvThrowIExceptionFromDiagnostic(
        knsvCreateDiagnosticFromIdAndMsg(identifier.c_str(), message.c_str()), nullptr);
}

bool HXExecSimulationContext::IsInteractive()
{
    return true;
}
