// One signal port that the generated code registered with the run-time engine: where the
// port's value lives and, for an output, whom to tell after every write.
#pragma once

#include <cstdint>

using RTPortNotifier = void (*)();

struct RTPortRecord {
    double handle = -1.0;              // the block's handle in the generated tables
    std::int32_t port = -1;            // the port's number on that block
    void* buffer = nullptr;            // the generated code's storage of one double; not owned
    RTPortNotifier notifier = nullptr;  // null for input ports
};
