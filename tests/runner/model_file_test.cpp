/*
 * Checks how ParseModelFile turns JSON text into a ModelDescription and how it refuses unusable
 * text. The first tests read good files and compare names, times, parameters, lines and logs,
 * including the defaults. The others feed bad text and expect a ModelFileError whose place points
 * at the offending part and whose message explains it. The second argument is the name a model
 * gets when its text gives none. Ports are written from 1 in the text and held from 0 in the
 * description, while places count list entries from 0.
 */
#include "ModelFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hxrun::ModelDescription;
using hxrun::ModelFileError;
using hxrun::ParseModelFile;

TEST(ModelFile, ReadsEveryPartWithItsPlace)
{
    // The Queue parameters cover a whole number, a fraction, both booleans and text, since all of
    // them end up as text in the description.
    const ModelDescription m = ParseModelFile(R"({
        "name": "md1", "start": 1, "stop": 100, "library": "lib.so",
        "blocks": [
            {"name": "Gen", "type": "TimeBasedEntityGen", "params": {"Period": "1", "Seed": 7}},
            {"name": "Queue", "type": "FIFOQueue",
             "params": {"Capacity": 25, "Rate": 0.1, "Stats": true, "Off": false, "Title": "a b"}},
            {"name": "Call", "type": "FcnCallGenerator"},
            {"name": "Sub", "type": "FcnCallSubsystem"},
            {"name": "Log", "type": "SignalLogger"}
        ],
        "entityLines": [{"from": "Gen:1", "to": "Queue:1"}],
        "signalLines": [{"from": "Queue:2", "to": ["Log:1", "Sub:1"]},
                        {"from": "Call:1", "to": "Sub:2"}],
        "log": ["Queue:2", {"signal": "Gen:3", "name": "made"}]
    })", "file");
    EXPECT_EQ(m.name, "md1");
    EXPECT_EQ(m.startTime, 1.0);
    EXPECT_EQ(m.stopTime, 100.0);
    EXPECT_EQ(m.library, "lib.so");
    ASSERT_EQ(m.blocks.size(), 5u);
    EXPECT_EQ(m.blocks[1].type, "FIFOQueue");
    EXPECT_EQ(m.blocks[1].place, "blocks[1]");
    // Booleans become "on" and "off", the words a checkbox takes, and 0.1 must come back as "0.1"
    // without extra digits.
    ASSERT_EQ(m.blocks[1].params.size(), 5u);
    // Object keys come back sorted, as JSON objects have no order of their own.
    const std::pair<const char*, const char*> texts[] = {
        {"Capacity", "25"}, {"Off", "off"}, {"Rate", "0.1"}, {"Stats", "on"}, {"Title", "a b"}};
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(m.blocks[1].params[k].name, texts[k].first);
        EXPECT_EQ(m.blocks[1].params[k].text, texts[k].second);
    }
    EXPECT_EQ(m.blocks[1].params[0].place, "blocks[1].params.Capacity");
    ASSERT_EQ(m.entityLines.size(), 1u);
    EXPECT_EQ(m.entityLines[0].from.block, "Gen");
    // "Gen:1" in the text is port 0 here; likewise "Queue:2" below becomes 1 and "Gen:3" becomes
    // 2.
    EXPECT_EQ(m.entityLines[0].from.port, 0);
    ASSERT_EQ(m.signalLines.size(), 2u);
    // A signal line may name one target or a list. Both end up in the same vector, so the second
    // line's single "Sub:2" is read as to[0].
    ASSERT_EQ(m.signalLines[0].to.size(), 2u);
    EXPECT_EQ(m.signalLines[0].from.port, 1);
    EXPECT_EQ(m.signalLines[0].to[1].block, "Sub");
    EXPECT_EQ(m.signalLines[0].to[1].place, "signalLines[0].to[1]");
    EXPECT_EQ(m.signalLines[1].to[0].port, 1);
    ASSERT_EQ(m.logs.size(), 2u);
    // A log entry given as plain text is labelled with that text as written; the object form
    // supplies its own label.
    EXPECT_EQ(m.logs[0].label, "Queue:2");
    EXPECT_EQ(m.logs[1].label, "made");
    EXPECT_EQ(m.logs[1].signal.port, 2);
}

TEST(ModelFile, DefaultsTimesAndName)
{
    // The smallest useful file: one block and nothing else, so the remaining values are defaults.
    // The name comes from the second argument, and the library stays unset.
    const ModelDescription m = ParseModelFile(R"({"blocks": [{"name": "C", "type": "Constant"}]})", "file");
    EXPECT_EQ(m.name, "file");
    EXPECT_EQ(m.startTime, 0.0);
    EXPECT_EQ(m.stopTime, 10.0);
    EXPECT_FALSE(m.library);
}

