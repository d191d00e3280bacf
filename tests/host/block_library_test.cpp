// The loader: a block library opened by path, its RegisterBlocks called, its prototypes
// indexed by type name.
#include <korrin/block/kr_block.h>
#include <korrin/model/kr_block_library.h>

#include "host/raised_id.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace {
// The file a loaded symbol comes from.
std::string fileOf(const void* symbol)
{
    Dl_info info{};
    return symbol && dladdr(symbol, &info) && info.dli_fname ? info.dli_fname : "";
}

TEST(BlockLibraryTest, LoadingTwiceGivesTheSameTableAndPrototypes)
{
    const std::string path = HX_BLOCK_LIBRARY_PATH;
    const KRBlockLibrary first(path);
    const KRBlockLibrary second(path);
    EXPECT_EQ(first.table(), second.table());

    KRPrototypeTable table;
    first.addPrototypesTo(table);
    second.addPrototypesTo(table);  // the same prototypes again: harmless
    int entries = 0;
    for (const knBlockTableEntry* e = first.table(); e->typeName; ++e, ++entries)
        EXPECT_EQ(table.find(e->typeName), e->prototype);
    EXPECT_EQ(static_cast<int>(table.typeNames().size()), entries);
}

TEST(BlockLibraryTest, LoadFailuresAndBadTablesRaise)
{
    EXPECT_EQ(raisedId([] { KRBlockLibrary("/no/such/library.so"); }), "Korrin:LibraryLoadError");
    // The host's own library exports no RegisterBlocks.
    const std::string host = fileOf(reinterpret_cast<const void*>(&knGetBlockContext));
    EXPECT_EQ(raisedId([&] { KRBlockLibrary{host}; }), "Korrin:LibraryLoadError");

    KRPrototypeTable table;
    knAddHostBlockPrototypes(table);
    const std::vector<std::string> before = table.typeNames();
    KRBlock* gain = table.find("Gain");
    const knBlockTableEntry noPrototype[] = {{140, "Extra", gain}, {140, "Broken", nullptr}, {0, nullptr, nullptr}};
    EXPECT_EQ(raisedId([&] { table.addTable(noPrototype); }), "Korrin:InvalidBlockTable");
    EXPECT_EQ(table.typeNames(), before);  // nothing of a bad table is added
    const knBlockTableEntry clash[] = {{140, "Gain", table.find("Constant")}, {0, nullptr, nullptr}};
    EXPECT_EQ(raisedId([&] { table.addTable(clash); }), "Korrin:DuplicateBlockType");
    EXPECT_EQ(raisedId([&] { table.get("Nothing"); }), "Korrin:UnknownBlockType");
}
}  // namespace
