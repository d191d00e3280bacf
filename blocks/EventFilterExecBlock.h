// The Event Filter at run time. Every update of input 0 copies the value into output 0's
// buffer at once, telling nobody ("PassValue", the input's unconditional callback); an update
// that is an event of the chosen kind also publishes the output ("SignalExecutionGroup"), at
// once or, with SpecifyEventPriority on, as an event at EventPriority, so that downstream
// reactive inputs see the newest value then. With EnableEvents off nothing is published after
// the initial-value pass, which writes 0.
#pragma once

#include "core/EventCallback.h"
#include "core/HXExecBlock.h"

#include <boost/shared_ptr.hpp>

class DesSignalOutport;
class OutputControlPolicy;
class ReactiveInputPortWithUnconditionalProcessing;

class EventFilterExecBlock : public HXExecBlock {
public:
    EventFilterExecBlock(HXExecContext* context, boost::shared_ptr<HXBlockParams> params,
                         KRExecBlock* hostExecBlock);

    void CreatePolicies(KRBlock* hostBlock) override;

private:
    EventResult PublishOutput(DesEvent* event);
    EventResult PassValue(DesEvent* event);

    EventCallback publish_;  // "SignalExecutionGroup"
    EventCallback pass_;     // "", the input's unconditional callback
    boost::shared_ptr<ReactiveInputPortWithUnconditionalProcessing> input_;
    boost::shared_ptr<OutputControlPolicy> output_;  // a State: the last value passed
    DesSignalOutport* outport_ = nullptr;  // of output 0; owned by the output policy
};
