// Tester Entity Sink at run time: the library sink's rules. Every entity delivered to "entIn"
// is destroyed and counted on "#a"; with PathOpen off every offer is refused, and "#a" is
// kept without a port, as the block then hides it.
#pragma once

#include "blocks/EntitySinkExecBlock.h"

class TesterEntitySinkExecBlock : public EntitySinkExecBlock {
public:
    using EntitySinkExecBlock::EntitySinkExecBlock;
};
