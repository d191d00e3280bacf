/*
 * Calls the runner in-process through hxrun::RunRunner and checks what a user would see: the exit
 * status, the text on the two streams, and the CSV or generated files on disk. A test either fills
 * a RunnerOptions itself or hands JSON text to runText, which stores it as model.json in the
 * test's own folder. Both ways end in run, which collects status and streams in a RunResult.
 * Messages are mostly matched by a prefix or a part, so a change of wording in the runner breaks
 * the tests that quote it. The folder lives from SetUp to TearDown, so files must be read inside
 * the test.
 */
#include "RunnerApp.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using hxrun::RunnerOptions;

// The two streams are kept apart because tests also check that a text is on one and absent from
// the other.
struct RunResult {
    int status;
    std::string out;
    std::string err;
};

// A folder of its own for each test's model and CSV files.
class RunnerTest : public ::testing::Test {
protected:
    // The fixture's folder must exist before write is called, since opening a file for writing
    // does not create missing folders.
    void SetUp() override
    {
        // The process id keeps test programs running at the same time apart, and the test's name
        // keeps tests within one process apart. Process 4711 running
        // WideSignalsGetAColumnPerElement gets
        // hx_runner_test_4711_WideSignalsGetAColumnPerElement.
        folder_ = fs::temp_directory_path() /
                  ("hx_runner_test_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    // GoogleTest calls this also when a failed ASSERT has left the test body early, so a failing
    // test leaves no folder behind. To look at the files of a failure, this call has to be
    // disabled for a while.
    void TearDown() override { fs::remove_all(folder_); }

    // Puts the text into the test's folder, replacing a file of the same name, and returns the
    // full path for use as an option. The text goes out byte for byte, which the checks on line
    // and column numbers in JSON errors depend on.
    std::string write(const std::string& fileName, const std::string& text)
    {
        const fs::path path = folder_ / fileName;
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the runner opens it.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // Static because it needs nothing from the folder: tests that take the default model or list
    // the block types use it as well. It checks nothing itself, so callers compare the status with
    // the one they expect, failures included.
    static RunResult run(RunnerOptions options)
    {
        std::ostringstream out, err;
        const int status = hxrun::RunRunner(options, out, err);
        return {status, out.str(), err.str()};
    }

    // Runs a model given as text, with a CSV file if a path is given. The file is called
    // model.json in each call, so a loop over cases replaces the model of the round before, and
    // expected messages can begin with "model.json: ".
    RunResult runText(const std::string& text, std::optional<std::string> csv = std::nullopt)
    {
        RunnerOptions options;
        options.modelPath = write("model.json", text);
        options.csvPath = std::move(csv);
        return run(options);
    }

    fs::path folder_;
};

// Returns the content of a file as one string, line ends untouched. A file that cannot be opened
// gives an empty string rather than an exception, so a missing CSV shows up as a failed comparison
// in the calling test.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The last value of each signal in a CSV of width-one signals.
std::map<std::string, double> LastValues(const std::string& csv)
{
    // Later rows of a signal overwrite earlier ones, so the map ends up with the last row of each;
    // its size is the number of different signals in the file.
    std::map<std::string, double> last;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);   // header
    while (std::getline(lines, line)) {
        // Splits at the first two commas: "served,12.5,10" gives the name "served" and the value
        // 10, and the time between them is skipped. A quoted name containing a comma would be cut
        // in the wrong place, so this works just for signals with plain names.
        const std::size_t first = line.find(','), second = line.find(',', first + 1);
        last[line.substr(0, first)] = std::stod(line.substr(second + 1));
    }
    return last;
}

// The embedded M/D/1 model through the block library: every entity made is accounted for.
TEST_F(RunnerTest, DefaultModelRunsWithoutArguments)
{
    // The model path is left unset, which selects the embedded model. A CSV path alone does not
    // change that.
    RunnerOptions options;
    options.csvPath = (folder_ / "default.csv").string();
    const RunResult r = run(options);
    ASSERT_EQ(r.status, hxrun::kExitOk) << r.out << r.err;
    // rfind with start 0 can match at position 0 and nowhere else, so this asks whether the output
    // begins with the text. The same idiom is used in the tests below.
    EXPECT_EQ(r.out.rfind("Model default: 9 blocks, from t = 0 to 400000\nM/D/1 queue: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\nSimulated to t = 400000 in "), std::string::npos) << r.out;
    EXPECT_TRUE(r.err.empty()) << r.err;
    const std::map<std::string, double> last = LastValues(ReadAll(*options.csvPath));
    // Checked with ASSERT before the lookups, because at() throws for a name that is missing.
    ASSERT_EQ(last.size(), 5u);
    // About 0.8 arrivals per unit of time; at most a handful still in the queue and server; the
    // averages near the theory's 2 and 1.6 (the seed is fixed, the bounds are wide).
    EXPECT_NEAR(last.at("generated"), 320000, 2000);
    // The difference is what is still in the queue and the server at the end. It grows if entities
    // get lost on the way, which the wide bound on the generated count alone would not show.
    EXPECT_LE(last.at("generated") - last.at("served"), 40);
    EXPECT_EQ(last.at("served"), last.at("arrived"));
    // With arrivals at a rate of 0.8 and a fixed service time of 1, the mean wait is 0.8 / (2 * (1
    // - 0.8)) = 2. The mean queue length is then the rate times the wait, 0.8 * 2 = 1.6.
    EXPECT_NEAR(last.at("average wait in queue"), 2.0, 0.2);
    EXPECT_NEAR(last.at("average queue length"), 1.6, 0.2);
}

// An entity every second from t = 0 into a queue of one before a server busy for 3: the first
// is served until 3, the second waits, the third at t = 2 finds the queue full, and the
// generator's response to blocking is an error.
TEST_F(RunnerTest, SimulationErrorGivesIdentifierBlockPlaceAndTime)
{
    // No CSV and no log here: the test is about how an error during the run is split between the
    // two streams.
    const RunResult r = runText(R"({
        "name": "blocked", "stop": 20,
        "blocks": [
            {"name": "Gen", "type": "TimeBasedEntityGen", "params": {"Period": 1, "ResponseWhenBlocked": "Error"}},
            {"name": "Queue", "type": "FIFOQueue", "params": {"Capacity": 1}},
            {"name": "Server", "type": "NServer", "params": {"NumberOfServers": 1, "ServiceTime": 3}},
            {"name": "Sink", "type": "EntitySink"}
        ],
        "entityLines": [{"from": "Gen:1", "to": "Queue:1"}, {"from": "Queue:1", "to": "Server:1"},
                        {"from": "Server:1", "to": "Sink:1"}]
    })");
    EXPECT_EQ(r.status, hxrun::kExitRunFailed);
    EXPECT_NE(r.out.find("Stopped by an error in the simulation phase"), std::string::npos) << r.out;
    // The search is case-sensitive: the summary's "Stopped by an error" is allowed on the output,
    // while the "Error ..." lines belong on the error stream alone.
    EXPECT_EQ(r.out.find("Error"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.rfind("Error Halvex:", 0), 0u) << r.err;
    // Blame falls on the generator, not on the full queue, because it is the generator's setting
    // that turns blocking into an error. blocks[0] is its position in the file, and time 2 is when
    // the third entity finds no room.
    EXPECT_NE(r.err.find("  block: blocked/Gen (blocks[0] in the model file)\n  time: 2\n"), std::string::npos)
        << r.err;
}

// A step from 0 to 1 at t = 2, sampled every second, through a gain of 2.5.
TEST_F(RunnerTest, HostBlocksEndToEndWithCsv)
{
    // Covers the path from file to CSV with signal blocks alone. The gain is given as the text
    // "5/2", so it also shows that parameter texts are evaluated as expressions rather than read
    // as plain numbers.
    const std::string csv = (folder_ / "out.csv").string();
    const RunResult r = runText(R"({
        "name": "steps", "stop": 4,
        "blocks": [
            {"name": "Step", "type": "Step", "params": {"Time": 2, "After": 1, "SampleTime": 1}},
            {"name": "Gain", "type": "Gain", "params": {"Gain": "5/2"}},
            {"name": "Logger", "type": "SignalLogger"}
        ],
        "signalLines": [{"from": "Step:1", "to": ["Gain:1"]}, {"from": "Gain:1", "to": "Logger:1"}],
        "log": [{"signal": "Step:1", "name": "step, raw"}]
    })", csv);
    ASSERT_EQ(r.status, hxrun::kExitOk) << r.out << r.err;
    EXPECT_NE(r.out.find("Model steps: 3 blocks, from t = 0 to 4"), std::string::npos) << r.out;
    // The sample times 0, 1, 2, 3 and 4 make five rows, as start and stop are both included. The
    // blanks after "Logger" come from padding names to the longest one, "step, raw": three to
    // reach its 9 characters and two as a gap.
    EXPECT_NE(r.out.find("Logger     2.5   at t = 4, 5 rows"), std::string::npos) << r.out;
    // Rows as they are logged: step by step, the loggers in the host's sorted order.
    EXPECT_EQ(ReadAll(csv),
              "signal,time,value\n"
              "Logger,0,0\n\"step, raw\",0,0\nLogger,1,0\n\"step, raw\",1,0\nLogger,2,2.5\n\"step, raw\",2,1\n"
              "Logger,3,2.5\n\"step, raw\",3,1\nLogger,4,2.5\n\"step, raw\",4,1\n");
}

// The header has as many value columns as the widest signal, here three. A narrower signal keeps
// its own width.
TEST_F(RunnerTest, WideSignalsGetAColumnPerElement)
{
    const std::string csv = (folder_ / "wide.csv").string();
    const RunResult r = runText(R"({
        "stop": 1,
        "blocks": [{"name": "C", "type": "Constant", "params": {"Value": "[1 -2.5 Inf]"}},
                   {"name": "K", "type": "Constant", "params": {"Value": 7}}],
        "log": ["C:1", "K:1"]
    })", csv);
    ASSERT_EQ(r.status, hxrun::kExitOk) << r.out << r.err;
    // The number of rows is left out of the expected text, so the test does not depend on how many
    // steps the runner takes between 0 and 1.
    EXPECT_NE(r.out.find("  C:1  [1 -2.5 Inf]   at t = 1, "), std::string::npos) << r.out;
    const std::string text = ReadAll(csv);
    EXPECT_EQ(text.rfind("signal,time,value1,value2,value3\nC:1,0,1,-2.5,Inf\n", 0), 0u) << text;
    // A row of the scalar K ends after its one value: there are no trailing commas to fill the
    // columns of C.
    EXPECT_NE(text.find("\nK:1,0,7\n"), std::string::npos) << text;
}

