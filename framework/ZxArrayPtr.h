// Sole ownership of one host-environment array.
#pragma once

#include <korrin/zx.h>

#include <memory>

struct ZxArrayDeleter {
    void operator()(zxArray* array) const { zxDestroyArray(array); }
};
using ZxArrayPtr = std::unique_ptr<zxArray, ZxArrayDeleter>;
