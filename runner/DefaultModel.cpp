#include "RunnerApp.h"

namespace hxrun {

// A step through a gain into a logger, with a constant logged beside it: host blocks only.
const char* DefaultModelText()
{
    return R"({
  "name": "default",
  "description": "A step through a gain, and a constant, logged.",
  "start": 0,
  "stop": 10,
  "blocks": [
    {"name": "Step", "type": "Step", "params": {"Time": 2, "Before": 0, "After": 1, "SampleTime": 1}},
    {"name": "Gain", "type": "Gain", "params": {"Gain": 2.5}},
    {"name": "Constant", "type": "Constant", "params": {"Value": "[1 2 3]"}}
  ],
  "signalLines": [
    {"from": "Step:1", "to": "Gain:1"}
  ],
  "log": [
    {"signal": "Gain:1", "name": "gained step"},
    "Constant:1"
  ]
})";
}

}  // namespace hxrun
