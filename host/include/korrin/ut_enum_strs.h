// The host's option table of a popup parameter: labels and their option values.
#pragma once

struct EnumStr {
    const char* label;
    unsigned int value;
};

struct EnumStrs {
    int count;
    const EnumStr* entries;  // count entries
};

// The value of the entry whose label equals text exactly; false when no entry has that label.
bool utEnumStrs_string_to_EnumValue(const EnumStrs* table, const char* text, unsigned int* value);
