// The discrete-event core as a whole: a generator, a queue, a single server and a sink written
// here, their parameters and statistics made by the exec context's factories, stepped by the
// host through the subgraph's host exec block.
#include "table_context.h"

#include "core/ControlAlgorithm.h"
#include "core/HXSubgraphExecBlock.h"
#include "core/InputFromValue.h"
#include "framework/HXBlockParams.h"

#include <korrin/sim/kr_simulation.h>

#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace contexttest;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

boost::shared_ptr<ControlAlgorithm> Shared(ControlAlgorithm* algorithm)
{
    return boost::shared_ptr<ControlAlgorithm>(algorithm);
}

boost::shared_ptr<HXBlockParams> Params(std::vector<double> values)
{
    return boost::shared_ptr<HXBlockParams>(new enginetest::DoubleParams(std::move(values)));
}

class ModelBlock : public HXExecBlock {
public:
    using HXExecBlock::HXExecBlock;

protected:
    double Now() const { return GetSubgraph()->GetCurrentTime(); }
    HXExecContext& Context() const { return *GetExecContext(); }
};

// Generates an entity at the first hit and then after each of its intergeneration times in
// turn (dialog parameters 0 to 2); output 0 counts the entities.
class GeneratorBlock : public ModelBlock {
public:
    GeneratorBlock(HXExecContext* context, std::vector<double> intergeneration)
        : ModelBlock(context, Params(std::move(intergeneration)), nullptr)
    {
        generate_.Set(this, &GeneratorBlock::Generate, "EntityGeneration");
        AddEntityOutport(out_, 0, {}, {}, {}, "OUT");
    }

    void CreatePolicies(KRBlock*) override
    {
        for (int i = 0; i < 3; ++i)
            intergeneration_.push_back(Context().CreateInputFromDialog(this, GetParams().get(), i));
        generated_ = Context().CreateStatisticOutport(this, 0, Shared(new Counter), kStatisticOn);
    }
    void ConnectPorts() override
    {
        ConnectEntityOutportAt(out_, 0);
        HXExecBlock::ConnectPorts();
    }
    void Start() override { ScheduleEventAt(Now(), 1, &generate_, NewBlankEntity()); }

private:
    EventResult Generate(DesEvent* event)
    {
        generated_->Increment();
        generated_->Publish();
        out_.Deliver(event);  // the queue takes every entity
        const double wait = intergeneration_[next_++ % intergeneration_.size()]->GetValue(false);
        ScheduleEventAt(Now() + wait, 1, &generate_, NewBlankEntity());
        return EventResult::Empty();
    }

    EventCallback generate_;
    DesOutport out_;
    std::vector<boost::shared_ptr<InputFromDialog>> intergeneration_;
    boost::shared_ptr<OutputControlPolicy> generated_;
    std::size_t next_ = 0;  // the intergeneration time used next
};

// An unbounded first-in-first-out queue: outputs 0 number in queue, 1 average wait, 2 average
// queue length; departures are counted without a port.
class QueueBlock : public ModelBlock {
public:
    explicit QueueBlock(HXExecContext* context) : ModelBlock(context, {}, nullptr)
    {
        AddEntityInport(in_, 0, &QueueBlock::IsBlocked, &QueueBlock::Receive, "IN");
        AddEntityOutport(out_, 0, {}, &QueueBlock::OnEntityRequest, {}, "OUT");
    }
    ~QueueBlock() override
    {
        while (DesEvent* event = store_.PopFront())
            delete event;
    }

