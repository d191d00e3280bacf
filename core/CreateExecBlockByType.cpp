/*
 * Picks the exec block class by exact, case-sensitive type name. Only the NServer block receives
 * the block parameters; a name that matches nothing gives null, which the caller must test for.
 */
#include "core/CreateExecBlockByType.h"

#include "blocks/NServerExecBlock.h"
#include "core/HXExecBlock.h"
#include "framework/HXFCSSExecBlock.h"
#include "framework/HXMathExecBlock.h"

#include <utility>

std::unique_ptr<HXExecBlock> CreateExecBlockByType(const std::string& typeName,
                                                   HXExecContext* context,
                                                   boost::shared_ptr<HXBlockParams> params,
                                                   KRExecBlock* hostExecBlock)
{
    if (typeName == "GenericDiscrete")
        return std::make_unique<HXMathExecBlock>(context, hostExecBlock);
    if (typeName == "FcnCallSubsystem")
        return std::make_unique<HXFCSSExecBlock>(context, hostExecBlock);
    // This branch is the only user of params, so it can be moved.
    if (typeName == "NServer")
        return std::make_unique<NServerExecBlock>(context, std::move(params), hostExecBlock);
    return nullptr;
}
