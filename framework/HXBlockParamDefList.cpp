#include "framework/HXBlockParamDefList.h"

HXBlockParamDefList::HXBlockParamDefList(const char* const* tabNames, int tabCount,
                                         const char* description)
    : tabNames_(tabCount != 0 ? tabNames : nullptr),
      tabCount_(tabCount),
      description_(description ? description : "")
{
}

void HXBlockParamDefList::Add(HXBlockParamDef* definition)
{
    definition->SetPosition(GetCount());
    definitions_.emplace_back(definition);
}
