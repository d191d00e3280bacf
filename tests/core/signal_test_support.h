// Exec blocks, policies and contexts of the signal port tests: a host whose lines join output
// ports to input ports and whose execution objects hold the line buffers, and a run-time that
// binds ports to records of the generated code's storage.
#pragma once

#include "engine_test_support.h"

#include "core/DesSignalInport.h"
#include "core/DesSignalOutport.h"
#include "core/InputControlPolicy.h"
#include "core/OutputControlPolicy.h"
#include "core/RTPortRecord.h"
#include "core/SignalPortFactory.h"

#include <korrin/sim/kr_exec_block.h>

#include <deque>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace signaltest {

// What an input policy saw of one update: the value passed, its port's buffer, the port.
struct Seen {
    std::string input;
    double value;
    double buffer;
    int port;
    bool operator==(const Seen&) const = default;
};
using SeenLog = std::vector<Seen>;  // every update seen, in order, across blocks

inline void PrintTo(const Seen& seen, std::ostream* os)
{
    *os << seen.input << " value " << seen.value << " buffer " << seen.buffer << " port "
        << seen.port;
}

// A port policy as the blocks have them: it makes its port and files it by graphical index,
// and on Connect connects the port first, then binds it.
class TestInput : public InputControlPolicy {
public:
    TestInput(HXExecBlock& owner, int logicalIndex, ExecEnvironment environment,
              std::string name, SeenLog& log)
        : owner_(owner), logicalIndex_(logicalIndex),
          port_(CreateSignalInport(environment)), name_(std::move(name)), log_(log)
    {
        owner.AddSignalInportAt(*port_, logicalIndex, "in");
    }

    void Connect() override
    {
        owner_.ConnectSignalInport(*port_, logicalIndex_);
        port_->Bind(this);
    }
    EventResult RequestValue() override { return port_->Request(); }
    EventResult OnInputUpdate(const double* value, int port) override
    {
        log_.push_back({name_, *value, port_->GetBufferValue(), port});
        return EventResult::Empty();
    }
    bool IsRequestPort() override { return true; }
    DesSignalInport& Port() { return *port_; }

private:
    HXExecBlock& owner_;
    int logicalIndex_;
    std::unique_ptr<DesSignalInport> port_;  // the policy owns the port it makes
    std::string name_;
    SeenLog& log_;
};

class ProducerBlock;

// An output whose block computes a value when asked and stores it in the port's buffer.
class TestOutput : public OutputControlPolicy {
public:
    TestOutput(ProducerBlock& owner, int logicalIndex, ExecEnvironment environment);

    void Connect() override;
    EventResult HandleRequest(int port) override;
    void Publish(double value) { port_->Update(&value); }
    DesSignalOutport& Port() { return *port_; }

private:
    ProducerBlock& owner_;
    int logicalIndex_;
    std::unique_ptr<DesSignalOutport> port_;  // the policy owns the port it makes
};

// Publishes on its outputs when told; answers requests with first, first + 1, ...
class ProducerBlock : public HXExecBlock {
public:
    ProducerBlock(HXExecContext* context, KRExecBlock* host, ExecEnvironment environment,
                  int outputs, double first)
        : HXExecBlock(context, {}, host), environment_(environment), count_(outputs), next_(first)
    {
    }

    void CreatePolicies(KRBlock*) override
    {
        for (int i = 0; i < count_; ++i)
            outputs_.push_back(std::make_unique<TestOutput>(*this, i, environment_));
    }

    void ConnectPorts() override
    {
        for (auto& output : outputs_)
            output->Connect();
    }
    void Publish(int output, double value) { outputs_[output]->Publish(value); }
    DesSignalOutport& Out(int output) { return outputs_[output]->Port(); }

