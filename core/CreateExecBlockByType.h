// Makes the exec block of a block type that does not create its own.
#pragma once

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>

class HXBlockParams;
class HXExecBlock;
class HXExecContext;
class KRExecBlock;

// Null for a type name that has no such exec block.
std::unique_ptr<HXExecBlock> CreateExecBlockByType(const std::string& typeName,
                                                   HXExecContext* context,
                                                   boost::shared_ptr<HXBlockParams> params,
                                                   KRExecBlock* hostExecBlock);
