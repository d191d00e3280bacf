/*
 * Holds one complete model as JSON in a string literal: entities run from Gen through Queue and
 * Server to Sink, while each logged statistic goes from a block's signal port through a gateway of
 * its own to the log.
 */
#include "RunnerApp.h"

namespace hxrun {

// An M/D/1 queue, short enough to run at once; its statistics leave the entity domain through
// gateways to be logged.
const char* DefaultModelText()
{
    // The raw literal leaves the \n in the description as two characters, for a JSON reader to
    // turn into a line break. Entity and signal lines number ports separately, so Gen:1 is one
    // port under entityLines and another under signalLines. A mean of 1/0.8 = 1.25 between
    // arrivals over 400000 time units gives about 320000 entities; changing the mean, the service
    // time or the stop time also outdates figures in the description.
    return R"({
  "name": "default",
  "description": "M/D/1 queue: Poisson arrivals at rate lambda = 0.8 (exponential intergeneration times of mean 1/0.8), an unbounded FIFO queue, one server with constant service time 1 (mu = 1, rho = lambda/mu = 0.8), a sink.\nTheory (Pollaczek-Khinchine): average wait in the queue Wq = rho / (2 mu (1 - rho)) = 2; average queue length Lq = lambda Wq = 1.6.\nRuns of this length with other seeds scatter by about 3% around these values.",
  "start": 0,
  "stop": 400000,
  "blocks": [
    {"name": "Gen", "type": "TimeBasedEntityGen",
     "params": {"Distribution": "Exponential", "Mean": "1/0.8", "StatNumberDeparted": "On"}},
    {"name": "Queue", "type": "FIFOQueue",
     "params": {"Capacity": "Inf", "StatAverageWait": "On", "StatAverageQueueLength": "On"}},
    {"name": "Server", "type": "NServer",
     "params": {"NumberOfServers": 1, "ServiceTime": 1, "StatNumberDeparted": "On"}},
    {"name": "Sink", "type": "EntitySink", "params": {"StatNumberArrived": "On"}},
    {"name": "Generated", "type": "HX2KRGateway"},
    {"name": "Wait", "type": "HX2KRGateway"},
    {"name": "Length", "type": "HX2KRGateway"},
    {"name": "Served", "type": "HX2KRGateway"},
    {"name": "Arrived", "type": "HX2KRGateway"}
  ],
  "entityLines": [
    {"from": "Gen:1", "to": "Queue:1"},
    {"from": "Queue:1", "to": "Server:1"},
    {"from": "Server:1", "to": "Sink:1"}
  ],
  "signalLines": [
    {"from": "Gen:1", "to": "Generated:1"},
    {"from": "Queue:3", "to": "Wait:1"},
    {"from": "Queue:4", "to": "Length:1"},
    {"from": "Server:1", "to": "Served:1"},
    {"from": "Sink:1", "to": "Arrived:1"}
  ],
  "log": [
    {"signal": "Generated:1", "name": "generated"},
    {"signal": "Wait:1", "name": "average wait in queue"},
    {"signal": "Length:1", "name": "average queue length"},
    {"signal": "Served:1", "name": "served"},
    {"signal": "Arrived:1", "name": "arrived"}
  ]
})";
}

}  // namespace hxrun