    double NextValue(int port)
    {
        asked_.push_back(port);
        return next_++;
    }
    const std::vector<int>& Asked() const { return asked_; }  // port numbers, per request

private:
    ExecEnvironment environment_;
    int count_;                                         // outputs to make
    std::vector<std::unique_ptr<TestOutput>> outputs_;
    double next_;
    std::vector<int> asked_;
};

inline TestOutput::TestOutput(ProducerBlock& owner, int logicalIndex,
                              ExecEnvironment environment)
    : OutputControlPolicy(boost::shared_ptr<ControlAlgorithm>(new NullAlgorithm)), owner_(owner),
      logicalIndex_(logicalIndex), port_(CreateSignalOutport(environment))
{
    owner.AddSignalOutportAt(*port_, logicalIndex, "out");
}

inline void TestOutput::Connect()
{
    owner_.ConnectSignalOutport(*port_, logicalIndex_);
    port_->Bind(this);
}

inline EventResult TestOutput::HandleRequest(int port)
{
    const double value = owner_.NextValue(port);
    port_->SetBufferValue(value);
    return EventResult::Of(value);
}

// Logs what reaches its inputs, named name.0, name.1, ...
class ListenerBlock : public HXExecBlock {
public:
    ListenerBlock(HXExecContext* context, KRExecBlock* host, ExecEnvironment environment,
                  int inputs, std::string name, SeenLog& log)
        : HXExecBlock(context, {}, host), environment_(environment), count_(inputs),
          name_(std::move(name)), log_(log)
    {
    }

    void CreatePolicies(KRBlock*) override
    {
        for (int i = 0; i < count_; ++i)
            inputs_.push_back(std::make_unique<TestInput>(
                *this, i, environment_, name_ + "." + std::to_string(i), log_));
    }

    void ConnectPorts() override
    {
        for (auto& input : inputs_)
            input->Connect();
    }
    EventResult Pull(int input) { return inputs_[input]->RequestValue(); }
    TestInput& Input(int input) { return *inputs_[input]; }
    DesSignalInport& In(int input) { return inputs_[input]->Port(); }

private:
    ExecEnvironment environment_;
    int count_;  // inputs to make
    std::string name_;
    SeenLog& log_;
    std::vector<std::unique_ptr<TestInput>> inputs_;
};

// Host lines, doubles that stay where they are, and host execution objects, each pointing at
// the lines of its ports.
class HostLines {
public:
    double* NewLine(double value = 0.0) { return &lines_.emplace_back(value); }
    KRExecBlock* Host(std::vector<double*> inputs, std::vector<double*> outputs)
    {
        return &Wire(hosts_.emplace_back(), std::move(inputs), std::move(outputs));
    }
    template <class Host>
    static Host& Wire(Host& host, std::vector<double*> inputs, std::vector<double*> outputs)
    {
        host.setInputSignalPtrs({inputs.begin(), inputs.end()}, true);
        host.setOutputSignalPtrs({outputs.begin(), outputs.end()}, true);
        return host;
    }

private:
    std::deque<double> lines_;
    std::deque<KRExecBlock> hosts_;
};

// Host simulation: ports meet through the host's lines, and each block's buffers are the
// pointers its host execution object holds.
class HostSignalContext : public enginetest::TestContext {
public:
    void Line(HXExecBlock* from, int output, HXExecBlock* to, int input)
    {
        lines_.push_back({from, output, to, input});
    }
    int SignalConnections() const { return connections_; }  // connect calls that came here

