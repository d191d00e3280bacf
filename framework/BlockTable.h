// The block types of the library, one prototype builder each, in the order the host registers
// them. A block type joins by adding its row at its place in that order (BlockTable.cpp).
#pragma once

#include <vector>

class KRBlock;
struct KRBlockContext;

// Builds the type's prototype block, allocated by the host's block allocator; raises a host
// diagnostic when it cannot.
using BlockPrototypeBuilder = KRBlock* (*)(KRBlockContext* context);

struct BlockTableRow {
    const char* typeName;           // unique; the host finds prototypes by it
    BlockPrototypeBuilder build;
};

const std::vector<BlockTableRow>& BlockTableRows();
