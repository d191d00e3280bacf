// Block prototypes by type name, and the loader that takes them from a block library.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class KRBlock;
struct KRBlockContext;

// One entry of a block library's table; the table ends with an all-zero entry.
struct knBlockTableEntry {
    std::int32_t code;     // the host's block-type code
    const char* typeName;  // unique per table
    KRBlock* prototype;    // the library's; never deleted by the host
};

// The one entry every block library exports by this name.
extern "C" {
typedef knBlockTableEntry* (*knRegisterBlocksFcn)(KRBlockContext* context);
}
inline constexpr const char* knRegisterBlocksName = "RegisterBlocks";

// The host's block context, handed to RegisterBlocks and to every block builder.
KRBlockContext* knGetBlockContext();

// Prototypes indexed by type name. The table does not own them: library prototypes live as
// long as their library, the host's own as long as the process.
class KRPrototypeTable {
public:
    // Raises "Korrin:DuplicateBlockType" for a type name already present with another
    // prototype; the same prototype again is harmless.
    void add(const std::string& typeName, KRBlock* prototype);
    // Every entry up to the all-zero one; an entry without name or prototype raises
    // "Korrin:InvalidBlockTable" and adds nothing of the table.
    void addTable(const knBlockTableEntry* table);

    KRBlock* find(const std::string& typeName) const;  // null when unknown
    // Raises "Korrin:UnknownBlockType".
    KRBlock& get(const std::string& typeName) const;
    std::vector<std::string> typeNames() const;  // sorted

private:
    std::map<std::string, KRBlock*> prototypes_;  // not owned
};

// The host's own time-based blocks ("Constant", "Step", "PulseGenerator", "Gain",
// "UnitDelay", "SignalLogger", "FcnCallGenerator", "FcnCallSubsystem"), built once.
void knAddHostBlockPrototypes(KRPrototypeTable& table);

// A block library opened with dlopen. Loading calls its RegisterBlocks with the host's block
// context and indexes the prototypes of the returned table; loading again (the same or
// another object for the same file) calls RegisterBlocks again, which must be harmless. The
// library stays mapped for the life of the process: its prototypes and managers are in use
// as long as any model lives. Failures raise "Korrin:LibraryLoadError".
class KRBlockLibrary {
public:
    explicit KRBlockLibrary(const std::string& path);

    const std::string& path() const { return path_; }
    const knBlockTableEntry* table() const { return table_; }
    // Adds every prototype of the table.
    void addPrototypesTo(KRPrototypeTable& table) const;

private:
    std::string path_;
    void* handle_;                // dlopen handle; never closed
    knBlockTableEntry* table_;    // the library's
};
