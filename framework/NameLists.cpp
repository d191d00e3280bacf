#include "framework/NameLists.h"

#include <korrin/kn_diagnostics.h>

#include <boost/tokenizer.hpp>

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
        if (!utEnumStrs_string_to_EnumValue(&options, names[k].c_str(), &found[k])) {
            const std::string message = "'" + names[k] + "' is not one of the options.";
            knsvThrowIExceptionFromDiagnostic(
                knsvCreateDiagnosticFromIdAndMsg("Halvex:UnknownOption", message.c_str()), nullptr);
        }
    values = std::move(found);
}
