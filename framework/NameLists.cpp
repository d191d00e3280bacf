#include "framework/NameLists.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <boost/tokenizer.hpp>

namespace {

// Labels are C strings: an item with a NUL in it is none of them, however it begins.
bool FindOption(const EnumStrs& options, const std::string& item, unsigned int& value)
{
    return item.find('\0') == std::string::npos &&
           utEnumStrs_string_to_EnumValue(&options, item.c_str(), &value);
}

// The item as a message can carry it: a NUL would end the message there.
std::string Shown(const std::string& item)
{
    std::string shown;
    for (char c : item) {
        if (c == '\0')
            shown += "\\0";
        else
            shown += c;
    }
    return shown;
}

}  // namespace

void SplitNameList(const std::string& text, std::vector<std::string>& names)
{
    names.clear();
    boost::char_separator<char> bars("|");
    for (const std::string& token : boost::tokenizer<boost::char_separator<char>>(text, bars))
        names.push_back(token);
}

void SplitEnumNameList(const std::string& text, const EnumStrs& options,
                       std::vector<unsigned int>& values)
{
    std::vector<std::string> names;
    SplitNameList(text, names);
    std::vector<unsigned int> found(names.size(), 0);
    for (std::size_t k = 0; k < names.size(); ++k)
        if (!FindOption(options, names[k], found[k])) {
            const std::string message = "'" + Shown(names[k]) + "' is not one of the options.";
            knsvThrowIExceptionFromDiagnostic(
                knsvCreateDiagnosticFromIdAndMsg("Halvex:UnknownOption", message), nullptr);
        }
    values = std::move(found);
}
