/*
 * Describes single dialog parameters and picks the host attributes that go with their kind. The
 * public Init methods differ only in the kind and in whether an option table is passed; all of
 * them go through the private Init, which overwrites the earlier settings. Adjustments such as
 * extra attribute bits or a new name therefore have to follow the Init call.
 */
#include "framework/HXBlockParamDef.h"

#include <utility>

// Each set includes the not-tunable bit, so a parameter becomes tunable only when that bit is
// cleared later.
std::uint64_t StandardParamAttributes(HXBlockParamKind kind)
{
    constexpr std::uint64_t kNotTunable = KRPrmAttribs::NotTunable;
    switch (kind) {
    case kCheckbox:
        return KRPrmAttribs::create({0x100000000, 0x200000000, 0x1, 0x20, 0x1000000000, kNotTunable});
    case kPopup:
        return KRPrmAttribs::create(
            {0x1, 0x20, 0x1000000, 0x100000000, 0x200000000, 0x1000000000, kNotTunable});
    case kEdit:
        return KRPrmAttribs::create({0x100000000, 0x200000000, 0x1, kNotTunable});
    // The Literal bit is the sole difference from a plain edit. Both kinds become string
    // descriptors, so dropping it would leave the host nothing to tell them apart by.
    case kLiteral:
        return KRPrmAttribs::create(
            {0x100000000, 0x200000000, 0x1, KRPrmAttribs::Literal, kNotTunable});
    case kEvaluatedList:
        return KRPrmAttribs::create(
            {0x100000000, 0x200000000, 0x1, kNotTunable, KRPrmAttribs::EvaluatedList});
    }
    // Reached only for a value outside the enumeration, which is given the same set as an edit.
    return KRPrmAttribs::create({0x100000000, 0x200000000, 0x1, kNotTunable});
}

// Takes the attributes exactly as given, without adding the kind's standard set. The position
// stays -1 until a list takes the definition.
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
    // The assignment must precede the clearing below, which works on the stored bits. It also
    // discards bits added before this call.
    attributes_ = StandardParamAttributes(kind);
    if (tunable)
        ClearAttributes(KRPrmAttribs::NotTunable);
    itemVersion_ = itemVersion;
    // Returning the object lets a caller chain further calls onto the initialization.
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
    // Only the pointer to the options is kept, so the table must live as long as the definition
    // and whatever is built from it.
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
