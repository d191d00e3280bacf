#include "framework/HXBlockParamDef.h"

#include <utility>

std::uint64_t StandardParamAttributes(HXBlockParamKind kind)
{
    constexpr std::uint64_t kShown = 0x100000000 | 0x200000000 | 0x1;
    switch (kind) {
    case kCheckbox:
        return kShown | 0x20 | 0x1000000000 | kPrmAttribNotTunable;
    case kPopup:
        return kShown | 0x20 | 0x1000000 | 0x1000000000 | kPrmAttribNotTunable;
    case kEdit:
        return kShown | kPrmAttribNotTunable;
    case kLiteral:
        return kShown | kPrmAttribLiteral | kPrmAttribNotTunable;
    case kEvaluatedList:
        return kShown | kPrmAttribNotTunable | kPrmAttribEvaluatedList;
    }
    return kShown | kPrmAttribNotTunable;
}

HXBlockParamDef::HXBlockParamDef(HXBlockParamKind kind, std::string name, std::string prompt,
                                 int tab, const EnumStrs* options, std::uint64_t attributes,
                                 int itemVersion)
    : kind_(kind),
      name_(std::move(name)),
      prompt_(std::move(prompt)),
      tab_(tab),
      options_(options),
      attributes_(attributes),
      itemVersion_(itemVersion)
{
}

HXBlockParamDef& HXBlockParamDef::Init(HXBlockParamKind kind, std::string name,
                                       std::string prompt, int tab, const EnumStrs* options,
                                       bool tunable, int itemVersion)
{
    kind_ = kind;
    name_ = std::move(name);
    prompt_ = std::move(prompt);
    tab_ = tab;
    options_ = options;
    attributes_ = StandardParamAttributes(kind);
    if (tunable)
        ClearAttributes(kPrmAttribNotTunable);
    itemVersion_ = itemVersion;
    return *this;
}

HXBlockParamDef& HXBlockParamDef::InitCheckbox(std::string name, std::string prompt, int tab,
                                               bool tunable, int itemVersion)
{
    return Init(kCheckbox, std::move(name), std::move(prompt), tab, nullptr, tunable, itemVersion);
}

HXBlockParamDef& HXBlockParamDef::InitPopup(std::string name, std::string prompt, int tab,
                                            const EnumStrs* options, bool tunable,
                                            int itemVersion)
{
    return Init(kPopup, std::move(name), std::move(prompt), tab, options, tunable, itemVersion);
}

HXBlockParamDef& HXBlockParamDef::InitEdit(std::string name, std::string prompt, int tab,
                                           bool tunable, int itemVersion)
{
    return Init(kEdit, std::move(name), std::move(prompt), tab, nullptr, tunable, itemVersion);
}

HXBlockParamDef& HXBlockParamDef::InitLiteral(std::string name, std::string prompt, int tab,
                                              bool tunable, int itemVersion)
{
    return Init(kLiteral, std::move(name), std::move(prompt), tab, nullptr, tunable, itemVersion);
}

HXBlockParamDef& HXBlockParamDef::InitEvaluatedList(std::string name, std::string prompt,
                                                    int tab, bool tunable, int itemVersion)
{
    return Init(kEvaluatedList, std::move(name), std::move(prompt), tab, nullptr, tunable,
                itemVersion);
}