// Texts that do not evaluate, or evaluate to something other than real numbers.
TEST_F(RunnerTest, ParameterOfTheWrongKindNamesItsPlace)
{
    // The first text lacks its closing bracket and cannot be parsed. The others are complete, so
    // it is the kind of their value that has to be refused.
    for (const char* gain : {"[1 2", "'abc'", "{1}", "1+2i"}) {
        SCOPED_TRACE(gain);
        const RunResult r = runText(R"({
            "blocks": [{"name": "S", "type": "Step"}, {"name": "G", "type": "Gain", "params": {"Gain": ")" +
                                    std::string(gain) + R"("}}],
            "signalLines": [{"from": "S:1", "to": "G:1"}]
        })");
        // The file itself is usable, since Gain is given as text. The text is evaluated when the
        // model is compiled, so the status is that of a failed run and not of a bad model.
        EXPECT_EQ(r.status, hxrun::kExitRunFailed);
        EXPECT_NE(r.out.find("error in the compile phase"), std::string::npos) << r.out;
        EXPECT_NE(r.err.find("Error Korrin:"), std::string::npos) << r.err;
        // The place leads down to the parameter, not just to the block. The file gives no name, so
        // the block's path starts with "model".
        EXPECT_NE(r.err.find("block: model/G (blocks[1].params.Gain in the model file)"), std::string::npos)
            << r.err;
    }
}

