// The library's one entry for the host: it registers the domain, its feature switches and
// manager prototypes on every call, and builds the block prototypes once.
#pragma once

#include <korrin/model/kr_block_library.h>

// Returns the table of block prototypes, in registration order, ended by an all-zero entry.
// The table is built aside and published only when every builder succeeded: a builder that
// raises leaves nothing behind, and the next call builds again.
extern "C" knBlockTableEntry* RegisterBlocks(KRBlockContext* context);
