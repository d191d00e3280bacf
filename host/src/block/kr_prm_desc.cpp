/*
 * Describes dialog parameters and gathers the descriptors into an ordered list. Appending gives a
 * descriptor its index, which is its position in the list; findPrmIndex reads that index back by
 * name and getPrmDesc turns it into the descriptor again.
 */
#include <korrin/block/kr_prm_desc.h>

#include "diagnostics/kn_raise.h"

std::uint64_t KRPrmAttribs::create(const std::uint64_t* zeroEndedBits)
{
    std::uint64_t set = 0;
    // The array must end in zero, and a null array gives the empty set. For example, 1, 4, 0 gives
    // 5.
    for (const std::uint64_t* bit = zeroEndedBits; bit != nullptr && *bit != 0; ++bit)
        set |= *bit;
    return set;
}

std::uint64_t KRPrmAttribs::create(std::initializer_list<std::uint64_t> bits)
{
    std::uint64_t set = 0;
    for (std::uint64_t bit : bits) {
        // Stops at a zero just as the array form does, so 1, 0, 4 gives 1.
        if (bit == 0)
            break;
        set |= bit;
    }
    return set;
}

namespace {
// Building a std::string from a null pointer is undefined, so null becomes empty text here.
std::string TextOf(const char* text) { return text != nullptr ? text : ""; }
}  // namespace

KRPrmDesc::KRPrmDesc(const char* name, const char* secondName, int tabIdx, const char* tabName,
                     const KRStringOrId& prompt, int itemVersion, std::uint64_t attribs, const char* furtherText,
                     const char* feature, int category, const void* /*bridge*/)
    : name_(TextOf(name)), secondName_(TextOf(secondName)), tabIdx_(tabIdx), tabName_(TextOf(tabName)),
      prompt_(prompt), itemVersion_(itemVersion), attribs_(attribs), furtherText_(TextOf(furtherText)),
      feature_(TextOf(feature)), category_(category)
{
}

KRPrmDesc::~KRPrmDesc() = default;

KREnumStrPrmDesc::KREnumStrPrmDesc(const char* name, const char* secondName, int tabIdx, const char* tabName,
                                   const KRStringOrId& prompt, int itemVersion, std::uint64_t attribs,
                                   const EnumStrs* options, const char* furtherText, const char* feature,
                                   int category, const void* bridge)
    : KRPrmDesc(name, secondName, tabIdx, tabName, prompt, itemVersion, attribs, furtherText, feature, category,
                bridge),
      options_(options)
{
}

// The list holds plain pointers and deletes none of them; the descriptors need an owner elsewhere
// that outlives it.
KRPrmDescList::~KRPrmDescList() = default;

int KRPrmDescList::getLength() const { return static_cast<int>(descs_.size()); }

KRPrmDesc* const* KRPrmDescList::getPrmDescs() { return descs_.data(); }

const KRPrmDesc* const* KRPrmDescList::getPrmDescs() const { return descs_.data(); }

knsvDiagnosticPtr KRPrmDescList::ValidatePrmPortData(const KRBlock&) const { return nullptr; }

knsvDiagnosticPtr KRPrmDescList::CheckPrmPortData(const KRBlock&) const { return nullptr; }

void KRPrmDescList::append(KRPrmDesc* desc)
{
    if (desc == nullptr)
        knRaise("Korrin:InvalidParameter", "A dialog cannot take a null parameter descriptor");
    // An index of zero or more marks a descriptor that is already in a list, which stops it from
    // being added twice or shared by two dialogs.
    if (desc->prmIndex_ >= 0)
        knRaise("Korrin:InvalidParameter",
                "Parameter '" + desc->getName() + "' belongs to a dialog already");
    // Taken before the push, so the length is the new descriptor's position: 0 for the first.
    desc->prmIndex_ = getLength();
    descs_.push_back(desc);
}

const KRPrmDesc* KRPrmDescList::getPrmDesc(int index) const
{
    return index >= 0 && index < getLength() ? descs_[static_cast<std::size_t>(index)] : nullptr;
}

int KRPrmDescList::findPrmIndex(const std::string& name) const
{
    // Names are matched exactly and the first match wins, as append does not refuse duplicate
    // names.
    for (const KRPrmDesc* desc : descs_)
        if (desc->getName() == name)
            return desc->getPrmIndex();
    return -1;
}
