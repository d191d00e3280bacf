// Execution objects for driving the host's simulation in tests: they write what the host asks
// of them into a shared log.
#pragma once

#include <korrin/sim/kr_fcn_call_exec_block.h>

#include <functional>
#include <string>
#include <vector>

struct CallLog {
    std::vector<std::string> calls;  // "name:Operation" or "name:Operation@time"

    std::vector<double> timesOf(const std::string& call) const;  // e.g. "a:Output"
    int count(const std::string& call) const;
};

// Records every host operation; a hook, when set, runs inside Output.
class ToyBlock : public KRFcnCallExecBlock {
public:
    ToyBlock(std::string name, CallLog& log) : name_(std::move(name)), log_(log) {}

    std::function<void(ToyBlock&)> onOutput;  // runs inside Output, after it is logged

    void Output() override;
    void Update() override;
    void Start() override { record("Start"); }
    void Initialize() override { record("Initialize"); }
    void Enable() override { record("Enable"); }
    void Terminate() override { record("Terminate"); }
    void SimStatusChange(int status) override { record("Status" + std::to_string(status)); }

    void startFcnCallAtInputPort(int port, int element) override;
    void initializeFcnCallAtInputPort(int port, int element, int flags, int firstTime) override;
    void enableFcnCallAtInputPort(int port, int element, int task, int flags) override;

private:
    void record(const std::string& operation);
    void recordTimed(const std::string& operation);

    std::string name_;
    CallLog& log_;  // not owned
};
