// Dialog parameter descriptors: what a block's dialog shows for each parameter, and the list a
// block type's descriptors are gathered in.
#pragma once

#include <korrin/diagnostics/kn_diagnostics.h>
#include <korrin/block/ut_enum_strs.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class KRBlock;

// A parameter's attribute set. The host reads three bits; the others it keeps for the library.
class KRPrmAttribs {
public:
    static constexpr std::uint64_t NotTunable = 0x4;         // no run-time parameter, never tuned
    static constexpr std::uint64_t Literal = 0x20;           // string: the text is kept as typed
    static constexpr std::uint64_t EvaluatedList = 0x10000;  // string: evaluates to a cell array

    // The set of the bits listed, up to the first 0; null gives the empty set.
    static std::uint64_t create(const std::uint64_t* zeroEndedBits);
    static std::uint64_t create(std::initializer_list<std::uint64_t> bits);
};

// A text shown to the user: either the text itself or a message identifier standing for it.
struct KRStringOrId {
    KRStringOrId(const char* text) : text(text ? text : "") {}  // NOLINT: implicit by design
    KRStringOrId(std::string text) : text(std::move(text)) {}   // NOLINT
    static KRStringOrId FromId(std::string id) { KRStringOrId s(std::move(id)); s.isId = true; return s; }

    std::string text;
    bool isId = false;
};

// One dialog parameter. Derived types, as the host numbers them: 1 checkbox, 2 edit or string,
// 10 popup. The parameter index is -1 until the descriptor is appended to a list.
class KRPrmDesc {
public:
    static constexpr int BooleanType = 1;
    static constexpr int StringType = 2;
    static constexpr int EnumStrType = 10;

    KRPrmDesc(const KRPrmDesc&) = delete;
    KRPrmDesc& operator=(const KRPrmDesc&) = delete;
    virtual ~KRPrmDesc();

    virtual int getDerivedType() const = 0;

    const std::string& getName() const { return name_; }
    const std::string& getSecondName() const { return secondName_; }
    int getPrmIndex() const { return prmIndex_; }
    int getTabIdx() const { return tabIdx_; }
    const std::string& getTabName() const { return tabName_; }
    const KRStringOrId& getPrompt() const { return prompt_; }
    // The prompt belongs to the descriptor, and so to every block that shares it; blocks see
    // the change after UpdateIntrinsicDialogPrompts.
    void setPrompt(const KRStringOrId& prompt) { prompt_ = prompt; }
    int getItemVersion() const { return itemVersion_; }
    std::uint64_t getAttribs() const { return attribs_; }
    bool hasAttrib(std::uint64_t bit) const { return (attribs_ & bit) != 0; }
    bool isTunable() const { return !hasAttrib(KRPrmAttribs::NotTunable); }
    int getCategory() const { return category_; }
    // Popups only; null otherwise.
    virtual const EnumStrs* getEnumStrs() const { return nullptr; }

    // Arguments in the host's order; null texts are empty, and bridge is not used by this host.
    // The class is abstract: only the derived descriptors below are made.
    KRPrmDesc(const char* name, const char* secondName, int tabIdx, const char* tabName,
              const KRStringOrId& prompt, int itemVersion, std::uint64_t attribs, const char* furtherText,
              const char* feature, int category, const void* bridge);

private:
    friend class KRPrmDescList;

    std::string name_;
    std::string secondName_;
    int tabIdx_;
    std::string tabName_;
    KRStringOrId prompt_;
    int itemVersion_;
    std::uint64_t attribs_;
    std::string furtherText_;
    std::string feature_;
    int category_;
    int prmIndex_ = -1;
};

// A checkbox: its text is "on" or "off".
class KRBooleanPrmDesc : public KRPrmDesc {
public:
    using KRPrmDesc::KRPrmDesc;
    int getDerivedType() const override { return BooleanType; }
};

// An edit field: evaluated, kept as typed (Literal) or evaluated to a list (EvaluatedList).
class KRStringPrmDesc : public KRPrmDesc {
public:
    using KRPrmDesc::KRPrmDesc;
    int getDerivedType() const override { return StringType; }
};

// A popup: its text is one of the option table's labels. The table is not owned and must
// outlive the descriptor.
class KREnumStrPrmDesc : public KRPrmDesc {
public:
    KREnumStrPrmDesc(const char* name, const char* secondName, int tabIdx, const char* tabName,
                     const KRStringOrId& prompt, int itemVersion, std::uint64_t attribs, const EnumStrs* options,
                     const char* furtherText, const char* feature, int category, const void* bridge);
    int getDerivedType() const override { return EnumStrType; }
    const EnumStrs* getEnumStrs() const override { return options_; }

private:
    const EnumStrs* options_;  // not owned
};

// The descriptors of one block type's dialog, in parameter order. The list does not own them:
// whoever made them deletes them, after the list is done with them.
class KRPrmDescList {
public:
    KRPrmDescList() = default;
    KRPrmDescList(const KRPrmDescList&) = delete;
    KRPrmDescList& operator=(const KRPrmDescList&) = delete;
    virtual ~KRPrmDescList();                                          // 0

    virtual int getLength() const;                                     // 1
    virtual KRPrmDesc* const* getPrmDescs();                           // 2
    virtual const KRPrmDesc* const* getPrmDescs() const;               // 3
    // Checks of a block's parameter ports; the host's own ask for nothing: null.
    virtual knsvDiagnosticPtr ValidatePrmPortData(const KRBlock& block) const;  // 4
    virtual knsvDiagnosticPtr CheckPrmPortData(const KRBlock& block) const;     // 5

    // Gives the descriptor the next parameter index. Raises "Korrin:InvalidParameter" for a
    // null descriptor or one that is in a list already.
    void append(KRPrmDesc* desc);
    const KRPrmDesc* getPrmDesc(int index) const;   // null when out of range
    int findPrmIndex(const std::string& name) const;  // -1 when no descriptor has the name

protected:
    // Forgets every descriptor (they are not deleted), for owners that delete them first.
    void clearPrmDescs() { descs_.clear(); }

private:
    std::vector<KRPrmDesc*> descs_;  // not owned
};
