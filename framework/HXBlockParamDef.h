// One dialog parameter of a block type as its list builder describes it: kind, name, prompt,
// tab, option table and host attributes. The host descriptor made from it at installation
// gets the definition's position as its parameter index, so position = dialog index = index
// in the block's parameter set.
#pragma once

#include <korrin/block/kr_prm_desc.h>
#include <korrin/block/ut_enum_strs.h>

#include <cstdint>
#include <string>
#include <utility>

// The kinds equal the type codes of the parameters they make.
enum HXBlockParamKind : int {
    kCheckbox = 0,
    kPopup = 1,
    kEdit = 2,           // evaluated into a value of doubles
    kLiteral = 3,        // the text kept as typed
    kEvaluatedList = 4,  // evaluated into a list of values (host simulation only)
};

// Every list of the library passes this item version to the host.
inline constexpr int kParamItemVersion = 15;

// The attribute set each kind starts from, made by the host from its bits; none is tunable.
std::uint64_t StandardParamAttributes(HXBlockParamKind kind);

class HXBlockParamDef {
public:
    HXBlockParamDef() = default;
    HXBlockParamDef(HXBlockParamKind kind, std::string name, std::string prompt, int tab,
                    const EnumStrs* options, std::uint64_t attributes, int itemVersion);

    // Each sets every field but the position, with the kind's standard attributes; tunable
    // removes the not-tunable bit.
    HXBlockParamDef& InitCheckbox(std::string name, std::string prompt, int tab, bool tunable,
                                  int itemVersion);
    HXBlockParamDef& InitPopup(std::string name, std::string prompt, int tab,
                               const EnumStrs* options, bool tunable, int itemVersion);
    HXBlockParamDef& InitEdit(std::string name, std::string prompt, int tab, bool tunable,
                              int itemVersion);
    HXBlockParamDef& InitLiteral(std::string name, std::string prompt, int tab, bool tunable,
                                 int itemVersion);
    HXBlockParamDef& InitEvaluatedList(std::string name, std::string prompt, int tab,
                                       bool tunable, int itemVersion);

    void AddAttributes(std::uint64_t bits) { attributes_ |= bits; }
    void ClearAttributes(std::uint64_t bits) { attributes_ &= ~bits; }
    // Rename and reword a shared definition for one block type (a block with two of them
    // gives each its own name).
    void SetName(std::string name) { name_ = std::move(name); }
    void SetPrompt(std::string prompt) { prompt_ = std::move(prompt); }
    void SetPosition(int position) { position_ = position; }

    HXBlockParamKind GetKind() const { return kind_; }
    const std::string& GetName() const { return name_; }
    const std::string& GetPrompt() const { return prompt_; }
    int GetTabIndex() const { return tab_; }
    const EnumStrs* GetOptions() const { return options_; }
    std::uint64_t GetAttributes() const { return attributes_; }
    bool IsTunable() const { return (attributes_ & KRPrmAttribs::NotTunable) == 0; }
    int GetItemVersion() const { return itemVersion_; }
    int GetPosition() const { return position_; }

private:
    HXBlockParamDef& Init(HXBlockParamKind kind, std::string name, std::string prompt, int tab,
                          const EnumStrs* options, bool tunable, int itemVersion);

    HXBlockParamKind kind_ = kEdit;
    std::string name_;                // upper camel case dialog name
    std::string prompt_;              // what the dialog shows
    int tab_ = 0;                     // index into the list's tab names
    const EnumStrs* options_ = nullptr;  // popups only; static, not owned
    std::uint64_t attributes_ = 0;    // host attribute bits
    int itemVersion_ = kParamItemVersion;
    int position_ = -1;               // index in its list, set when added
};
