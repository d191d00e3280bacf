// A block type's dialog as its list builder describes it: tab names, description and the
// parameter definitions in dialog order. Lists are temporary: a prototype builder installs
// one and deletes it, the executable's context reads one for the parameter kinds.
#pragma once

#include "framework/HXBlockParamDef.h"

#include <memory>
#include <string>
#include <vector>

class HXBlockParamDefList {
public:
    // tabNames (static, not owned) is kept only when tabCount is not 0.
    HXBlockParamDefList(const char* const* tabNames, int tabCount, const char* description);
    HXBlockParamDefList(const HXBlockParamDefList&) = delete;
    HXBlockParamDefList& operator=(const HXBlockParamDefList&) = delete;
    virtual ~HXBlockParamDefList() = default;

    // Takes ownership; the definition's position becomes its index in the list.
    void Add(HXBlockParamDef* definition);
    // A new definition of the kind's standard attributes, not tunable, the library's item
    // version; options is static, not owned.
    HXBlockParamDef& AddCheckbox(std::string name, std::string prompt, int tab);
    HXBlockParamDef& AddPopup(std::string name, std::string prompt, int tab,
                              const EnumStrs& options);
    HXBlockParamDef& AddEdit(std::string name, std::string prompt, int tab);
    int GetCount() const { return static_cast<int>(definitions_.size()); }
    const HXBlockParamDef& operator[](int position) const { return *definitions_.at(position); }
    HXBlockParamDef& operator[](int position) { return *definitions_.at(position); }

    const char* const* GetTabNames() const { return tabNames_; }
    int GetTabCount() const { return tabCount_; }
    const std::string& GetDescription() const { return description_; }

private:
    const char* const* tabNames_;  // null when tabCount_ is 0
    int tabCount_;
    std::string description_;
    std::vector<std::unique_ptr<HXBlockParamDef>> definitions_;  // owned, in position order
};
