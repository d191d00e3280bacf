// The generated C file of a subgraph, byte for byte, and that it compiles as strict C99
// whatever the texts it carries.
#include "c_program.h"

#include "codegen/Emittable.h"

#include <korrin/diagnostics/kn_diagnostics.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace codegentest;

namespace {

// The type of the value decides how it is printed: an int as it is, a double with 17 significant
// digits, a std::string as a quoted C literal. Callers must therefore pass exactly the type they
// want to see.
template <class T>
std::unique_ptr<EmittableBase> Element(const std::string& name, T value)
{
    return std::make_unique<Emittable<T>>(name, std::move(value));
}

// Both slots are filled here, since a record with an empty slot makes the emitter raise.
std::unique_ptr<EmittableRecord> Connection(double handle, int port)
{
    auto record = std::make_unique<EmittableRecord>("InHxConn", 2);
    record->SetElement(0, Element("CONN_BLK_ID", handle));
    record->SetElement(1, Element("CONN_PORT_IDX", port));
    return record;
}

// The element bears the parameter's name, which ends up in the comment before the value.
std::unique_ptr<EmittableRecord> Text(const std::string& name, const std::string& text)
{
    auto record = std::make_unique<EmittableRecord>("BParams", 1);
    record->SetElement(0, Element(name, text));
    return record;
}

// The tables are passed by pointer and writing clears them, so a second call with the same tables
// would find no records.
std::string Emitted(std::vector<EmittableTable*> tables)
{
    std::ostringstream file;
    EmitTargetFile(file, tables.data(), tables.size());
    return file.str();
}

// Answers the identifier of the diagnostic raised by the call, or an empty text if nothing was
// thrown, which then fails the comparison. Exceptions of other types pass through.
std::string RaisedIdentifier(const std::function<void()>& call)
{
    try {
        call();
    } catch (const knsvDiagnosticException& e) {
        return e.identifier();
    }
    return {};
}

// A table of connections, an empty table, a table of texts and a table of one int: names
// shorter and longer than the 12-character column, doubles, negative ints and escapes.
const char* const kGolden =
    "/* Halvex target specific file */\n"
    "#include \"hx_cg_defs.h\"\n"
    "\n"
    "static size_t numOfElem_myInHxConn = 2;\n"
    "static InHxConn myInHxConn [] = {\n"
    "    {\n"
    "    /*  CONN_BLK_ID */    2.5000000000000000e+00,\n"
    "\n"
    "    /* CONN_PORT_IDX */    0    },\n"
    "    {\n"
    "    /*  CONN_BLK_ID */    -1.0000000000000000e+00,\n"
    "\n"
    "    /* CONN_PORT_IDX */    -1    }\n"
    "};\n"
    "\n"
    "static size_t numOfElem_myInKrConn = 0;\n"
    "static InKrConn  *myInKrConn = 0; \n"
    "\n"
    "static size_t numOfElem_myBParams = 2;\n"
    "static BParams myBParams [] = {\n"
    "    {\n"
    "    /*  ServiceTime */    \"1.5000000000000000e+00\"    },\n"
    "    {\n"
    "    /*         Name */    \"a \\\"b\\\" \\\\ c\\n\\?\\?/\\015\\000\\177\\303\\251\"    }\n"
    "};\n"
    "\n"
    "static size_t numOfElem_myDesDataDims = 1;\n"
    "static DesDataDims myDesDataDims [] = {\n"
    "    {\n"
    "    /*          DIM */    1    }\n"
    "};\n"
    "\n";

class TableFile : public CProgramTest {
protected:
    void SetUp() override
    {
        // This override hides the base class's set-up, which would not run without the explicit
        // call.
        CProgramTest::SetUp();
        connections.Add(Connection(2.5, 0));
        connections.Add(Connection(-1.0, -1));
        texts.Add(Text("ServiceTime", "1.5000000000000000e+00"));
        // The length of 18 is given because the text holds a NUL; without it the string would end
        // after the 14 bytes before that. The escaped question mark keeps the test's own source
        // free of a trigraph.
        texts.Add(Text("Name", std::string("a \"b\" \\ c\n?\?/\r\0\x7f\xc3\xa9", 18)));
        auto dim = std::make_unique<EmittableRecord>("DesDataDims", 1);
        dim->SetElement(0, Element("DIM", 1));
        dims.Add(std::move(dim));
    }

