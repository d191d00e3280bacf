// "|"-separated lists from dialog texts. Empty items are dropped; blanks belong to the item.
#pragma once

#include <korrin/block/ut_enum_strs.h>

#include <string>
#include <vector>

void SplitNameList(const std::string& text, std::vector<std::string>& names);
// The option value of each item; an item that is not a label of options raises
// "Halvex:UnknownOption" and leaves values unchanged. Items are compared whole, a NUL included.
void SplitEnumNameList(const std::string& text, const EnumStrs& options,
                       std::vector<unsigned int>& values);
