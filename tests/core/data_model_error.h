// Every failure of the data model is the host's memory-allocation diagnostic.
#pragma once

#include <korrin/kn_diagnostics.h>
#include <korrin/zx.h>

#include "framework/ZxOwned.h"

#include <gtest/gtest.h>


#define EXPECT_DATA_MODEL_ERROR(statement)                                         \
    do {                                                                           \
        try {                                                                      \
            statement;                                                             \
            ADD_FAILURE() << "no data model error from " #statement;               \
        } catch (const knsvDiagnosticException& e) {                               \
            EXPECT_EQ(e.identifier(), knsvMemoryAllocationId) << #statement;       \
        }                                                                          \
    } while (0)


// A real double array with the given dims holding 1, 2, 3, ...
inline ZxArrayPtr CountingArray(std::initializer_list<zxSize> dims)
{
    ZxArrayPtr a(zxCreateNumericArray_730(dims.size(), dims.begin(), zxDOUBLE_CLASS, zxREAL));
    for (zxSize i = 0; i < zxGetNumberOfElements(a.get()); ++i)
        zxGetPr(a.get())[i] = double(i + 1);
    return a;
}
