#include "core/CreateExecBlockByType.h"

#include "core/EngineError.h"
#include "core/HXExecBlock.h"

std::unique_ptr<HXExecBlock> CreateExecBlockByType(const std::string& typeName,
                                                   HXExecContext* /*context*/,
                                                   boost::shared_ptr<HXBlockParams> /*params*/,
                                                   KRExecBlock* /*hostExecBlock*/)
{
    // The N-Server and the wrappers of host blocks are made here once their classes exist;
    // until then asking for one is an error, never a silent "no such type".
    if (typeName == "NServer" || typeName == "GenericDiscrete" || typeName == "FcnCallSubsystem")
        RaiseEngineError("Halvex:ExecBlockNotAvailable",
                         "No exec block can be made yet for blocks of type '" + typeName + "'.");
    return nullptr;
}
