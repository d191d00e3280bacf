// Models of host blocks generated as C programs: compiled, run and compared with the
// simulation of the same model bit for bit; refusals; reproducible files; hostile names.
#include <korrin/block/kr_block.h>
#include <korrin/codegen/kn_model_codegen.h>
#include <korrin/model/kr_block_library.h>
#include <korrin/model/kr_model.h>

#include "host/generated_program.h"
#include "host/raised_id.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Builds small models from one shared prototype table, turns them into C programs in scratch
// folders, runs those and checks the output against a simulation of the same model object. The
// builder functions only add blocks, parameters and lines to the model they are given, so
// functionCalls also serves the tests of file reproducibility, block numbering and number format.
// The remaining tests cover refusals, which are checked by the id of the raised error, and names
// that are awkward in C source.
const KRPrototypeTable& prototypes()
{
    // Filled once, on the first call; later models all refer to this same table.
    static const KRPrototypeTable table = [] {
        KRPrototypeTable t;
        knAddHostBlockPrototypes(t);
        // The one type here that the generator refuses, which the refusal test depends on.
        static KRBlock* noCode = new TestSourceBlock("NoCode", 1.0);  // for the life of the process
        t.add("NoCode", noCode);
        return t;
    }();
    return table;
}

// The name becomes the model name, the scratch folder name and the test name suffix, so it must be
// unique among the cases and hold only letters, digits and underscores, as GoogleTest requires.
struct ModelCase {
    const char* name;
    std::function<void(KRModel&)> build;
};

// Step -> gain -> unit delay -> logger on two rates, and a pulse on every step.
void twoRates(KRModel& m)
{
    m.addBlock("Step", "step");
    m.addBlock("Gain", "gain");
    m.addBlock("UnitDelay", "delay");
    m.addBlock("PulseGenerator", "pulse");
    m.addBlock("SignalLogger", "delayed");
    m.addBlock("SignalLogger", "scaled");
    m.addBlock("SignalLogger", "pulses");
    m.setParam("step", "Time", "1.3");
    m.setParam("step", "Before", "0.5");
    m.setParam("step", "After", "-2");
    // Hits of 0.25 and the delay's 0.3 coincide only every 1.5 time units, so most steps run one
    // of the two rates without the other. The step time 1.3 falls between the hits at 1.25 and
    // 1.5.
    m.setParam("step", "SampleTime", "0.25");
    // 0.1 has no exact binary form, so the products are rounded and the program must round them
    // just as the simulation does.
    m.setParam("gain", "Gain", "0.1");
    m.setParam("delay", "InitialCondition", "-1");
    m.setParam("delay", "SampleTime", "0.3");
    m.setParam("pulse", "Amplitude", "3");
    m.setParam("pulse", "Period", "0.7");
    m.setParam("pulse", "PulseWidth", "30");
    m.setParam("pulse", "PhaseDelay", "0.2");
    m.addSignalLine("step", 0, "gain", 0);
    m.addSignalLine("gain", 0, "delay", 0);
    m.addSignalLine("delay", 0, "delayed", 0);
    m.addSignalLine("gain", 0, "scaled", 0);
    m.addSignalLine("pulse", 0, "pulses", 0);
    m.setTimes(0.0, 6.0);
}

// A function-call generator calling a subsystem that holds a vector and counts the calls.
void functionCalls(KRModel& m)
{
    // The numbering test expects handles 1 to 6 from this builder, so adding or removing a block
    // here means changing that list as well.
    m.addBlock("Constant", "values");
    m.addBlock("Gain", "gain");
    m.addBlock("FcnCallGenerator", "caller");
    m.addBlock("FcnCallSubsystem", "held");
    m.addBlock("SignalLogger", "heldValues");
    m.addBlock("SignalLogger", "calls");
    m.setParam("values", "Value", "[1 -2.5 1e-300]");
    // One gain for each of the three values: the vector passed on is 3, about -0.25 and about
    // -7e-300.
    m.setParam("gain", "Gain", "[3 0.1 -7]");
    m.setParam("caller", "SampleTime", "0.4");
    m.addSignalLine("values", 0, "gain", 0);
    m.addSignalLine("gain", 0, "held", 0);
    // The caller is wired to the control port, not to a data port: it decides when the subsystem
    // runs, while port 0 supplies the vector.
    m.addSignalLine("caller", 0, "held", KRModel::kControlPort);
    m.addSignalLine("held", 0, "heldValues", 0);
    m.addSignalLine("held", 1, "calls", 0);
    m.setTimes(0.0, 3.0);
}