// Refused before the run: nothing is simulated.
TEST_F(RunnerTest, CsvThatCannotBeWrittenIsRefusedBeforeTheRun)
{
    // The CSV path is the test's folder itself, and a directory cannot be opened as a file for
    // writing.
    const RunResult r = runText(R"({"blocks": [{"name": "C", "type": "Constant"}], "log": ["C:1"]})",
                                folder_.string());
    EXPECT_EQ(r.status, hxrun::kExitBadModel);
    EXPECT_NE(r.err.find("cannot write the CSV file"), std::string::npos) << r.err;
    // Not even the header line may appear, which shows that the CSV file is opened before anything
    // is printed about the model.
    EXPECT_TRUE(r.out.empty()) << r.out;
}

// One unusable model and the part of the message it must cause. The text is a std::string because
// many cases are put together from a shared fragment.
struct BadModel {
    const char* name;
    std::string text;
    const char* errPart;   // the file's place and what is wrong
};

// Every kind of unusable model file: a message naming the place, exit status 2, no run.
TEST_F(RunnerTest, BadModelFilesNameThePlaceAndExitNonZero)
{
    // A fragment without the outer braces, so that a case can add its own lines, log or stop time.
    // S has one output and G one input and one output, which makes ports such as S:2, G:5 and G:4
    // out of range.
    const std::string twoBlocks = R"("blocks": [{"name": "S", "type": "Step"}, {"name": "G", "type": "Gain"}])";
    // The first text is 12 characters long and breaks off there, hence column 13. A target given
    // as plain text is placed at signalLines[0], while one in a list gets its index too, as in
    // signalLines[0].to[1] for "G:5". When an input is fed twice, the second line is the one
    // reported. Ports count from 1, so "S:0" is already refused as a port text, before any block
    // is asked for it.
    const BadModel cases[] = {
        {"not JSON", "{\"blocks\": [", "model.json: not JSON (line 1, column 13)"},
        {"unknown block type", R"({"blocks": [{"name": "S", "type": "Step"}, {"name": "Q", "type": "NoSuchBlock"}]})",
         "model.json: blocks[1].type: unknown block type \"NoSuchBlock\" (known: "},
        {"unknown parameter", R"({"blocks": [{"name": "S", "type": "Step", "params": {"Capacity": 3}}]})",
         "model.json: blocks[0].params.Capacity: "},
        {"port out of range", "{" + twoBlocks + R"(, "signalLines": [{"from": "S:2", "to": "G:1"}]})",
         "model.json: signalLines[0]: from \"S:2\" to \"G:1\": There is no output port 2 of 'model/S'."},
        {"fan-out port out of range", "{" + twoBlocks + R"(, "signalLines": [{"from": "S:1", "to": ["G:1", "G:5"]}]})",
         "model.json: signalLines[0].to[1]: from \"S:1\" to \"G:5\": "},
        {"port zero", "{" + twoBlocks + R"(, "signalLines": [{"from": "S:0", "to": "G:1"}]})",
         "model.json: signalLines[0].from: bad port \"0\""},
        {"input fed twice", "{" + twoBlocks + R"(, "signalLines": [{"from": "S:1", "to": "G:1"}, {"from": "S:1", "to": "G:1"}]})",
         "model.json: signalLines[1]: "},
        {"line to nowhere", "{" + twoBlocks + R"(, "signalLines": [{"from": "S:1", "to": "Nowhere:1"}]})",
         "model.json: signalLines[0].to: the line goes nowhere"},
        {"logged port out of range", "{" + twoBlocks + R"(, "log": ["G:4"]})", "model.json: log[0]: \"G:4\": "},
        {"parameter of the wrong kind", R"({"blocks": [{"name": "G", "type": "Gain", "params": {"Gain": {"a": 1}}}]})",
         "model.json: blocks[0].params.Gain: expected text, a number, or true or false, found an object"},
        {"time of the wrong kind", "{" + twoBlocks + R"(, "stop": [10]})", "model.json: stop: expected a number"},
        {"library that does not load",
         R"({"library": "no-such-library.so", "blocks": [{"name": "Q", "type": "NoSuchBlock"}]})",
         "model.json: library: "},
    };
    for (const BadModel& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases are independent: each run reads a newly written model.json, and SCOPED_TRACE adds
        // the case's name to a failure.
        const RunResult r = runText(c.text);
        EXPECT_EQ(r.status, hxrun::kExitBadModel);
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

// One path does not exist, the other exists but is a directory. The second matters because some
// systems let a directory be opened for reading and fail only when it is read.
TEST_F(RunnerTest, UnreadableModelFileExitsNonZero)
{
    for (const std::string& path : {(folder_ / "missing.json").string(), folder_.string()}) {
        RunnerOptions options;
        options.modelPath = path;
        const RunResult r = run(options);
        EXPECT_EQ(r.status, hxrun::kExitBadModel);
        // The message starts with the path as given in the options, not just with the file name.
        EXPECT_EQ(r.err.rfind(path + ": ", 0), 0u) << r.err;
    }
}

// The example of the format document, copied as it stands, logs a discrete-event output without
// a gateway: the runner places it.
TEST_F(RunnerTest, TheFormatDocumentsExampleRuns)
{
    // The path of the document is a macro that has to be defined when the test is built. Reading
    // the document itself means that an edit to its example is tested without a copy here to keep
    // up to date.
    const std::string doc = ReadAll(HX_MODEL_FORMAT_DOC);
    // Finds the first JSON block in the document; later ones are not run. The opening fence with
    // its line end is 8 characters, so the example starts at start + 8, and the search for the
    // closing fence must begin there too, or it would find the opening one again.
    const std::size_t start = doc.find("```json\n");
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = doc.find("```", start + 8);
    const RunResult r = runText(doc.substr(start + 8, end - start - 8));
    ASSERT_EQ(r.status, hxrun::kExitOk) << r.out << r.err;
    EXPECT_NE(r.out.find("  busy     1   at t = 100, "), std::string::npos) << r.out;
    // An example that users will copy should run without complaints, so a warning counts as a
    // failure here even though the status would still be a success.
    EXPECT_EQ(r.out.find("Warning"), std::string::npos) << r.out;
}

// The block types as registered: every one listed, and a type's dialog and ports described
// from its prototype.
TEST_F(RunnerTest, ListAndDescribeReadThePrototypes)
{
    // Neither a model nor a CSV is given: listing and describing work from the registered types
    // alone.
    RunnerOptions list;
    list.listTypes = true;
    const RunResult listed = run(list);
    ASSERT_EQ(listed.status, hxrun::kExitOk) << listed.err;
    // A line of the list: the type, blanks, its display name.
    const auto lists = [&listed](const std::string& type, const std::string& display) {
        // The added line end lets the first line of the output be found by the same pattern as the
        // others.
        const std::string text = "\n" + listed.out;
        // The line end before and the blank after make sure that a complete type name at the start
        // of a line is meant. "FIFOQueue" is not found inside a longer name. The search goes on
        // after a hit that does not fit, as the pattern may turn up elsewhere in the text.
        for (std::size_t at = text.find("\n" + type + " "); at != std::string::npos;
             at = text.find("\n" + type + " ", at + 1)) {
            // at is the position of the line end, so at + 1 + type.size() is the first character
            // after the type. The blanks are skipped because their number depends on the column
            // width.
            const std::size_t name = text.find_first_not_of(' ', at + 1 + type.size());
            // The line end is compared along with the display name, so a longer display name that
            // merely begins the same way does not pass.
            if (name != std::string::npos && text.compare(name, display.size() + 1, display + "\n") == 0)
                return true;
        }
        return false;
    };
    for (const auto& [type, display] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Constant", "Constant"},
             {"FIFOQueue", "FIFO Queue"},
             {"TimeBasedEntityGen", "Time-Based Entity Generator"},
             {"KR2HXFcnCallGateway", "Korrin Function-Call to Halvex Function-Call"}})
        EXPECT_TRUE(lists(type, display)) << type << "\n" << listed.out;

    // Lines that must occur in the description of a type, in any order and among others. They
    // cover a popup with its options, a checkbox, an edit field, a type without parameters, and
    // ports that are always there or depend on a parameter. Signal and entity ports are numbered
    // separately, so the generator has an output 1 of both kinds.
    const struct {
        const char* type;
        std::vector<std::string> lines;
    } described[] = {
        {"TimeBasedEntityGen",
         {"TimeBasedEntityGen (Time-Based Entity Generator)\n",
          "  Distribution  \"Distribution: \"  popup, default \"Constant\", options \"Constant\", \"Uniform\", "
          "\"Exponential\", not tunable\n",
          "  GenerateEntityAtSimulationStart  \"Generate entity at simulation start\"  checkbox, default \"on\", not "
          "tunable\n",
          "  signal input 1  \"t\"  when GenerateEntitiesUpon is \"Intergeneration time from port t\"\n",
          "  signal output 1  \"#d\"  when StatNumberDeparted is \"On\" or \"Upon stop or pause\"\n",
          "  entity output 1  \"OUT\"  always\n"}},
        {"InfiniteServer", {"  ServiceTime  \"Service time: \"  edit, default \"1\", tunable\n", "  entity input 1  \"IN\"  always\n"}},
        {"FcnCallSubsystem", {"  (none)\n", "  function-call input 2  always\n", "  signal output 2  always\n"}},
    };
    for (const auto& d : described) {
        SCOPED_TRACE(d.type);
        RunnerOptions describe;
        describe.describeType = d.type;
        const RunResult r = run(describe);
        ASSERT_EQ(r.status, hxrun::kExitOk) << r.err;
        for (const std::string& line : d.lines)
            EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
    // A type name with its last letter missing must be refused with the known names, and with the
    // same status as a bad model file.
    RunnerOptions unknown;
    unknown.describeType = "FIFOQueu";
    const RunResult r = run(unknown);
    EXPECT_EQ(r.status, hxrun::kExitBadModel);
    EXPECT_NE(r.err.find("unknown block type \"FIFOQueu\" (known: Constant, "), std::string::npos) << r.err;
}

// Every message names ports as the file numbers them and the place in the file; a misspelt
// parameter or option is shown the names that would do.
TEST_F(RunnerTest, ErrorsNameWhatWouldDo)
{
    // The closing brace is left off on purpose: a case either adds "}" or continues with
    // parameters. The sink below is complete as it stands.
    const std::string gen = R"({"name": "Gen", "type": "TimeBasedEntityGen")";
    const std::string sink = R"({"name": "Sink", "type": "EntitySink"})";
    const struct {
        const char* name;
        std::string text;
        const char* errPart;
    } cases[] = {
        {"entity port out of range", "{\"blocks\": [" + gen + "}, " + sink +
                                         R"(], "entityLines": [{"from": "Gen:7", "to": "Sink:1"}]})",
         "model.json: entityLines[0]: from \"Gen:7\" to \"Sink:1\": There is no entity output port 7 of 'model/Gen'."},
        {"hidden port", "{\"blocks\": [" + gen + "}, " + sink + R"(, {"name": "G", "type": "HX2KRGateway"}],
             "entityLines": [{"from": "Gen:1", "to": "Sink:1"}], "signalLines": [{"from": "Gen:2", "to": "G:1"}]})",
         "model.json: signalLines[0].from: \"Gen:2\" is a hidden output port"},
        {"hidden port logged", "{\"blocks\": [" + gen + "}, " + sink + R"(], "log": ["Sink:1"]})",
         "model.json: log[0]: \"Sink:1\" is a hidden output port"},
        {"unknown parameter", "{\"blocks\": [" + sink + R"(, {"name": "C", "type": "Constant", "params": {"Valeu": 1}}]})",
         "model.json: blocks[1].params.Valeu: The block 'model/C' has no parameter 'Valeu' (its parameters: Value)."},
        {"popup value", "{\"blocks\": [" + gen + R"(, "params": {"Distribution": "Gauss"}}]})",
         "which is not one of its options \"Constant\", \"Uniform\", \"Exponential\""},
        {"NUL in a parameter name",
         "{\"blocks\": [" + sink + R"(, {"name": "C", "type": "Constant", "params": {"Va\u0000lue": 1}}]})",
         "blocks[1].params.Va\\u0000lue: The block 'model/C' has no parameter 'Va\\u0000lue' (its parameters"},
        {"NUL in a type name", R"({"blocks": [{"name": "C", "type": "Cons\u0000tant"}]})",
         "blocks[0].type: unknown block type \"Cons\\u0000tant\" (known: "},
        {"stop overflows", "{\"blocks\": [" + sink + "],\n  \"stop\": 1e999}",
         "model.json: not usable JSON (line 2, column 11): number overflow parsing '1e999'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = runText(c.text);
        EXPECT_EQ(r.status, hxrun::kExitBadModel);
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
    }
}

// A block whose texts fail their checks shows only its default ports; the lines to the ports
// its texts would show must not hide what is wrong with the texts.
TEST_F(RunnerTest, TextsABlockRefusesAreReportedBeforeItsPorts)
{
    // The mean of -1 is refused for the exponential distribution, so the setting that would show
    // the departure count as signal output 1 has no effect. The signal line and the log entry both
    // need that port. "Gen:1" in the entity line is another port, the entity output with the same
    // number.
    const RunResult r = runText(R"({"blocks": [
        {"name": "Gen", "type": "TimeBasedEntityGen",
         "params": {"Distribution": "Exponential", "Mean": "-1", "StatNumberDeparted": "On"}},
        {"name": "Sink", "type": "EntitySink"}, {"name": "G", "type": "HX2KRGateway"}],
        "entityLines": [{"from": "Gen:1", "to": "Sink:1"}], "signalLines": [{"from": "Gen:1", "to": "G:1"}],
        "log": [{"signal": "Gen:1", "name": "generated"}]})");
    EXPECT_EQ(r.status, hxrun::kExitRunFailed);
    EXPECT_NE(r.err.find("Error Halvex:DES_MASK_Numeric: Mean must be greater than 0 for exponential distribution.\n"
                         "  block: model/Gen (blocks[0] in the model file)"),
              std::string::npos)
        << r.err;
    // A complaint about a hidden port would be a consequence of the bad mean and would send the
    // user to the wrong place in the file.
    EXPECT_EQ(r.err.find("hidden"), std::string::npos) << r.err;
}

