// Blocks, sources and a host model shared by the policy tests.
#pragma once

#include "signal_test_support.h"

#include "core/ControlPolicy.h"
#include "core/InputControlPolicy.h"
#include "core/OutputControlPolicy.h"

#include <korrin/sim/kr_exec_block.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace policytest {

// A policy whose value the test sets; counts its reads.
class ValueSource : public ControlPolicy {
public:
    double GetValue(bool) override
    {
        ++reads;
        return value;
    }
    double value = 0.0;
    int reads = 0;
};

// Owns the policies made for it and files them in its lists; records every event that
// reaches its "React" and "Extra" callbacks, then deletes it. Its "SignalRequest" callback
// stores 1, 2, 3, ... through the output set as the request output.
class ReactionBlock : public HXExecBlock {
public:
    struct Reaction {
        std::string callback;
        double time;          // of the event
        std::int32_t priority;
        double value;         // carried by the event
        bool operator==(const Reaction&) const = default;
    };

    explicit ReactionBlock(HXExecContext* context, KRExecBlock* host = nullptr)
        : HXExecBlock(context, {}, host)
    {
        react_.Set(this, &ReactionBlock::React, "React");
        extra_.Set(this, &ReactionBlock::Extra, "Extra");
        request_.Set(this, &ReactionBlock::Request, "SignalRequest");
    }

    template <class Policy, class... Args>
    Policy& AddInput(Args&&... args)
    {
        auto policy = std::make_unique<Policy>(this, std::forward<Args>(args)...);
        Policy& made = *policy;
        AddInputPolicy(policy.get());
        inputs_.push_back(std::move(policy));
        return made;
    }
    template <class Policy, class... Args>
    Policy& AddOutput(Args&&... args)
    {
        auto policy = std::make_unique<Policy>(this, std::forward<Args>(args)...);
        Policy& made = *policy;
        AddOutputPolicy(policy.get());
        outputs_.push_back(std::move(policy));
        return made;
    }
    void AnswerRequestsThrough(OutputControlPolicy* output) { requestOutput_ = output; }
    int Requests() const { return requests_; }

    EventCallback* ReactCallback() { return &react_; }
    EventCallback* ExtraCallback() { return &extra_; }
    EventCallback* RequestCallback() { return &request_; }
    const std::vector<Reaction>& Reactions() const { return reactions_; }
    std::vector<double> ReactedValues() const
    {
        std::vector<double> values;
        for (const Reaction& reaction : reactions_)
            values.push_back(reaction.value);
        return values;
    }

private:
    EventResult React(DesEvent* event) { return Log("React", event); }
    EventResult Extra(DesEvent* event) { return Log("Extra", event); }
    EventResult Log(const char* name, DesEvent* event)
    {
        reactions_.push_back({name, event->GetTime(), event->GetPriority(), event->GetValue()});
        delete event;
        return EventResult::Empty();
    }
    EventResult Request(DesEvent* event)
    {
        delete event;
        requestOutput_->SetValue(++requests_);
        return EventResult::Empty();
    }

    EventCallback react_;
    EventCallback extra_;
    EventCallback request_;
    std::vector<std::unique_ptr<InputControlPolicy>> inputs_;    // owned, as block classes do
    std::vector<std::unique_ptr<OutputControlPolicy>> outputs_;  // owned
    OutputControlPolicy* requestOutput_ = nullptr;  // one of outputs_
    int requests_ = 0;
    std::vector<Reaction> reactions_;
};

// Records the buffer indexes the blocks ask the host for.
class RecordingHostContext : public signaltest::HostSignalContext {
public:
    double* GetInputSignal(HXExecBlock* block, int index) override
    {
        askedInputs.push_back(index);
        return HostSignalContext::GetInputSignal(block, index);
    }
    double* GetOutputSignal(HXExecBlock* block, int index) override
    {
        askedOutputs.push_back(index);
        return HostSignalContext::GetOutputSignal(block, index);
    }
    std::vector<int> askedInputs;
    std::vector<int> askedOutputs;
};

// A host model: blocks on the host's lines are filed in one subgraph and connected by Link.
class HostModel : public signaltest::HostLines {
public:
    ReactionBlock& AddBlock(KRExecBlock* host)
    {
        return enginetest::File<ReactionBlock>(subgraph, &context, host);
    }
    void Link() { subgraph.ConnectBlocks(); }

    RecordingHostContext context;
    HXExecSubgraph subgraph;
};

}  // namespace policytest