// A late start and rates whose hits meet only by rounding (3 * 0.1 against 0.3).
void roundingRates(KRModel& m)
{
    m.addBlock("Step", "fine");
    m.addBlock("UnitDelay", "coarse");
    m.addBlock("SignalLogger", "fineLog");
    m.addBlock("SignalLogger", "coarseLog");
    m.setParam("fine", "Time", "1");
    m.setParam("fine", "SampleTime", "0.1");
    m.setParam("coarse", "SampleTime", "0.3");
    m.addSignalLine("fine", 0, "coarse", 0);
    m.addSignalLine("fine", 0, "fineLog", 0);
    m.addSignalLine("coarse", 0, "coarseLog", 0);
    // 0.7 lies between 0.6 and 0.9, two multiples of the coarse rate, and in doubles 7 * 0.1 comes
    // out slightly above 0.7, so rounding already matters at the first step.
    m.setTimes(0.7, 3.1);
}

// A row of 200 values, wider than the text the program writes a row with at once.
void wideRow(KRModel& m)
{
    std::string values = "[";
    // Gives "[1/3 2/3 3/3 ... 200/3]"; the separator is left out before the first element. Most
    // thirds need every mantissa digit, which makes the written row long.
    for (int k = 1; k <= 200; ++k)
        values += (k > 1 ? " " : "") + std::to_string(k) + "/3";
    m.addBlock("Constant", "values");
    m.addBlock("Gain", "gain");
    m.addBlock("SignalLogger", "wide");
    m.setParam("values", "Value", values + "]");
    // Below the smallest normal double, about 2.2e-308, so every product is subnormal, up to about
    // -6.7e-309 for 200/3. Rows match only if neither side flushes such values to zero.
    m.setParam("gain", "Gain", "-1e-310");
    m.addSignalLine("values", 0, "gain", 0);
    m.addSignalLine("gain", 0, "wide", 0);
    m.setTimes(0.0, 1.0);
}

class GeneratedModelTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(GeneratedModelTest, ProgramLogsTheSimulationsRowsBitForBit)
{
    KRModel model(prototypes(), GetParam().name);
    GetParam().build(model);
    ScratchFolder folder(GetParam().name);
    // The program is generated before this model has been simulated, so the code cannot draw on
    // anything a simulation leaves in the model.
    const knProgramOutput output = generateCompileAndRun(model, folder);
    model.simulate();

    EXPECT_EQ(output.model, GetParam().name);
    std::vector<std::string> loggers;
    // The expected loggers are taken from the model itself, so a logger the program leaves out
    // shows up as a wrong count and not as a comparison that never happens.
    for (const KRBlock* block : model.blocks())
        if (block->getTypeName() == "SignalLogger")
            loggers.push_back(block->getGrName());
    ASSERT_EQ(output.loggers.size(), loggers.size());
    for (const knProgramOutput::Logger& logger : output.loggers) {
        // Rules out a match between two empty sets of rows.
        ASSERT_FALSE(model.loggedRows(logger.name).empty()) << logger.name;
        expectSameRows(model.loggedRows(logger.name), logger.rows, logger.name);
    }
}