// A model that runs but is likely wrong: an entity output that deletes every entity and a
// signal input that reads 0 are reported after the run, which goes on.
TEST_F(RunnerTest, UnconnectedPortsAreWarnedOf)
{
    // The server takes its service time from a signal port that nothing feeds, so it reads 0, and
    // its entity output leads nowhere.
    const RunResult r = runText(R"({"stop": 3,
        "blocks": [{"name": "Gen", "type": "TimeBasedEntityGen"},
                   {"name": "Server", "type": "InfiniteServer", "params": {"ServiceTimeFrom": "Signal port t"}}],
        "entityLines": [{"from": "Gen:1", "to": "Server:1"}]})");
    // Warnings leave the status a success. They are expected on the output with the summary, not
    // on the error stream.
    ASSERT_EQ(r.status, hxrun::kExitOk) << r.err;
    EXPECT_NE(r.out.find("Warning Korrin:UnconnectedInputPort: The input port 1 of 'model/Server' is not connected; "
                         "it reads 0.\n  block: model/Server (blocks[1] in the model file)\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Warning Korrin:UnconnectedConnectionPort: The right connection port 1 of 'model/Server' "
                         "is not connected"),
              std::string::npos)
        << r.out;
}

// A run-time error of a block inside a subgraph names the block and its place: a service time
// of NaN (0 times Inf) from the signal port.
TEST_F(RunnerTest, RunTimeErrorsNameThePlaceOfTheBlock)
{
    // Both factors are valid on their own, so nothing is wrong until the product reaches the
    // server. The generator's first entity comes at t = 0, and scheduling the end of its service
    // is where NaN is refused.
    const RunResult r = runText(R"({"stop": 5,
        "blocks": [{"name": "Gen", "type": "TimeBasedEntityGen"}, {"name": "C", "type": "Constant", "params": {"Value": 0}},
                   {"name": "K", "type": "Gain", "params": {"Gain": "Inf"}}, {"name": "In", "type": "KR2HXGateway"},
                   {"name": "Server", "type": "InfiniteServer", "params": {"ServiceTimeFrom": "Signal port t"}},
                   {"name": "Sink", "type": "EntitySink"}],
        "signalLines": [{"from": "C:1", "to": "K:1"}, {"from": "K:1", "to": "In:1"}, {"from": "In:1", "to": "Server:1"}],
        "entityLines": [{"from": "Gen:1", "to": "Server:1"}, {"from": "Server:1", "to": "Sink:1"}]})");
    EXPECT_EQ(r.status, hxrun::kExitRunFailed);
    // Compared in full, so no second message may follow the first. The index 4 is the server's
    // position in the file, counted from 0, even though the block runs inside a subgraph.
    EXPECT_EQ(r.err,
              "Error Halvex:InvalidEventTime: Cannot schedule the event 'ServiceCompletion' of block 'Server' at time "
              "NaN.\n  block: model/Server (blocks[4] in the model file)\n  time: 0\n");
}

