/*
 * Collects a block type's definitions in dialog order and owns them. The Add methods for each kind
 * create a definition, initialize it as not tunable and return it, so the builder can still adjust
 * it in place.
 */
#include "framework/HXBlockParamDefList.h"

#include <utility>

// A null description becomes an empty text, because a std::string must not be built from a null
// pointer.
HXBlockParamDefList::HXBlockParamDefList(const char* const* tabNames, int tabCount,
                                         const char* description)
    : tabNames_(tabCount != 0 ? tabNames : nullptr),
      tabCount_(tabCount),
      description_(description ? description : "")
{
}

void HXBlockParamDefList::Add(HXBlockParamDef* definition)
{
    // The count before insertion is the index the definition is about to occupy: 0 for the first,
    // 2 for the third.
    definition->SetPosition(GetCount());
    definitions_.emplace_back(definition);
}

HXBlockParamDef& HXBlockParamDefList::AddCheckbox(std::string name, std::string prompt, int tab)
{
    auto* definition = new HXBlockParamDef;
    definition->InitCheckbox(std::move(name), std::move(prompt), tab, false, kParamItemVersion);
    Add(definition);
    return *definition;
}

HXBlockParamDef& HXBlockParamDefList::AddPopup(std::string name, std::string prompt, int tab,
                                               const EnumStrs& options)
{
    auto* definition = new HXBlockParamDef;
    // The address of the caller's table is stored, so a temporary must not be passed.
    definition->InitPopup(std::move(name), std::move(prompt), tab, &options, false,
                          kParamItemVersion);
    Add(definition);
    return *definition;
}

HXBlockParamDef& HXBlockParamDefList::AddEdit(std::string name, std::string prompt, int tab)
{
    auto* definition = new HXBlockParamDef;
    definition->InitEdit(std::move(name), std::move(prompt), tab, false, kParamItemVersion);
    Add(definition);
    return *definition;
}