    void CreatePolicies(KRBlock*) override
    {
        number_ = Context().CreateStatisticOutport(this, 0, Shared(new Counter), kStatisticOn);
        wait_ = Context().CreateStatisticOutport(this, 1, Shared(new Average(0.0)), kStatisticOn);
        length_ = Context().CreateStatisticOutport(this, 2, Shared(new TimeAverage), kStatisticOn);
        departed_ = Context().CreateStatisticOutport(this, 3, Shared(new Counter), kStatisticOff);
    }
    void ConnectPorts() override
    {
        ConnectEntityInportAt(in_, 0);
        ConnectEntityOutportAt(out_, 0);
        HXExecBlock::ConnectPorts();
    }
    double Departed() const { return departed_->GetValue(false); }

private:
    bool IsBlocked(DesEvent*&, int) { return false; }
    bool Receive(DesEvent*& event, int)
    {
        length_->UpdateTimeAverage(Now(), Level());
        store_.Push(event);
        event = nullptr;
        arrivals_.push_back(Now());
        number_->Increment();
        Publish();
        while (DesEvent* front = store_.Front()) {
            if (out_.IsBlocked(front))
                break;
            Depart();
        }
        return false;
    }
    void OnEntityRequest(DesEvent*&, int)
    {
        if (store_.Front() != nullptr)
            Depart();
    }
    void Depart()
    {
        length_->UpdateTimeAverage(Now(), Level());
        DesEvent* event = store_.PopFront();
        wait_->AddSample(Now() - arrivals_.front());
        arrivals_.pop_front();
        number_->Decrement();
        departed_->Increment();
        Publish();
        out_.Deliver(event);
    }
    double Level() const { return static_cast<double>(store_.GetCount()); }
    void Publish()
    {
        for (const auto& output : {number_, wait_, length_, departed_})
            output->Publish();
    }

    DesInport in_;
    DesOutport out_;
    EventQueue store_{kInf};      // owns the waiting entities' events
    std::deque<double> arrivals_;  // arrival time of each waiting entity, in queue order
    boost::shared_ptr<OutputControlPolicy> number_;
    boost::shared_ptr<OutputControlPolicy> wait_;
    boost::shared_ptr<OutputControlPolicy> length_;
    boost::shared_ptr<OutputControlPolicy> departed_;
};

// Serves one entity at a time for the service time (dialog parameter 0) and pulls the next
// one at once when it is done: outputs 0 departures, 1 utilization.
class ServerBlock : public ModelBlock {
public:
    ServerBlock(HXExecContext* context, double serviceTime)
        : ModelBlock(context, Params({serviceTime}), nullptr)
    {
        complete_.Set(this, &ServerBlock::Complete, "ServiceCompletion");
        request_.Set(this, &ServerBlock::Request, "EntityRequest");
        AddEntityInport(in_, 0, &ServerBlock::IsBlocked, &ServerBlock::Receive, "IN");
        AddEntityOutport(out_, 0, {}, {}, {}, "OUT");
    }

    void CreatePolicies(KRBlock*) override
    {
        serviceTime_ = Context().CreateInputFromDialog(this, GetParams().get(), 0);
        departed_ = Context().CreateStatisticOutport(this, 0, Shared(new Counter), kStatisticOn);
        utilization_ = Context().CreateStatisticOutport(this, 1, Shared(new TimeAverage),
                                                        kStatisticUponStopOrPause);
    }
    void ConnectPorts() override
    {
        ConnectEntityInportAt(in_, 0);
        ConnectEntityOutportAt(out_, 0);
        HXExecBlock::ConnectPorts();
    }

private:
    bool IsBlocked(DesEvent*&, int) { return busy_; }
    bool Receive(DesEvent*& event, int)
    {
        SetBusy(true);
        // The arriving event carries its entity on to the end of service.
        event->SetTime(Now() + serviceTime_->GetValue(false));
        event->SetPriority(1);
        event->SetCallback(&complete_);
        GetSubgraph()->ScheduleEvent(event);
        event = nullptr;
        return true;
    }
    EventResult Complete(DesEvent* event)
    {
        SetBusy(false);
        departed_->Increment();
        departed_->Publish();
        out_.Deliver(event);  // the sink takes every entity
        ScheduleEventNow(-1, &request_, nullptr);
        return EventResult::Empty();
    }
    EventResult Request(DesEvent* event)
    {
        delete event;
        DesEvent* none = nullptr;
        if (!busy_)
            in_.RequestFromPeers(none);
        return EventResult::Empty();
    }
    void SetBusy(bool busy)
    {
        utilization_->UpdateTimeAverage(Now(), busy_ ? 1.0 : 0.0);
        busy_ = busy;
        utilization_->Publish();
    }

    EventCallback complete_;
    EventCallback request_;
    DesInport in_;
    DesOutport out_;
    boost::shared_ptr<InputFromDialog> serviceTime_;
    boost::shared_ptr<OutputControlPolicy> departed_;
    boost::shared_ptr<OutputControlPolicy> utilization_;
    bool busy_ = false;
};