TEST(ModelFile, BlockNamesMayHoldColons)
{
    const ModelDescription m = ParseModelFile(
        R"({"blocks": [{"name": "a:b", "type": "Constant"}, {"name": "L", "type": "SignalLogger"}],
            "signalLines": [{"from": "a:b:1", "to": "L:1"}]})",
        "file");
    // The last colon separates the port, so "a:b:1" is port 1 of block "a:b".
    EXPECT_EQ(m.signalLines[0].from.block, "a:b");
}

// One unusable text with the error expected for it. The place is compared whole, while messagePart
// need only occur somewhere in the message. An empty place goes with errors of the text as a
// whole, such as broken JSON or a repeated key.
struct BadFile {
    const char* text;
    const char* place;
    const char* messagePart;
};

// Every way a file can be unusable before any block type is looked at; each names its place.
TEST(ModelFile, BadFilesNameThePlace)
{
    const std::string blocks = R"("blocks": [{"name": "A", "type": "Constant"}, {"name": "B", "type": "SignalLogger"}])";
    // Leaves the object open on purpose: each line case below adds one more key and the closing
    // brace. Block A is blocks[0] and B, the SignalLogger, is blocks[1].
    const std::string withBlocks = "{" + blocks + ", ";
    // Positions in messages count from 1. In the 1e999 case the second line starts with a space,
    // "stop" fills columns 2 to 7, the colon is 8 and another space 9, so the number starts at
    // column 10.
    const BadFile cases[] = {
        {"", "", "not JSON (line 1, column 1)"},
        {"{\"blocks\": [\n  {\"name\": \"A\",, }]}", "", "not JSON (line 2"},
        {"{\"blocks\": [] } trailing", "", "not JSON"},
        {"{\"blocks\": [{\"name\": \"A\", \"type\": \"C\", \"params\": {\"X\": 1, \"X\": 2}}]}", "",
         "the key \"X\" appears twice"},
        {"{\"blocks\": [], \"blocks\": []}", "", "the key \"blocks\" appears twice"},
        {"[1, 2]", "", "expected an object, found a list"},
        {"{\"blockz\": []}", "blockz", "unknown key"},
        {"{}", "blocks", "is missing"},
        {"{\"blocks\": {}}", "blocks", "expected a list"},
        {"{\"blocks\": []}", "blocks", "no blocks"},
        {"{\"blocks\": [7]}", "blocks[0]", "expected an object, found a number"},
        {"{\"blocks\": [{\"type\": \"Constant\"}]}", "blocks[0].name", "is missing"},
        {"{\"blocks\": [{\"name\": 3, \"type\": \"Constant\"}]}", "blocks[0].name", "expected text"},
        {"{\"blocks\": [{\"name\": \"\", \"type\": \"Constant\"}]}", "blocks[0].name", "is empty"},
        {"{\"blocks\": [{\"name\": \"a/b\", \"type\": \"Constant\"}]}", "blocks[0].name", "'/'"},
        {"{\"blocks\": [{\"name\": \"A\"}]}", "blocks[0].type", "is missing"},
        {"{\"blocks\": [{\"name\": \"A\", \"type\": \"C\", \"colour\": 1}]}", "blocks[0].colour", "unknown key"},
        {"{\"blocks\": [{\"name\": \"A\", \"type\": \"C\"}, {\"name\": \"A\", \"type\": \"C\"}]}",
         "blocks[1].name", "blocks[0] already"},
        {"{\"blocks\": [{\"name\": \"A\", \"type\": \"C\", \"params\": [1]}]}", "blocks[0].params",
         "expected an object"},
        {"{\"blocks\": [{\"name\": \"A\", \"type\": \"C\", \"params\": {\"Capacity\": [1, 2]}}]}",
         "blocks[0].params.Capacity", "expected text, a number, or true or false, found a list"},
        {"{\"blocks\": [{\"name\": \"A\", \"type\": \"C\", \"params\": {\"Capacity\": null}}]}",
         "blocks[0].params.Capacity", "found null"},
        {"{\"blocks\": [{\"name\": \"A\", \"type\": \"C\"}], \"stop\": \"10\"}", "stop", "expected a number"},
        {"{\"blocks\": [{\"name\": \"A\", \"type\": \"C\"}], \"start\": 5, \"stop\": 1}", "stop", "before"},
        {"{\"blocks\": [{\"name\": \"A\", \"type\": \"C\"}],\n \"stop\": 1e999}", "",
         "not usable JSON (line 2, column 10): number overflow parsing '1e999'"},
        {"{\"blocks\": [{\"name\": \"A\", \"type\": \"C\"}], \"library\": 1}", "library", "expected text"},
        {"{\"blocks\": [{\"name\": \"A\", \"type\": \"C\"}], \"signalLines\": {}}", "signalLines", "expected a list"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseModelFile(c.text, "file");
            // Reached only when parsing succeeds. The failure is not fatal, so the remaining cases
            // still run; an exception of another type is not caught here and ends the test as
            // failed.
            ADD_FAILURE() << "no error";
        } catch (const ModelFileError& e) {
            EXPECT_EQ(e.place(), c.place) << e.what();
            EXPECT_NE(e.message().find(c.messagePart), std::string::npos) << e.what();
        }
    }
    // Cases for lines and logs, written without the shared blocks. The place of a target has an
    // index only if "to" is a list: "signalLines[0].to" for a single text, "signalLines[0].to[1]"
    // for the second of two. An entity line takes a single target, so a list is refused there. Log
    // labels must differ from one another, also when one is a default such as "A:1", and from the
    // name of a SignalLogger block.
    const struct {
        std::string rest;
        const char* place;
        const char* messagePart;
    } lineCases[] = {
        {R"("signalLines": [{"from": "A:1", "to": "Nowhere:1"}]})", "signalLines[0].to", "goes nowhere"},
        {R"("signalLines": [{"from": "X:1", "to": "B:1"}]})", "signalLines[0].from", "goes nowhere"},
        {R"("signalLines": [{"from": "A:1", "to": []}]})", "signalLines[0].to", "goes nowhere"},
        {R"("signalLines": [{"from": "A:1", "to": ["B:1", "C:1"]}]})", "signalLines[0].to[1]", "goes nowhere"},
        {R"("signalLines": [{"from": "A:1"}]})", "signalLines[0].to", "is missing"},
        {R"("signalLines": [{"from": "A:0", "to": "B:1"}]})", "signalLines[0].from", "bad port \"0\""},
        {R"("signalLines": [{"from": "A:-1", "to": "B:1"}]})", "signalLines[0].from", "bad port"},
        {R"("signalLines": [{"from": "A:1x", "to": "B:1"}]})", "signalLines[0].from", "bad port"},
        {R"("signalLines": [{"from": "A:", "to": "B:1"}]})", "signalLines[0].from", "bad port"},
        {R"("signalLines": [{"from": "A:99999999999", "to": "B:1"}]})", "signalLines[0].from", "bad port"},
        {R"("signalLines": [{"from": "A", "to": "B:1"}]})", "signalLines[0].from", "\"block:port\""},
        {R"("signalLines": [{"from": 1, "to": "B:1"}]})", "signalLines[0].from", "expected text"},
        {R"("signalLines": [{"from": "A:1", "to": "B:1", "width": 2}]})", "signalLines[0].width", "unknown key"},
        {R"("entityLines": [{"from": "A:1", "to": ["B:1"]}]})", "entityLines[0].to", "expected \"block:port\""},
        {R"("log": ["Nowhere:1"]})", "log[0]", "goes nowhere"},
        {R"("log": [{"name": "x"}]})", "log[0].signal", "is missing"},
        {R"("log": [3]})", "log[0]", "found a number"},
        {R"("log": ["A:1", {"signal": "B:1", "name": "A:1"}]})", "log[1]", "log[0] already"},
        {R"("log": [{"signal": "A:1", "name": "B"}]})", "log[0]", "\"B\" is the name of the SignalLogger block blocks[1] already"},
    };
    for (const auto& c : lineCases) {
        // For the first case this gives {"blocks": [...], "signalLines": [...]}, so the blocks are
        // sound and the added key alone is at fault.
        const std::string text = withBlocks + c.rest;
        SCOPED_TRACE(text);
        try {
            ParseModelFile(text, "file");
            ADD_FAILURE() << "no error";
        } catch (const ModelFileError& e) {
            EXPECT_EQ(e.place(), c.place) << e.what();
            EXPECT_NE(e.message().find(c.messagePart), std::string::npos) << e.what();
        }
    }
}

TEST(ModelFile, DeeplyNestedJsonIsRefusedWithoutACrash)
{
    // The brackets balance, so the text is well-formed JSON and depth is the point: 100000 levels
    // could exhaust the stack of a parser that recurses per level. The expected outcome is an
    // ordinary ModelFileError.
    const std::string text = "{\"blocks\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_THROW(ParseModelFile(text, "file"), ModelFileError);
}

}  // namespace
