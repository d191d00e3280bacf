// The exported run-time of generated programs. A C caller cannot catch a C++ exception, so
// none leaves these functions: each failure is printed on standard error and latched, and
// hxOutput reports the latch to the program. hxTerminate ends the run and deletes the engine.
#include "codegen/hx_xrun_api.h"

#include "codegen/HXRTEngine.h"
#include "codegen/RTEngineRegistry.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <cstdio>
#include <exception>
#include <limits>
#include <string>

namespace {
// The generated program has one subgraph, always under this name; a string made once, as every
// call looks the engine up.
const std::string kModelName = "Temp";

bool runFailed = false;  // a call failed since the run began

void Report(const char* call, const char* identifier, const char* message)
{
    std::fprintf(stderr, "%s: %s: %s\n", call, identifier, message);
    runFailed = true;
}

template <class Call>
void Guarded(const char* name, Call call) noexcept
{
    try {
        call(GetRTEngine(kModelName));
    } catch (const knsvDiagnosticException& e) {
        Report(name, e.identifier().c_str(), e.message().c_str());
    } catch (const std::exception& e) {
        Report(name, "Halvex:XrunError", e.what());
    } catch (...) {
        Report(name, "Halvex:XrunError", "unknown error");
    }
}
}  // namespace

extern "C" {

void hxRTSetup(int, void*, int numNodes, RTHxNode* nodes, const char** params,
               InHxConn* inHxConn, OutHxConn* outHxConn, InKrConn* inKrConn, OutKrConn* outKrConn)
{
    Guarded("hxRTSetup", [&](HXRTEngine& engine) {
        engine.Setup(numNodes, nodes, params, inHxConn, outHxConn, inKrConn, outKrConn);
    });
}

void hxRegisterOutputPort(void* buffer, void (*notifier)(void), double block, int port)
{
    Guarded("hxRegisterOutputPort", [&](HXRTEngine& engine) {
        engine.RegisterOutputPort(buffer, notifier, block, port);
    });
}

void hxRegisterInputPort(void* buffer, double block, int port)
{
    Guarded("hxRegisterInputPort",
            [&](HXRTEngine& engine) { engine.RegisterInputPort(buffer, block, port); });
}

void hxInitialize(void)
{
    Guarded("hxInitialize", [](HXRTEngine& engine) { engine.Initialize(); });
}

void hxSetTime(double t)
{
    Guarded("hxSetTime", [&](HXRTEngine& engine) { engine.SetCurrentTime(t); });
}

void hxIvSetup(unsigned int)
{
    Guarded("hxIvSetup", [](HXRTEngine& engine) { engine.SetupIV(); });
}

void hxIV(unsigned int, char* isFirstHit)
{
    Guarded("hxIV", [&](HXRTEngine& engine) { engine.FinishIV(isFirstHit); });
    // The program's first-hit branch ends whatever happened.
    if (isFirstHit != nullptr)
        *isFirstHit = 0;
}

const char* hxInputUpdate(double block, int port)
{
    Guarded("hxInputUpdate", [&](HXRTEngine& engine) { engine.UpdateInput(block, port); });
    return "";
}

int hxOutput(double t, double* nextTime)
{
    double next = std::numeric_limits<double>::infinity();
    if (!runFailed)
        Guarded("hxOutput", [&](HXRTEngine& engine) { next = engine.Output(t); });
    if (runFailed)
        next = std::numeric_limits<double>::infinity();
    if (nextTime != nullptr)
        *nextTime = next;
    return runFailed ? 1 : 0;
}

void hxTerminate(void)
{
    Guarded("hxTerminate", [](HXRTEngine& engine) { engine.Terminate(); });
    ReleaseRTEngine(kModelName);
    runFailed = false;
}

}  // extern "C"
