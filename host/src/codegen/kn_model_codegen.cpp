/*
 * Writes a C program for a model and reads back the text such a program prints. Generation links
 * the model, puts its blocks in order, runs their code slots and then builds five entry functions
 * that call the blocks' hooks. A preamble, the task table and a main function with the step loop
 * complete the text, which is written next to the target header. Functions that the blocks' code
 * may call in the host environment are installed only while that text is being made. The reader
 * turns printed lines into a model name and the rows of each logger, and refuses a line it cannot
 * parse.
 */
#include <korrin/codegen/kn_model_codegen.h>

#include <korrin/block/kr_block.h>
#include <korrin/env/kn_host_functions.h>
#include <korrin/env/zx.h>
#include <korrin/model/kr_domain_subgraph_block.h>

#include "codegen/kn_gnx_block.h"
#include "codegen/kn_target_header.h"
#include "diagnostics/kn_raise.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <istream>
#include <set>
#include <sstream>

namespace {
namespace fs = std::filesystem;
using kncg::doubleLiteral;

// Without a block the diagnostic carries no handles, only the identifier and the message.
[[noreturn]] void raiseFor(const KRBlock* block, const char* identifier, const std::string& message)
{
    const knBlockHandle handle = block ? block->getHandle() : nullptr;
    knsvThrowIExceptionFromDiagnostic(
        knsvCreateDiagnosticFromIdAndMsg(block ? &handle : nullptr, block ? 1 : 0, identifier, message.c_str()),
        nullptr);
}

// The blocks of the program in the order their code runs. A subgraph block comes with its
// gateways, members and absorbed host blocks before it, so that their start code (the
// registrations of their ports) runs before the subgraph's own.
struct ProgramBlocks {
    // Each block that gets a code object, including the parts of subgraphs.
    std::vector<KRBlock*> all;
    // Only the blocks that the step functions go through.
    std::vector<KRBlock*> runList;
};

ProgramBlocks programBlocks(const KRModel& model)
{
    ProgramBlocks blocks;
    blocks.runList = model.sortedRunList();
    // A run list of A and a subgraph block S with input gateway G and member M gives all = A, G,
    // M, S. A subgraph block that has no subgraph is added alone.
    for (KRBlock* block : blocks.runList) {
        if (const auto* subgraphBlock = dynamic_cast<const DomainSubgraphBlock*>(block))
            if (const DomainSubgraph* subgraph = subgraphBlock->getSubgraph())
                for (const auto* list : {&subgraph->getDataInputGateways(), &subgraph->getFcnCallInputGateways(),
                                         &subgraph->getMemberBlocks(), &subgraph->getAbsorbedBlocks(),
                                         &subgraph->getDataOutputGateways(), &subgraph->getFcnCallOutputGateways()})
                    blocks.all.insert(blocks.all.end(), list->begin(), list->end());
        blocks.all.push_back(block);
    }
    return blocks;
}

// The test of a block's hit in the current step; empty for a block that never runs in a step.
std::string hitCondition(const KRBlock& block)
{
    std::string condition;
    // Sample times 0 and 2 give "krRtm.tasks[0].hit || krRtm.tasks[2].hit"; a negative index, as a
    // triggered block has, adds nothing.
    for (int j = 0; j < block.getCompNumSampleTimes(); ++j) {
        const int k = block.getCompSampleTimeIdx(j);
        if (k >= 0)
            condition += (condition.empty() ? "" : " || ") + std::string("krRtm.tasks[") + std::to_string(k) + "].hit";
    }
    return condition;
}

// The host-environment functions of the generator, installed for one generation.
class GeneratorFunctions {
public:
    GeneratorFunctions(knCodeGeneration& generation, const fs::path& folder)
    {
        // The function keeps a reference to the generation and a pointer to this object, so both
        // must live until the destructor removes it.
        knsvInstallFunction("halvexCgSetup", [&generation, folder, this](int numOutputs, zxArray* outputs[],
                                                                         int numInputs, zxArray* inputs[]) {
            if (numOutputs != 1 || numInputs != 2 || !zxIsChar(inputs[1]))
                knRaise("Korrin:InvalidArguments", "halvexCgSetup takes a block handle and a subgraph name.");
            // The text is copied into a string before it is freed, and a null result becomes an
            // empty name, for which fileStem has a fallback.
            char* name = zxArrayToString(inputs[1]);
            const std::string subgraph = name ? name : "";
            zxFree(name);
            const std::string file = (folder / (fileStem(subgraph) + ".c")).string();
            // Only the path is chosen and recorded here. The program later includes each recorded
            // file, so the caller has to write its tables to the path returned.
            generation.tableFiles().push_back(file);
            outputs[0] = zxCreateString(file.c_str());
        });
        knsvInstallFunction("halvexBuildInfo", [](int numOutputs, zxArray* outputs[], int, zxArray*[]) {
            if (numOutputs > 0)
                outputs[0] = zxCreateString("Korrin stand-in host code generator");
        });
    }
    GeneratorFunctions(const GeneratorFunctions&) = delete;
    GeneratorFunctions& operator=(const GeneratorFunctions&) = delete;
    ~GeneratorFunctions()
    {
        knsvRemoveFunction("halvexCgSetup");
        knsvRemoveFunction("halvexBuildInfo");
    }

private:
    // Safe characters only, so that the file is always inside the folder; unique, and never
    // the program's own.
    std::string fileStem(const std::string& subgraph)
    {
        std::string stem;
        // Testing for ASCII first keeps the result independent of the locale for other bytes; each
        // byte of a multi-byte character becomes its own underscore.
        for (unsigned char c : subgraph)
            stem += c < 0x80 && (std::isalnum(c) || c == '_') ? static_cast<char>(c) : '_';
        if (stem.empty())
            stem = "subgraph";
        std::string unique = stem;
        // The insertion is the test: it fails while the name is taken. A second "net" becomes
        // "net_2", and a subgraph called "model" becomes "model_2" at once.
        for (int n = 2; !stems_.insert(unique).second; ++n)
            unique = stem + "_" + std::to_string(n);
        return unique;
    }
    // Starts with the stems that are taken from the outset.
    std::set<std::string> stems_{"model", "korrin_target"};
};

// Runs a block's code slot; a refusal of the code generator names the block.
void construct(knGNXBlock& code)
{
    try {
        // Diagnostics raised on the way, such as the one for a function call that cannot be
        // generated, pass through unchanged; other exceptions get the block's path and handle
        // added.
        code.construct();
    } catch (const knsvDiagnosticException&) {
        throw;
    } catch (const std::exception& e) {
        raiseFor(&code.block(), "Korrin:CodeGenerationError",
                 "The code of '" + code.block().getFullPath() + "' cannot be generated: " + e.what());
    }
}

// The program's entry points: each block's hook functions in the program's order.
struct Entries {
    // Symbols of the module's entry functions, needed for their bodies and again when the module
    // is written.
    int start, initialize, output, update, terminate;
};

Entries buildEntries(knCodeGeneration& generation, const ProgramBlocks& blocks)
{
    kncg::Module& module = generation.module();
    const Entries entries{module.defineEntry("krModelStart"), module.defineEntry("krModelInitialize"),
                          module.defineEntry("krModelOutput"), module.defineEntry("krModelUpdate"),
                          module.defineEntry("krModelTerminate")};
    // Calls the hook of every block without a hit test, subgraph parts included, since starting
    // and terminating do not depend on sample times.
    const auto callAll = [&](int entry, int hook) {
        for (KRBlock* block : blocks.all)
            if (const int function = generation.codeOf(block)->function(hook); function >= 0)
                module.call(module.body(entry), function, {});
    };
    callAll(entries.start, knGNXBlock::Start);
    callAll(entries.initialize, knGNXBlock::Initialize);
    // Steps run the blocks of the run list with a hit; a subgraph's data output gateways hand
    // its results on right after it.
    const auto step = [&](int entry, int hook) {
        kncg::Body& body = module.body(entry);
        for (KRBlock* block : blocks.runList) {
            const std::string condition = hitCondition(*block);
            // A block without a task gets no call here; a function-call subsystem, for one, is
            // called from its generator's Output function.
            if (condition.empty())
                continue;
            // The gateways follow their subgraph under the same condition, so its results are in
            // place before later blocks of the run list read them. They are added for Output only.
            std::vector<KRBlock*> callees{block};
            if (const auto* subgraphBlock = dynamic_cast<const DomainSubgraphBlock*>(block);
                subgraphBlock && hook == knGNXBlock::Output)
                callees.insert(callees.end(), subgraphBlock->getDataOutputGateways().begin(),
                               subgraphBlock->getDataOutputGateways().end());
            std::vector<int> functions;
            for (KRBlock* callee : callees)
                if (const int function = generation.codeOf(callee)->function(hook); function >= 0)
                    functions.push_back(function);
            // Checked before the condition is opened, so that no empty if is emitted.
            if (functions.empty())
                continue;
            body.beginIf({condition, kncg::Type::builtin(8), false, {}});
            for (int function : functions)
                module.call(body, function, {});
            body.endIf();
        }
    };
    step(entries.output, knGNXBlock::Output);
    step(entries.update, knGNXBlock::Update);
    callAll(entries.terminate, knGNXBlock::Terminate);
    return entries;
}

// Kinds other than the two named here are treated as discrete.
const char* taskKind(const knSampleTime& ts)
{
    switch (knGetTsKind(ts)) {
    case knSampleTimeKind::ZOHContinuous: return "KR_TS_CONTINUOUS";
    case knSampleTimeKind::Variable: return "KR_TS_VARIABLE";
    default: return "KR_TS_DISCRETE";
    }
}

// The position in this table is the index k that hitCondition writes into "krRtm.tasks[k]", so the
// order of the model's table must be kept.
std::string tasksTable(const KRModel& model)
{
    const auto& table = model.sampleTimeTable();
    std::string text = "static KrTask krTasks[" + std::to_string(std::max<std::size_t>(table.size(), 1)) + "] = {";
    for (std::size_t k = 0; k < table.size(); ++k)
        text += std::string(k ? "," : "") + "\n    {" + taskKind(*table[k]) + ", " + doubleLiteral(table[k]->period) +
                ", " + doubleLiteral(table[k]->offset) + ", 0.0, 0.0, 0}";
    // C has no arrays of size zero, so an empty table gets one zeroed entry, while main still
    // passes the true size 0 to krStartRun.
    return text + (table.empty() ? "{0, 0.0, 0.0, 0.0, 0.0, 0}};" : "\n};");
}

// The names stand in the order of the loggers' numbers, so the number a krLogRow call passes is
// also the index into these arrays.
std::string mainFunction(const KRModel& model, const std::vector<const KRBlock*>& loggers)
{
    std::ostringstream out;
    out << "\nstatic const char krModelName[] = " << kncg::stringLiteral(model.name()) << ";\n";
    out << "static const char* const krLoggerNames[] = {";
    std::string lengths;
    for (std::size_t k = 0; k < loggers.size(); ++k) {
        out << (k ? ", " : "") << kncg::stringLiteral(loggers[k]->getGrName());
        // The length is that of the name itself, not of its literal, where escapes can take more
        // characters.
        lengths += (k ? ", " : "") + std::to_string(loggers[k]->getGrName().size());
    }
    // An empty initializer list is not portable C, so a single 0 stands in when there are no
    // loggers; the count passed to krPrintHeader stays 0.
    out << (loggers.empty() ? "0" : "") << "};\n";
    out << "static const size_t krLoggerNameLengths[] = {" << (loggers.empty() ? "0" : lengths) << "};\n";
    const std::string start = doubleLiteral(model.startTime());
    const std::string stop = doubleLiteral(model.stopTime());
    // A step computes all outputs before any update, and a failure skips what is left of the step.
    // The next time is cut to the stop time: with stop 1 and a next step due at 1.2, a last step
    // runs at exactly 1, after which the loop ends. Terminate runs after a failure too, and the
    // exit code then is 1.
    out << "\nint main(void)\n{\n"
        << "    double next = " << start << ";\n"
        << "    krStartRun(krTasks, " << model.sampleTimeTable().size() << ", " << start << ", " << stop << ");\n"
        << "    krPrintHeader(krModelName, " << model.name().size() << ", krLoggerNames, krLoggerNameLengths, "
        << loggers.size() << ");\n"
        << "    krModelStart();\n"
        << "    krModelInitialize();\n"
        << "    for (;;) {\n"
        << "        krRtm.time = next;\n"
        << "        krBeginStep();\n"
        << "        krModelOutput();\n"
        << "        if (!krRtm.failed)\n"
        << "            krModelUpdate();\n"
        << "        if (!krRtm.failed)\n"
        << "            krEndStep();\n"
        << "        if (krRtm.failed || krRtm.time >= krRtm.stopTime)\n"
        << "            break;\n"
        << "        next = krNextStepTime();\n"
        << "        if (krRtm.stopTime < next)\n"
        << "            next = krRtm.stopTime;\n"
        << "    }\n"
        << "    krModelTerminate();\n"
        << "    return krRtm.failed ? 1 : 0;\n"
        << "}\n";
    return out.str();
}

void writeFile(const fs::path& path, const std::string& text)
{
    // Binary mode keeps the line ends the same on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the test matters: buffered text may reach the disk only now, and a failure to
    // write it shows up in the stream's state. A file that could not be opened is caught by the
    // same test.
    out.close();
    if (!out)
        knRaise("Korrin:CodeGenFileError", "The file '" + path.string() + "' cannot be written.");
}
}  // namespace

