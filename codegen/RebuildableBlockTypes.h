// The block types a generated executable can rebuild from their tables: for each, the
// definition list its parameter texts are read by and the exec block made from them. Both
// sides use it: generation refuses a subgraph with any other member, and the run-time engine
// builds by it.
#pragma once

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>

class HXBlockParamDefList;
class HXBlockParams;
class HXExecBlock;
class HXExecContext;

struct RebuildableBlockType {
    const char* typeName;
    HXBlockParamDefList* (*createDefinitions)();  // the caller owns the list
    std::unique_ptr<HXExecBlock> (*createExecBlock)(HXExecContext* context,
                                                    boost::shared_ptr<HXBlockParams> params);
};

// Null for a type the executable cannot rebuild; the name must match whole.
const RebuildableBlockType* FindRebuildableBlockType(const std::string& typeName);
