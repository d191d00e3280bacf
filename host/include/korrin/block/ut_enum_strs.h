// The host's option table of a popup parameter: labels and their option values, in the memory
// layout the host shares with block libraries.
#pragma once

#include <cstdint>
#include <string>

struct EnumStr {
    const char* label;
    int value;
    std::uint32_t padding = 0;
    const void* reserved[2] = {nullptr, nullptr};
};

struct EnumStrs {
    std::uint64_t count;
    const EnumStr* entries;  // count entries, in option order
    std::uint64_t reserved = 0;
};

static_assert(sizeof(void*) != 8 || (sizeof(EnumStr) == 32 && sizeof(EnumStrs) == 24),
              "option tables keep the host's layout");

// The value of the entry whose label equals text exactly; false when no entry has that label.
bool utEnumStrs_string_to_EnumValue(const EnumStrs* table, const char* text, unsigned int* value);
// The index of the entry whose label equals text exactly; -1 when none has it.
int utEnumStrs_string_to_EnumIndex(const EnumStrs* table, const char* text);
// The labels in option order, each quoted, joined with ", ": what a message lists as the
// options to choose from.
std::string utEnumStrs_labels(const EnumStrs* table);