// The last argument names each test after its case, such as two_rates; without it GoogleTest would
// number them from 0.
INSTANTIATE_TEST_SUITE_P(HostModels, GeneratedModelTest,
                         ::testing::Values(ModelCase{"two_rates", twoRates}, ModelCase{"function_calls", functionCalls},
                                           ModelCase{"rounding_rates", roundingRates}, ModelCase{"wide_row", wideRow}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CodeGeneratorTest, BlockWithoutCodeIsRefusedByNameAndNothingIsWritten)
{
    KRModel model(prototypes(), "m");
    model.addBlock("NoCode", "opaque");
    model.addBlock("SignalLogger", "log");
    model.addSignalLine("opaque", 0, "log", 0);
    ScratchFolder folder("refused");
    std::string message;
    // raisedId also fills message, which the next check reads.
    EXPECT_EQ(raisedId([&] { knGenerateModelCode(model, folder.path().string()); }, &message),
              "Korrin:CodeGenUnsupportedBlock");
    EXPECT_NE(message.find("'m/opaque'"), std::string::npos) << message;
    EXPECT_FALSE(std::filesystem::exists(folder.file("model.c")));
    // The call above already checks that generation raises; this one repeats it to reach the
    // diagnostic, whose first item must lead back to the path of the refused block.
    try {
        knGenerateModelCode(model, folder.path().string());
    } catch (const knsvDiagnosticException& e) {
        EXPECT_EQ(model.blockPaths(e.diagnostic().items.at(0)), "m/opaque");
    }
}

TEST(CodeGeneratorTest, GeneratedFilesAreTheSameOnEveryRun)
{
    ScratchFolder first("same_1"), second("same_2");
    // Two separate models with equal names and contents, written to different folders: text that
    // depended on addresses, folder paths or earlier runs would differ between them.
    KRModel a(prototypes(), "same"), b(prototypes(), "same");
    functionCalls(a);
    functionCalls(b);
    const knGeneratedProgram written = knGenerateModelCode(a, first.path().string());
    knGenerateModelCode(b, second.path().string());
    ASSERT_EQ(written.files.size(), 2u);
    // The listed paths point into the first folder, so only the file name is used to find the
    // counterpart in the second.
    for (const std::string& file : written.files) {
        const std::string name = std::filesystem::path(file).filename().string();
        EXPECT_FALSE(fileText(first.file(name)).empty()) << name;
        EXPECT_EQ(fileText(first.file(name)), fileText(second.file(name))) << name;
    }
}

// Names that would break out of a C string literal or comment, or clash once made identifiers.
TEST(CodeGeneratorTest, HostileNamesStayInsideTheirLiteralsAndIdentifiersStayUnique)
{
    // Literal breakers, then names that would be the same identifier or one the program uses.
    const std::vector<std::string> names{
        "quote\" end", "back\\slash", "new\nline", "carriage\rreturn", std::string("nul\0byte", 8),
        "trigraph ?\?= ?\?) ?\?'", "n\xc3\xa9 \xff", "comment *\\ int x;",
        "A1 0", "A1_0", "A_10", "sig", "krRtm", "main"};
    // Holds a quote, the trigraph for a backslash, a comment end, and a backslash before a
    // newline, which would join two source lines. The escaped question mark keeps this file's own
    // compiler from reading the trigraph.
    const std::string modelName = "model \"?\?/\" */ \\\n";  // block names cannot hold "/"
    KRModel model(prototypes(), modelName);
    model.addBlock("Step", "source");
    model.setParam("source", "SampleTime", "0.5");
    // The name with a nul is built with its length, 8, since a plain literal would end at the nul.
    // All loggers record the same source, so only their names tell them apart.
    for (const std::string& name : names) {
        model.addBlock("SignalLogger", name);
        model.addSignalLine("source", 0, name, 0);
    }
    model.setTimes(0.0, 2.0);
    ScratchFolder folder("hostile");
    const knProgramOutput output = generateCompileAndRun(model, folder);
    model.simulate();

    EXPECT_EQ(output.model, modelName);
    ASSERT_EQ(output.loggers.size(), names.size());
    for (std::size_t k = 0; k < names.size(); ++k) {
        // Loggers must come back in the order they were added, with their names restored byte for
        // byte.
        EXPECT_EQ(output.loggers[k].name, names[k]);
        // The label uses the index because the names themselves hold control characters and a nul.
        expectSameRows(model.loggedRows(names[k]), output.loggers[k].rows, "logger " + std::to_string(k));
    }
}

TEST(CodeGeneratorTest, BlocksAreNumberedInModelOrderInEveryModel)
{
    // The second pass shows that numbering starts again with each model; a count kept for the
    // whole process would give 7 to 12 there.
    for (int run = 0; run < 2; ++run) {
        KRModel model(prototypes(), "numbers");
        functionCalls(model);
        std::vector<double> numbers;
        for (const KRBlock* block : model.blocks())
            numbers.push_back(block->getNumericHandle());
        EXPECT_EQ(numbers, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    }
}

// The program writes its numbers itself: they must read as printf's %a does, exactly, at the
// edges of the format too (signed zero, subnormals, the largest, infinities, NaN).
TEST(CodeGeneratorTest, ProgramNumbersAreWrittenAsPrintfsHexadecimal)
{
    KRModel model(prototypes(), "numbers");
    functionCalls(model);
    ScratchFolder folder("numbers");
    knGenerateModelCode(model, folder.path().string());
    // Replaces the generated model with a main that only prints numbers. The temporary stream
    // closes at the end of this statement, so the text is on disk before the compiler reads it.
    // Inside the raw string the backslashes reach the C compiler unchanged.
    std::ofstream(folder.file("model.c"), std::ios::trunc) << R"(#include "korrin_target.h"
int main(void)
{
    static const uint64_t patterns[] = {0x0ULL, 0x8000000000000000ULL, 0x1ULL, 0x800fffffffffffffULL,
        0x0010000000000000ULL, 0x3ff0000000000000ULL, 0xbff8000000000000ULL, 0x3fd5555555555555ULL,
        0x7fefffffffffffffULL, 0x4059000000000000ULL, 0x7ff0000000000000ULL, 0xfff0000000000000ULL,
        0x7ff8000000000000ULL, 0x3ff0000000000001ULL, 0x0008000000000000ULL};
    size_t k;
    for (k = 0; k < sizeof patterns / sizeof patterns[0]; ++k) {
        double value;
        char text[32];
        memcpy(&value, &patterns[k], sizeof value);
        *krWriteNumber(text, value) = '\0';
        printf("%s %a\n", text, value);
    }
    (void)krRtm;
    return 0;
}
)";
    std::string messages;
    ASSERT_TRUE(compileProgram(folder, &messages)) << messages;
    const ProgramRun run = runProgram(folder);
    ASSERT_EQ(run.status, 0);
    std::istringstream lines(run.output);
    int count = 0;
    // Each line holds the program's text and printf's for one value. Neither contains a space, so
    // reading by words keeps the pairs together.
    for (std::string mine, theirs; lines >> mine >> theirs; ++count)
        EXPECT_EQ(mine, theirs);
    // One line for each pattern above; without this check, output that stopped early would pass on
    // fewer comparisons.
    EXPECT_EQ(count, 15);
}

TEST(CodeGeneratorTest, MalformedProgramOutputIsRefusedByLine)
{
    // The first text has a row before any logger line, and the second starts its loggers at 1. The
    // reader consumes its stream, so each text gets a new one.
    for (const char* text : {"model \"m\"\n0 0x0p+0\n", "model \"m\"\nlogger 1 \"x\"\n", "logger 0 \"unterminated\n",
                             "logger 0 \"x\"\n0 0x1p+0 1.5\n", "logger 0 \"\\07\"\n"}) {
        std::istringstream in(text);
        EXPECT_EQ(raisedId([&] { knReadProgramOutput(in); }), "Korrin:CodeGenOutputError") << text;
    }
}

}  // namespace
