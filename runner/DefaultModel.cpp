#include "RunnerApp.h"

namespace hxrun {

// An M/D/1 queue, short enough to run at once; its statistics leave the entity domain through
// gateways to be logged.
const char* DefaultModelText()
{
    return R"({
  "name": "default",
  "description": "M/D/1: exponential intergeneration times of mean 1/0.9, an unbounded FIFO queue, one server with service time 1, a sink. In the long run the average wait in the queue tends to 4.5.",
  "start": 0,
  "stop": 10000,
  "blocks": [
    {"name": "Gen", "type": "TimeBasedEntityGen",
     "params": {"Distribution": "Exponential", "Mean": "1/0.9", "StatNumberDeparted": "On"}},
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