knGeneratedProgram knGenerateModelCode(KRModel& model, const std::string& folder)
{
    // Linking comes first, since the run list and the sample-time table below are read from the
    // linked model.
    model.link();
    const fs::path dir(folder);
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The folder's existence decides, not the error code: a folder that was already there is fine,
    // while a plain file of that name is refused.
    if (!fs::is_directory(dir, ec))
        knRaise("Korrin:CodeGenFileError", "The folder '" + folder + "' cannot be made.");

    const ProgramBlocks blocks = programBlocks(model);
    knCodeGeneration generation(blocks.all);
    std::string program;
    {
        // Declared after the generation it refers to and in an inner scope, so the host functions
        // are removed before the generation ends, also when an exception leaves the scope.
        GeneratorFunctions functions(generation, dir);
        // All blocks are constructed before the entries are built. The loggers, table files and
        // run-time flags read below are complete only after this loop.
        for (KRBlock* block : blocks.all)
            construct(*generation.codeOf(block));
        Entries entries{};
        try {
            entries = buildEntries(generation, blocks);
        } catch (const kncg::Error& e) {
            knRaise("Korrin:CodeGenerationError", std::string("The model's program cannot be made: ") + e.what());
        }
        kncg::Module& module = generation.module();
        // Checked only when some block asked for the set-up code: both no table file and two of
        // them are refused, as that code works with one set of tables.
        if (generation.usesSubgraphSetup() && generation.tableFiles().size() != 1)
            knRaise("Korrin:CodeGenerationError",
                    "The run-time's set-up needs the tables of exactly one discrete-event subgraph; the model has " +
                        std::to_string(generation.tableFiles().size()) + ".");
        // Only the file name is included, which works because halvexCgSetup puts the tables in the
        // program's own folder.
        for (const std::string& file : generation.tableFiles())
            module.addPreamble("#include \"" + fs::path(file).filename().string() + "\"");
        // The macros come before the target header's include, so that the header's text is
        // compiled with them defined.
        if (generation.usesRunTime())
            module.addPreamble("#define KR_TARGET_HX_XRUN 1");
        if (generation.usesSubgraphSetup())
            module.addPreamble("#define KR_TARGET_HX_TABLES 1");
        module.addPreamble(std::string("#include \"") + knTargetHeaderName + "\"");
        module.addPreamble("");
        // Placed after the header because the table needs the KrTask type to be declared.
        module.addPreamble(tasksTable(model));
        std::ostringstream out;
        module.write(out,
                     {entries.start, entries.initialize, entries.output, entries.update, entries.terminate},
                     mainFunction(model, generation.loggers()));
        program = out.str();
    }
    knGeneratedProgram generated;
    // The order counts: the program is at index 0 and the header at index 1, as the two writes
    // below expect.
    generated.files = {(dir / knGeneratedModelFile).string(), (dir / knTargetHeaderName).string()};
    // Nothing is written to these two files until the whole text exists, so a failed generation
    // leaves earlier ones as they were.
    writeFile(generated.files[0], program);
    writeFile(generated.files[1], knTargetHeaderText());
    // Names go out in the order of the loggers' numbers, which is also the order in which the
    // reader numbers them.
    for (const KRBlock* logger : generation.loggers())
        generated.loggers.push_back(logger->getGrName());
    return generated;
}

