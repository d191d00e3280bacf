// The text form of block parameters, in which a generated model carries every parameter from
// the host simulation to the executable. Texts are written and read in the classic locale, so
// a host whose global locale uses a decimal comma still writes and reads "3.5".
//
// A value of doubles travels as the list of its elements: one bare number, or "{ a, b, c }"
// for more than one, with INF, -INF and NAN for the special values. Dims, data type and
// frameness do not travel: a value read back is a real row of its elements. A complex value
// writes the real parts of its elements, as a host array of it would be read as a real value.
#pragma once

#include "core/DesData.h"

#include <string>
#include <vector>

std::string WriteParamText(int value);
// "1" or "0".
std::string WriteParamText(bool value);
// Unchanged, blanks included.
std::string WriteParamText(const std::string& value);
std::string WriteParamText(const DesData& value);
// Lists do not travel: always "0".
std::string WriteParamText(const std::vector<DesData>& value);

// Each reader raises "Halvex:BlockParamExtractorError" on a text it cannot read and then leaves
// value unchanged.
// Leading blanks skipped, the longest integer prefix taken, the rest ignored.
void ReadParamText(const std::string& text, int& value);
// Only the numbers 0 and 1.
void ReadParamText(const std::string& text, bool& value);
// The whole text, blanks included; never fails.
void ReadParamText(const std::string& text, std::string& value);
// Tokens end at ',', ' ', '{' and '}'; empty tokens are dropped, no token gives the empty value.
void ReadParamText(const std::string& text, DesData& value);
