// Texts the runner prints: numbers that read back exactly, and texts with their control
// characters shown.
#pragma once

#include <cstddef>
#include <string>

namespace hxrun {

// The shortest text that reads back as the same double; "Inf", "-Inf", "NaN" for the others.
std::string NumberText(double value);
// Appends NumberText(value) without a text of its own.
void AppendNumberText(std::string& text, double value);
// Writes NumberText(value) at `at`, which has room for kMaxNumberText characters; returns the
// end of what it wrote.
inline constexpr std::size_t kMaxNumberText = 400;
char* WriteNumberText(char* at, double value);
// The text with each control character but line breaks and tabs (a NUL, say) shown as \uXXXX,
// so that a message is printed whole and shows what it holds.
std::string VisibleText(const std::string& text);

}  // namespace hxrun