// ---------------------------------------------------------------------------------------------
// Reading a program's output

namespace {
// Line numbers count from 1, and the line is escaped so that control characters in it cannot
// garble the message.
[[noreturn]] void badLine(int number, const std::string& line)
{
    knRaise("Korrin:CodeGenOutputError", "Line " + std::to_string(number) +
                                             " of the program's output is not understood: '" + kncg::escapeText(line) +
                                             "'.");
}

// A number as %a prints it, exactly.
bool readNumber(const std::string& word, double& value)
{
    std::string_view text(word);
    // The sign comes before "0x", and from_chars takes no such prefix in hex format, so both are
    // removed by hand: "-0x1.8p+1" is parsed as "1.8p+1" = 3 and then negated.
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    if (text == "inf" || text == "nan") {
        value = text == "inf" ? HUGE_VAL : std::nan("");
    } else {
        if (text.substr(0, 2) != "0x")
            return false;
        text.remove_prefix(2);
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::hex);
        // The whole word must be used up; trailing characters make it invalid.
        if (ec != std::errc() || end != text.data() + text.size())
            return false;
    }
    // Negating at the end also keeps the sign of a negative zero.
    value = negative ? -value : value;
    return true;
}

// A quoted text with the generator's escapes.
bool readText(std::string_view quoted, std::string& text)
{
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return false;
    text.clear();
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        char c = quoted[i];
        if (c == '\\') {
            // The escaped character must stand before the closing quote, so a backslash right in
            // front of that quote is refused.
            if (i + 2 >= quoted.size())
                return false;
            const char next = quoted[++i];
            // Octal escapes have exactly three digits: \101 gives 1 * 64 + 0 * 8 + 1 = 65, the
            // letter A.
            if (next >= '0' && next <= '7') {
                // Here i is at the first digit, and all three must lie before the closing quote at
                // size - 1.
                if (i + 3 > quoted.size() - 1)
                    return false;
                int code = 0;
                for (int d = 0; d < 3; ++d, ++i) {
                    if (quoted[i] < '0' || quoted[i] > '7')
                        return false;
                    code = code * 8 + (quoted[i] - '0');
                }
                // The digit loop ends one past the third digit, and the outer loop steps on again;
                // without this a character would be lost.
                --i;
                c = static_cast<char>(code);
            } else {
                // Any other escaped character stands for itself, which covers quotes and
                // backslashes.
                c = next;
            }
        }
        text += c;
    }
    return true;
}
}  // namespace