// Absorbs every entity and counts it without a port.
class SinkBlock : public ModelBlock {
public:
    explicit SinkBlock(HXExecContext* context) : ModelBlock(context, {}, nullptr)
    {
        AddEntityInport(in_, 0, &SinkBlock::IsBlocked, &SinkBlock::Receive, "IN");
    }

    void CreatePolicies(KRBlock*) override
    {
        absorbed_ = Context().CreateStatisticOutport(this, 0, Shared(new Counter), kStatisticOff);
    }
    void ConnectPorts() override
    {
        ConnectEntityInportAt(in_, 0);
        HXExecBlock::ConnectPorts();
    }
    double Absorbed() const { return absorbed_->GetValue(false); }

private:
    bool IsBlocked(DesEvent*&, int) { return false; }
    bool Receive(DesEvent*& event, int)
    {
        delete event;  // releases the entity
        event = nullptr;
        absorbed_->Increment();
        return false;
    }

    DesInport in_;
    boost::shared_ptr<OutputControlPolicy> absorbed_;
};

// Hand calculation, generation times 0, 1, 2, 5, 6, 7, 10 (intergeneration 1, 1, 3 in turn),
// service time 1.5, stop time 10:
//   entity   arrives  starts  leaves  waits
//     0        0        0      1.5     0
//     1        1        1.5    3       0.5
//     2        2        3      4.5     1
//     3        5        5      6.5     0
//     4        6        6.5    8       0.5
//     5        7        8      9.5     1
//     6       10       10     11.5     0   (still in service at the stop time)
// Queue: 7 departures, average wait 3/7; the integral of its length equals the sum of the
// waits, 3, and its last change is at 10: average length 0.3; nobody left waiting.
// Server: busy over [0, 4.5) and [5, 9.5), last change at 10: utilization 9/10; 6 departures.
// Sink: the 6 entities served.
TEST(DiscreteEventModel, StatisticsOfAQueueAndServerMatchTheHandCalculation)
{
    TableContext context;
    KRSimulation sim(0.0, 10.0);
    auto& host = sim.addExecBlock(std::make_unique<HXSubgraphExecBlock>(),
                                  {knCreateSampleTime(-2.0, 0.0)});
    HXExecSubgraph& subgraph = *host.GetSubgraph();
    auto& generator = enginetest::File<GeneratorBlock>(subgraph, &context,
                                                       std::vector<double>{1.0, 1.0, 3.0});
    auto& queue = enginetest::File<QueueBlock>(subgraph, &context);
    auto& server = enginetest::File<ServerBlock>(subgraph, &context, 1.5);
    auto& sink = enginetest::File<SinkBlock>(subgraph, &context);
    context.Link(&generator, 0, &queue, 0);
    context.Link(&queue, 0, &server, 0);
    context.Link(&server, 0, &sink, 0);
    for (HXExecBlock* block : std::vector<HXExecBlock*>{&generator, &queue, &server, &sink})
        block->CreatePolicies(nullptr);
    EXPECT_EQ(subgraph.GetStatisticList().size(), 6u);  // the ports of switches not "Off"
    subgraph.AddStartBlock(&generator);
    subgraph.ConnectBlocks();
    host.UpdateGatewayCounts();

    sim.run();

    EXPECT_EQ(context.OutputBuffer(&generator, 0), 7.0);
    EXPECT_EQ(context.OutputBuffer(&queue, 0), 0.0);
    EXPECT_DOUBLE_EQ(context.OutputBuffer(&queue, 1), 3.0 / 7.0);
    EXPECT_DOUBLE_EQ(context.OutputBuffer(&queue, 2), 0.3);
    EXPECT_EQ(queue.Departed(), 7.0);
    EXPECT_EQ(context.OutputBuffer(&server, 0), 6.0);
    EXPECT_DOUBLE_EQ(context.OutputBuffer(&server, 1), 0.9);
    EXPECT_EQ(sink.Absorbed(), 6.0);
    EXPECT_TRUE(subgraph.GetStatisticList().empty());
    EXPECT_EQ(subgraph.GetNextEventTime(), 11.0);  // the next generation
}

}  // namespace
