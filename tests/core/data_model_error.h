// The data model's failures: the host's memory-allocation diagnostic, or for input a user must
// mend, a diagnostic with an identifier of its own.
#pragma once

#include <korrin/diagnostics/kn_diagnostics.h>
#include <korrin/env/zx.h>

#include "framework/ZxOwned.h"

#include <gtest/gtest.h>


#define EXPECT_DIAGNOSTIC(statement, expectedIdentifier)                          \
    do {                                                                           \
        try {                                                                      \
            statement;                                                             \
            ADD_FAILURE() << "no diagnostic from " #statement;                     \
        } catch (const knsvDiagnosticException& e) {                               \
            EXPECT_EQ(e.identifier(), expectedIdentifier) << #statement;           \
        }                                                                          \
    } while (0)

#define EXPECT_DATA_MODEL_ERROR(statement) EXPECT_DIAGNOSTIC(statement, knsvMemoryAllocationId)


// A real double array with the given dims holding 1, 2, 3, ...
inline ZxArrayPtr CountingArray(std::initializer_list<zxSize> dims)
{
    ZxArrayPtr a(zxCreateNumericArray_730(dims.size(), dims.begin(), zxDOUBLE_CLASS, zxREAL));
    for (zxSize i = 0; i < zxGetNumberOfElements(a.get()); ++i)
        zxGetPr(a.get())[i] = double(i + 1);
    return a;
}