// Loops that would recurse without end inside one call are errors that name a block on the
// loop, not stack overflows; a loop of entity lines through a queue is an ordinary model.
TEST_F(RunnerTest, LoopsWithoutEndAreErrorsOfABlockOnTheLoop)
{
    // The constant feeds the gate's enable input through a gateway, and its default value of 1
    // opens the gate. A closed gate would let no entity round the loop. Both this and the signal
    // lines below are fragments for the cases to build on.
    const std::string gate = R"({"name": "C", "type": "Constant"}, {"name": "In", "type": "KR2HXGateway"},
                                {"name": "Gate", "type": "EnabledGate"})";
    const std::string enable = R"("signalLines": [{"from": "C:1", "to": "In:1"}, {"from": "In:1", "to": "Gate:1"}])";
    // The status is part of the case because the last loop is legal: its queue can hold an entity,
    // so the passing on comes to a stop there. Putting the attribute setter in the loop instead
    // does not help, as it stores nothing.
    const struct {
        const char* name;
        std::string text;
        int status;
        const char* errPart;
    } cases[] = {
        {"a scope's count into its own input",
         R"({"blocks": [{"name": "Scope", "type": "SignalScope", "params": {"StatNumberArrived": "On"}}],
             "signalLines": [{"from": "Scope:1", "to": "Scope:1"}]})",
         hxrun::kExitRunFailed,
         "Error Halvex:SignalUpdateLoop: More than 400 signal updates ran one inside another: a loop of signal "
         "lines leads back into an input that reacts at once, so the updates would never end.\n"
         "  block: model/Scope (blocks[0] in the model file)\n  time: 0\n"},
        {"a gate onto itself",
         "{\"blocks\": [" + gate + "], " + enable + R"(, "entityLines": [{"from": "Gate:1", "to": "Gate:1"}]})",
         hxrun::kExitRunFailed,
         "Error Halvex:EntityLoopWithoutStorage: The entity output of this block leads back to its entity input "
         "through blocks that store no entity: an entity on that loop would pass from block to block for ever. "
         "Put a queue or a server on the loop.\n  block: model/Gate (blocks[2] in the model file)\n"},
        {"a gate and an attribute setter",
         "{\"blocks\": [" + gate + R"(, {"name": "Set", "type": "SetAttribute"}], )" + enable +
             R"(, "entityLines": [{"from": "Gate:1", "to": "Set:1"}, {"from": "Set:1", "to": "Gate:1"}]})",
         hxrun::kExitRunFailed, "Error Halvex:EntityLoopWithoutStorage: "},
        {"a gate and a queue",
         "{\"blocks\": [" + gate + R"(, {"name": "Queue", "type": "FIFOQueue"}], )" + enable +
             R"(, "entityLines": [{"from": "Gate:1", "to": "Queue:1"}, {"from": "Queue:1", "to": "Gate:1"}]})",
         hxrun::kExitOk, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = runText(c.text);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
    }
}