// Reads the lines in one pass, so a logger must be declared before its first row. An empty line is
// refused like any other that does not parse.
knProgramOutput knReadProgramOutput(std::istream& in)
{
    knProgramOutput output;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.rfind("model ", 0) == 0) {
            if (!readText(std::string_view(line).substr(6), output.model))
                badLine(number, line);
            continue;
        }
        if (line.rfind("logger ", 0) == 0) {
            const std::size_t space = line.find(' ', 7);
            std::string name;
            // Loggers must be declared as 0, 1, 2 and so on without gaps, so that a number is also
            // the index into the list.
            if (space == std::string::npos || line.substr(7, space - 7) != std::to_string(output.loggers.size()) ||
                !readText(std::string_view(line).substr(space + 1), name))
                badLine(number, line);
            output.loggers.push_back({name, {}});
            continue;
        }
        std::istringstream words(line);
        std::size_t logger = 0;
        std::string word;
        KRLoggedRow row{};
        // A row holds the logger's number, the time and then the values, with the time and values
        // in hexadecimal form.
        if (!(words >> logger) || logger >= output.loggers.size() || !(words >> word) || !readNumber(word, row.time))
            badLine(number, line);
        // The number of values is not compared with other rows, and a row with a time alone is
        // accepted.
        while (words >> word) {
            double value = 0.0;
            if (!readNumber(word, value))
                badLine(number, line);
            row.values.push_back(value);
        }
        output.loggers[logger].rows.push_back(std::move(row));
    }
    return output;
}