    // The first name is the C type of the elements and the second the array, from which the name
    // of the count is formed as well.
    EmittableTable connections{"InHxConn", "myInHxConn"};
    // C99 has no arrays of length zero, so a table without records is written as a null pointer
    // with a count of 0.
    EmittableTable empty{"InKrConn", "myInKrConn"};
    EmittableTable texts{"BParams", "myBParams"};
    EmittableTable dims{"DesDataDims", "myDesDataDims"};
};

TEST_F(TableFile, IsWrittenByteForByteAndCompilesAsStrictC)
{
    // The null entry is skipped and leaves no trace in the expected text.
    const std::string file = Emitted({&connections, nullptr, &empty, &texts, &dims});
    EXPECT_EQ(file, kGolden);
    // Each table is cleared once it is written.
    EXPECT_EQ(connections.GetCount(), 0u);
    EXPECT_EQ(texts.GetCount(), 0u);

    // The text was taken before the tables were cleared, so the same bytes that were compared are
    // now compiled.
    WriteFile(folder_ / "subgraph.c", file);
    const CommandResult compiled = CompileObject(folder_ / "subgraph.c");
    EXPECT_EQ(compiled.status, 0) << compiled.out;
}

TEST_F(TableFile, AnEmptySetOfTablesIsTheBannerAlone)
{
    EXPECT_EQ(Emitted({}), "/* Halvex target specific file */\n#include \"hx_cg_defs.h\"\n\n");
}

TEST_F(TableFile, AStreamThatFailsOrARecordWithAnEmptySlotRaisesTheEmitterError)
{
    // The folder does not exist, so the stream is in a failed state from the start. Streams do not
    // throw by default, so the emitter has to look at the state itself.
    std::ofstream unopened(folder_ / "no" / "such" / "folder.c");
    EmittableTable* tables[] = {&texts};
    EXPECT_EQ(RaisedIdentifier([&] { EmitTargetFile(unopened, tables, 1); }),
              "Halvex:SerializationEmitterError");

    EmittableTable unfilled("InHxConn", "myInHxConn");
    // The record has two slots and neither is set.
    unfilled.Add(std::make_unique<EmittableRecord>("InHxConn", 2));
    EXPECT_EQ(RaisedIdentifier([&] { Emitted({&unfilled}); }), "Halvex:SerializationEmitterError");
}

TEST(CStringLiteral, EscapesWhatCouldEndTheLiteralAndKeepsPrintableText)
{
    struct Case {
        std::string text;
        const char* literal;
    };
    const Case cases[] = {
        {"Server 1", "\"Server 1\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\b", "\"a\\\\b\""},
        {"line\nnext", "\"line\\nnext\""},
        {"?\?/ and ?\?=", "\"\\?\\?/ and \\?\\?=\""},
        {"\r\t", "\"\\015\\011\""},
        {std::string("a\0" "1", 3), "\"a\\0001\""},  // a digit after the escape stays a digit
        {"\xe2\x82\xac", "\"\\342\\202\\254\""},
        {"", "\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CStringLiteral(c.text), c.literal) << c.literal;
}

// A C program that includes a table of hostile texts prints each back: every byte but NUL
// arrives as it was, and a NUL ends the text there.
TEST_F(TableFile, EveryByteOfATextReachesTheCProgramAsItWas)
{
    std::string allBytes;
    // The counter is an int because an unsigned char would wrap at 256 and never end the loop.
    // Zero is left out, since a NUL ends the text.
    for (int c = 1; c < 256; ++c)
        allBytes += static_cast<char>(c);
    // The second text tries to close the literal by way of a trigraph, and the third mixes comment
    // marks with a final backslash that could swallow the closing quote. The last one is 6 + 1 + 5
    // = 12 bytes long.
    const std::vector<std::string> hostile = {allBytes, "?\?/\"); int evil; (\"", "*/ /* \\",
                                              std::string("before\0after", 12)};
    EmittableTable table("BParams", "myBParams");
    for (const std::string& text : hostile)
        table.Add(Text("Text", text));
    std::vector<EmittableTable*> tables{&table};
    WriteFile(folder_ / "texts.c", Emitted(tables));
    // The table is static in its file, so the program includes that file instead of linking to it.
    // Each text is printed behind its length, which marks where one ends and the next begins.
    WriteFile(folder_ / "print.c",
              "#include <stdio.h>\n#include <string.h>\n#include \"texts.c\"\n"
              "int main(void) {\n"
              "    size_t i;\n"
              "    for (i = 0; i < numOfElem_myBParams; ++i)\n"
              "        printf(\"%u:%s\", (unsigned)strlen(myBParams[i].VALUE), myBParams[i].VALUE);\n"
              "    return 0;\n"
              "}\n");
    const CommandResult built = RunCommand(std::string(HX_C_COMPILER) + kStrictC + "-I" +
                                           Quoted(HX_CODEGEN_DIR) + " " + Quoted(folder_ / "print.c") +
                                           " -o " + Quoted(folder_ / "print"));
    ASSERT_EQ(built.status, 0) << built.out;
    std::string expected;
    for (const std::string& text : hostile) {
        // Without a NUL, find answers npos and substr keeps the whole text. "before\0after" is cut
        // to "before" and printed as "6:before".
        const std::string seen = text.substr(0, text.find('\0'));
        expected += std::to_string(seen.size()) + ":" + seen;
    }
    EXPECT_EQ(RunCommand(Quoted(folder_ / "print")).out, expected);
}

}  // namespace