// The command line overrides the file: the stop time, dialog texts (also ones the file sets),
// and how much is printed.
TEST_F(RunnerTest, CommandLineSettingsOverrideTheFile)
{
    // The file sets the constant's value but leaves the gain at its default, so the settings below
    // replace one text and add another.
    const std::string model = write("model.json", R"({"stop": 10,
        "blocks": [{"name": "C.1", "type": "Constant", "params": {"Value": 1}}, {"name": "G", "type": "Gain"}],
        "signalLines": [{"from": "C.1:1", "to": "G:1"}], "log": [{"signal": "G:1", "name": "out"}]})");
    RunnerOptions options;
    options.modelPath = model;
    options.stopTime = 4;
    // The block is called C.1, so the first dot cannot be taken as the end of the block's name.
    // G.Gain is given twice and the later one wins: 3 * 5 = 15, where the earlier one would give 6
    // and the file's own value 1 would give 5.
    options.settings = {"C.1.Value=3", "G.Gain=2", "G.Gain=5"};
    const RunResult r = run(options);
    ASSERT_EQ(r.status, hxrun::kExitOk) << r.err;
    EXPECT_NE(r.out.find("from t = 0 to 4\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  out  15   at t = 4, "), std::string::npos) << r.out;

    // The same run again with the output silenced. The option stays on for the refused settings
    // below, whose messages must still reach the error stream.
    options.quiet = true;
    EXPECT_EQ(run(options).out, "");
    // In order: no equals sign, no dot before it, a block that does not exist, a parameter the
    // block does not have, and a stop time before the start. Messages begin with the option as
    // typed, since there is no place in the file to point to.
    const struct {
        std::vector<std::string> settings;
        std::optional<double> stop;
        const char* errPart;
    } bad[] = {
        {{"G.Gain"}, std::nullopt, "--set G.Gain: expected Block.Parameter=text"},
        {{"Gain=2"}, std::nullopt, "--set Gain=2: expected Block.Parameter=text"},
        {{"H.Gain=2"}, std::nullopt, "--set H.Gain=2: the model has no block named \"H\""},
        {{"G.Gian=2"}, std::nullopt, "--set G.Gian=2: The block 'model/G' has no parameter 'Gian'"},
        {{}, -1.0, "--stop: must be a finite time, not before the start time 0"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.errPart);
        // Settings and stop time are both replaced in each round, so nothing is left over from the
        // successful run or from the case before.
        options.settings = c.settings;
        options.stopTime = c.stop;
        const RunResult refused = run(options);
        EXPECT_EQ(refused.status, hxrun::kExitBadModel);
        EXPECT_NE(refused.err.find(c.errPart), std::string::npos) << refused.err;
    }
}

