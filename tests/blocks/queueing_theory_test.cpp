// Long runs with fixed seeds against queueing theory. Tolerances come from the runs
// themselves: batch means for the M/D/1 wait, the variance of an M/G/infinity occupancy's time
// average for the infinite server, and for Little's law the sample-path identity with the
// entities still inside at the end as its only slack.
#include "block_model.h"

#include "blocks/EntitySinkExecBlock.h"
#include "blocks/FIFOQueueExecBlock.h"
#include "blocks/InfiniteServerExecBlock.h"
#include "blocks/NServerExecBlock.h"
#include "blocks/TimeBasedEntityGenExecBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

using namespace blocktest;

namespace {

enum QueueOutput { kQueueDeparted, kQueueNumber, kQueueWait, kQueueLength };

std::vector<double> PoissonGenerator(double rate, double seed)
{
    std::vector<double> params = GeneratorDefaults();
    params[4] = 2;          // Distribution: Exponential
    params[6] = seed;       // InitialSeed
    params[9] = 1 / rate;   // Mean
    return params;
}

// Mean and standard error of the batch means of a cumulative average read at batch ends.
struct BatchMeans {
    double mean;
    double standardError;
};

BatchMeans FromCumulative(const std::vector<std::pair<double, double>>& countAndAverage)
{
    std::vector<double> batches;
    double count = 0, sum = 0;
    for (const auto& [n, average] : countAndAverage) {
        batches.push_back((n * average - sum) / (n - count));
        count = n;
        sum = n * average;
    }
    const double k = static_cast<double>(batches.size());
    const double mean = std::accumulate(batches.begin(), batches.end(), 0.0) / k;
    double squares = 0;
    for (double b : batches)
        squares += (b - mean) * (b - mean);
    return {mean, std::sqrt(squares / (k - 1) / k)};
}

struct MD1Case {
    double rho;
    double seed;
};

class MD1Test : public testing::TestWithParam<MD1Case> {};

// Arrivals at rate rho, service time 1: Pollaczek-Khinchine gives the mean wait in the queue
// Wq = rho / (2 (1 - rho)). 20 batches of 10000 departures; 4 standard errors (Student's t
// with 19 degrees of freedom at 99.97%).
TEST_P(MD1Test, AverageWaitMatchesPollaczekKhinchineAndTheQueueObeysLittlesLaw)
{
    const double rho = GetParam().rho;
    BlockModel model;
    auto& generator = model.Add<TimeBasedEntityGenExecBlock>(PoissonGenerator(rho, GetParam().seed));
    auto& queue = model.Add<FIFOQueueExecBlock>(QueueDefaults(kInf));
    auto& server = model.Add<NServerExecBlock>(NServerDefaults(1, 1));
    auto& sink = model.Add<EntitySinkExecBlock>(SinkDefaults());
    model.Link(generator, queue);
    model.Link(queue, server);
    model.Link(server, sink);

    constexpr int kBatches = 20;
    constexpr double kBatchSize = 10000;
    std::vector<std::pair<double, double>> batchEnds;
    double lastQueueChange = 0, lastEmpty = 0, seen = -1;
    model.onStep = [&](double now) {
        const double moves = model.Stat(generator, 0) + model.Stat(queue, kQueueDeparted);
        if (moves != seen)
            lastQueueChange = now;  // "len" was updated then
        seen = moves;
        if (model.Stat(queue, kQueueNumber) == 0)
            lastEmpty = now;
        const double departed = model.Stat(queue, kQueueDeparted);
        if (departed >= kBatchSize * static_cast<double>(batchEnds.size() + 1))
            batchEnds.emplace_back(departed, model.Stat(queue, kQueueWait));
    };
    model.Begin();
    while (batchEnds.size() < kBatches)
        model.Step();

    const BatchMeans wait = FromCumulative(batchEnds);
    const double theory = rho / (2 * (1 - rho));
    EXPECT_NEAR(model.Stat(queue, kQueueWait), theory, 4 * wait.standardError);
    EXPECT_LT(wait.standardError, 0.1 * theory);  // the run is long enough to mean something

    // Little: the integral of the queue length is the sum of the waits of the departed plus
    // the time the entities still stored have spent there, each at most since the queue was
    // last empty.
    const double T = lastQueueChange;
    const double integral = model.Stat(queue, kQueueLength) * T;
    const double waits = model.Stat(queue, kQueueWait) * model.Stat(queue, kQueueDeparted);
    const double slack = model.Stat(queue, kQueueNumber) * (T - lastEmpty);
    const double rounding = 1e-9 * integral;
    EXPECT_GE(integral - waits, -rounding);
    EXPECT_LE(integral - waits, slack + rounding);
}

INSTANTIATE_TEST_SUITE_P(Loads, MD1Test, testing::Values(MD1Case{0.5, 12345}, MD1Case{0.8, 2024}),
                         [](const auto& info) {
                             return "rho" + std::to_string(static_cast<int>(info.param.rho * 10));
                         });

// M/D/infinity with rate 2 and service 1.5: the number in service has mean lambda D = 3, and
// the variance of its time average over T is lambda D^2 / T (its autocovariance is
// lambda (D - s) up to lag D). Little on the sample path: the integral of the number in the
// block is D per departed entity plus at most D per entity still in service.
TEST(InfiniteServerTheory, MeanNumberInServiceIsLambdaTimesServiceTime)
{
    constexpr double kRate = 2, kService = 1.5, kStop = 20000;
    BlockModel model;
    auto& generator = model.Add<TimeBasedEntityGenExecBlock>(PoissonGenerator(kRate, 4242));
    auto& server = model.Add<InfiniteServerExecBlock>(InfiniteServerDefaults(kService));
    auto& sink = model.Add<EntitySinkExecBlock>(SinkDefaults());
    model.Link(generator, server);
    model.Link(server, sink);

    double integral = 0, lastTime = 0, inService = 0;
    model.onStep = [&](double now) {
        integral += inService * (now - lastTime);
        lastTime = now;
        inService = model.Stat(server, 1);  // "#n"
    };
    model.Begin();
    model.RunUntil(kStop);

    const double departed = model.Stat(server, 0);
    EXPECT_GE(integral - departed * kService, -1e-6);
    EXPECT_LE(integral - departed * kService, inService * kService + 1e-6);
    EXPECT_NEAR(integral / lastTime, kRate * kService, 4 * kService * std::sqrt(kRate / kStop));
    EXPECT_NEAR(model.Stat(server, 4), kService, 1e-9);  // "w": every entity spends D
}

}  // namespace
