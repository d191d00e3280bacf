// Sole ownership of what the host environment allocates: an array, or the text of one.
#pragma once

#include <korrin/env/zx.h>

#include <memory>

struct ZxArrayDeleter {
    void operator()(zxArray* array) const { zxDestroyArray(array); }
};
using ZxArrayPtr = std::unique_ptr<zxArray, ZxArrayDeleter>;

struct ZxFreeDeleter {
    void operator()(char* text) const { zxFree(text); }
};
using ZxText = std::unique_ptr<char, ZxFreeDeleter>;