// An interrupt stops the run after the step in which it came (here the first): the summary and
// the CSV rows go up to there, and the status says it was interrupted.
TEST_F(RunnerTest, AnInterruptStopsAtTheCurrentTime)
{
    // The type is the one a signal handler may write to. Setting it before the run stands for a
    // signal that arrives at once, which makes the test repeatable without sending a real one.
    volatile std::sig_atomic_t interrupted = 1;
    RunnerOptions options;
    options.modelPath = write("model.json", R"({"stop": 10, "blocks": [{"name": "C", "type": "Constant"}],
                                                "log": ["C:1"]})");
    options.csvPath = (folder_ / "out.csv").string();
    // The runner gets a pointer, so the flag has to live at least until run returns.
    options.interrupt = &interrupted;
    const RunResult r = run(options);
    EXPECT_EQ(r.status, hxrun::kExitInterrupted) << r.err;
    EXPECT_NE(r.out.find("\nInterrupted at t = 0 in "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  C:1  1   at t = 0, 1 row\n"), std::string::npos) << r.out;
    // The row of the step that was finished must be in the file: an interrupted run still writes
    // out what it has logged.
    EXPECT_EQ(ReadAll(*options.csvPath), "signal,time,value\nC:1,0,1\n");
}

// --generate writes the program instead of simulating; a block without code fails by its path.
TEST_F(RunnerTest, GenerateWritesTheProgramOrNamesTheBlockWithoutCode)
{
    // The expected status also decides which lines connect the blocks and which stream is
    // searched.
    struct Case {
        const char* blocks;
        int status;
        const char* expected;  // in the output for success, in the errors otherwise
    };
    const Case cases[] = {
        {R"({"name": "Step", "type": "Step"}, {"name": "Logger", "type": "SignalLogger"})", hxrun::kExitOk,
         "/generated/model.c\n"},
        {R"({"name": "Gen", "type": "TimeBasedEntityGen"}, {"name": "Sink", "type": "EntitySink"})",
         hxrun::kExitRunFailed, "Code generation failed: Halvex:NotGeneratable: Block 'gen/Gen' "},
    };
    for (const Case& c : cases) {
        // The blocks that can be generated are joined by a signal line, the others by an entity
        // line.
        const std::string signals = c.status == hxrun::kExitOk
                                        ? R"("signalLines": [{"from": "Step:1", "to": "Logger:1"}])"
                                        : R"("entityLines": [{"from": "Gen:1", "to": "Sink:1"}])";
        RunnerOptions options;
        options.modelPath =
            write("model.json", std::string(R"({"name": "gen", "blocks": [)") + c.blocks + "], " + signals + "}");
        // The folder does not exist yet; the runner has to create it.
        options.generateDir = (folder_ / "generated").string();
        const RunResult r = run(options);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        EXPECT_NE((c.status == hxrun::kExitOk ? r.out : r.err).find(c.expected), std::string::npos) << r.out << r.err;
        // Checks both directions: success leaves a model.c, and a failure must not leave one that
        // could be taken for a result.
        EXPECT_EQ(fs::exists(folder_ / "generated" / "model.c"), c.status == hxrun::kExitOk);
        EXPECT_EQ(r.out.find("Simulated"), std::string::npos) << r.out;
        // Without this the file from the successful case would still be there in the next round
        // and make the check for its absence fail. Removing a folder that does not exist is no
        // error.
        fs::remove_all(folder_ / "generated");
    }
}

// The example that runs both ways: generated, compiled, run and compared with its simulation.
TEST_F(RunnerTest, RunsTheGeneratedProgramAndComparesItsRows)
{
    // The example is read from the source folder, while what is generated goes to the test's own
    // folder, so the examples stay unchanged. The test needs a working C compiler on the machine.
    RunnerOptions options;
    options.modelPath = std::string(HX_EXAMPLES_DIR) + "/generated_servers.json";
    options.generateDir = (folder_ / "generated").string();
    options.runProgram = true;
    options.compareRuns = true;
    const RunResult r = run(options);
    EXPECT_EQ(r.status, hxrun::kExitOk) << r.out << r.err;
    // The verdict has to stand on a line of its own, so the word inside a longer sentence does not
    // count.
    EXPECT_NE(r.out.find("\nidentical\n"), std::string::npos) << r.out << r.err;
    // This is the compiled program, next to its source, which shows that it was built in the
    // folder asked for.
    EXPECT_TRUE(fs::exists(folder_ / "generated" / "model"));
}

}  // namespace
