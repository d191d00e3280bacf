// The block types of the library, one prototype builder each, in the order the host registers
// them. A block type joins by adding its row at its place in that order (BlockTable.cpp).
#pragma once

#include <korrin/model/kr_block_library.h>

#include <vector>


// Builds the type's prototype block, allocated by the host's block allocator; raises a host
// diagnostic when it cannot.
using BlockPrototypeBuilder = KRBlock* (*)(KRBlockContext* context);

struct BlockTableRow {
    const char* typeName;           // unique; the host finds prototypes by it
    BlockPrototypeBuilder build;
};

const std::vector<BlockTableRow>& BlockTableRows();

// A prototype from every row, in row order, with code 140, then the all-zero entry. Every
// prototype or none: when a builder raises or builds nothing ("HalvexDDv2:BlockError"), the
// prototypes built before it are deleted and the error goes on.
std::vector<knBlockTableEntry> BuildBlockTable(const std::vector<BlockTableRow>& rows,
                                               KRBlockContext* context);