    int GetNumSignalInports(HXExecBlock* block) override
    {
        return enginetest::CountLinkEnds(lines_, block, false);
    }
    int GetNumSignalOutports(HXExecBlock* block) override
    {
        return enginetest::CountLinkEnds(lines_, block, true);
    }
    void ConnectSignalOutport(HXExecBlock* block, DesSignalOutport* port, int index) override
    {
        ++connections_;
        if (port->IsConnected())
            return;
        std::vector<DesSignalInport*> destinations;
        for (const auto& line : lines_)
            if (line.from == block && line.outIndex == index)
                if (DesSignalInport* destination = line.to->GetSignalInport(line.inIndex))
                    destinations.push_back(destination);
        port->ConnectToPorts(destinations);
    }
    void ConnectSignalInport(HXExecBlock* block, DesSignalInport* port, int index) override
    {
        ++connections_;
        if (port->IsConnected())
            return;
        std::vector<DesSignalOutport*> sources;
        for (const auto& line : lines_)
            if (line.to == block && line.inIndex == index)
                if (DesSignalOutport* source = line.from->GetSignalOutport(line.outIndex))
                    sources.push_back(source);
        port->ConnectToPorts(sources);
    }
    double* GetInputSignal(HXExecBlock* block, int index) override
    {
        return HostBuffer(block, index, KRExecBlock::KR_MULTI_INPUT_PTRS,
                          &KRExecBlock::getInputSignalPtr);
    }
    double* GetOutputSignal(HXExecBlock* block, int index) override
    {
        return HostBuffer(block, index, KRExecBlock::KR_MULTI_OUTPUT_PTRS,
                          &KRExecBlock::getOutputSignalPtr);
    }

protected:
    const std::vector<enginetest::PortLink>& Lines() const { return lines_; }

private:
    // The pointer of port index when the block keeps one per port, else its only one.
    static double* HostBuffer(HXExecBlock* block, int index, int onePerPortFlag,
                              void* (KRExecBlock::*ptr)(int) const)
    {
        const KRExecBlock* host = block->GetHostExecBlock();
        if (host == nullptr)
            return nullptr;
        const bool each = (host->getSignalPtrFlags() & onePerPortFlag) != 0;
        return static_cast<double*>((host->*ptr)(each ? index : 0));
    }

    std::vector<enginetest::PortLink> lines_;
    int connections_ = 0;
};

// The generated executable: ports are bound to the records the generated code registered
// under (block handle, port number); a port without a record stays unconnected.
class RunTimeSignalContext : public enginetest::TestContext {
public:
    void RegisterInput(RTPortRecord record) { inputs_.emplace(Key(record), record); }
    void RegisterOutput(RTPortRecord record) { outputs_.emplace(Key(record), record); }

    void ConnectSignalOutport(HXExecBlock* block, DesSignalOutport* port, int index) override
    {
        if (const RTPortRecord* record = Find(outputs_, block, index); record && !port->IsConnected())
            port->ConnectToRunTime(*record);
    }
    void ConnectSignalInport(HXExecBlock* block, DesSignalInport* port, int index) override
    {
        if (const RTPortRecord* record = Find(inputs_, block, index); record && !port->IsConnected())
            port->ConnectToRunTime(*record);
    }
    double* GetInputSignal(HXExecBlock* block, int index) override
    {
        return Buffer(block->GetSignalInport(index), Find(inputs_, block, index));
    }
    double* GetOutputSignal(HXExecBlock* block, int index) override
    {
        return Buffer(block->GetSignalOutport(index), Find(outputs_, block, index));
    }

private:
    using PortKey = std::pair<double, int>;
    static PortKey Key(const RTPortRecord& record) { return {record.handle, record.port}; }
    static const RTPortRecord* Find(const std::map<PortKey, RTPortRecord>& records,
                                    HXExecBlock* block, int index)
    {
        auto at = records.find({block->GetHandle(), index});
        return at == records.end() ? nullptr : &at->second;
    }
    // The connected port's own buffer, else the record's, else none.
    static double* Buffer(const DesSignalPort* port, const RTPortRecord* record)
    {
        if (port != nullptr && port->IsConnected())
            return port->GetBuffer();
        return record != nullptr ? static_cast<double*>(record->buffer) : nullptr;
    }

    std::map<PortKey, RTPortRecord> inputs_;
    std::map<PortKey, RTPortRecord> outputs_;
};

}  // namespace signaltest
