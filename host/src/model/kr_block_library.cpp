/*
 * Keeps block prototypes by type name and opens the shared libraries that supply them. Opening a
 * library looks up its registration function, calls it with the host's context and keeps the table
 * it returns. That table reaches a KRPrototypeTable only when addPrototypesTo is called. The
 * prototype table stores bare pointers and does not delete them.
 */
#include <korrin/model/kr_block_library.h>

#include <korrin/block/kr_block.h>

#include "diagnostics/kn_raise.h"

#include <dlfcn.h>

struct KRBlockContext {
    int version = 1;
};

// Every library gets the same context object, which lives until the process ends.
KRBlockContext* knGetBlockContext()
{
    static KRBlockContext context;
    return &context;
}

void KRPrototypeTable::add(const std::string& typeName, KRBlock* prototype)
{
    if (typeName.empty() || !prototype)
        knRaise("Korrin:InvalidBlockTable", "A block prototype needs a type name and an object.");
    // Adding the same object again under its name is accepted; only a different object under a
    // taken name raises.
    const auto found = prototypes_.find(typeName);
    if (found != prototypes_.end() && found->second != prototype)
        knRaise("Korrin:DuplicateBlockType", "Two block prototypes have the type name '" + typeName + "'.");
    prototypes_[typeName] = prototype;
}

void KRPrototypeTable::addTable(const knBlockTableEntry* table)
{
    if (!table)
        knRaise("Korrin:InvalidBlockTable", "The block library returned no block table.");
    // Entries go into a copy that replaces this table at the end, so a bad entry halfway leaves
    // the table as it was.
    KRPrototypeTable added = *this;
    // The table ends at an entry whose code is 0 and whose two pointers are null. An entry lacking
    // just one pointer is not the end and raises.
    for (const knBlockTableEntry* entry = table; entry->code != 0 || entry->typeName || entry->prototype; ++entry) {
        if (!entry->typeName || !entry->prototype)
            knRaise("Korrin:InvalidBlockTable", "Entry " + std::to_string(entry - table) +
                                                    " of the block table has no type name or no prototype.");
        added.add(entry->typeName, entry->prototype);
    }
    *this = std::move(added);
}

KRBlock* KRPrototypeTable::find(const std::string& typeName) const
{
    const auto found = prototypes_.find(typeName);
    return found == prototypes_.end() ? nullptr : found->second;
}

// Raises where find returns null, so callers need no check.
KRBlock& KRPrototypeTable::get(const std::string& typeName) const
{
    KRBlock* prototype = find(typeName);
    if (!prototype)
        knRaise("Korrin:UnknownBlockType", "There is no block type '" + typeName + "'.");
    return *prototype;
}

std::vector<std::string> KRPrototypeTable::typeNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : prototypes_)
        names.push_back(entry.first);
    return names;
}

KRBlockLibrary::KRBlockLibrary(const std::string& path) : path_(path)
{
    // RTLD_NOW makes an unresolved function fail here instead of at its first call; RTLD_LOCAL
    // keeps the library's symbols from resolving those of libraries opened later.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        // Read once and kept, because dlerror clears its message when it is read.
        const char* why = dlerror();
        knRaise("Korrin:LibraryLoadError", "The block library '" + path + "' cannot be opened: " + (why ? why : "") + ".");
    }
    auto registerBlocks = reinterpret_cast<knRegisterBlocksFcn>(dlsym(handle_, knRegisterBlocksName));
    if (!registerBlocks)
        knRaise("Korrin:LibraryLoadError", "The block library '" + path + "' has no " + knRegisterBlocksName + ".");
    table_ = registerBlocks(knGetBlockContext());
    if (!table_)
        knRaise("Korrin:LibraryLoadError", "The block library '" + path + "' returned no block table.");
}

void KRBlockLibrary::addPrototypesTo(KRPrototypeTable& table) const { table.addTable(table_); }
