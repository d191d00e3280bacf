// Generating a subgraph's file from a compiled model: what a generated program could not run
// is refused naming the block, the host environment must name the file, and the file is the
// same however often it is made.
#include "codegen_models.h"

#include "framework/HXBlock.h"

#include <korrin/env/kn_host_functions.h>

#include <gtest/gtest.h>

#include <functional>

using namespace codegentest;

namespace {

// Each test links a small model of library blocks, takes its discrete-event subgraph and calls
// GenerateCode on it. A run either leaves a file in the test's folder or raises a diagnostic,
// which RaisedBy turns into a plain value to compare. After a refusal, the tests also look for
// leftovers: the folder must still be empty and the blocks checked must hold no parameter
// injectors, since these would leak into the next generation.
struct Raised {
    std::string identifier;
    std::vector<knBlockHandle> blocks;
};

// Catches diagnostics only, so another exception type escapes and fails the test. When nothing is
// raised the identifier stays empty, which matches no expected one. The blocks come from the first
// item of the diagnostic.
Raised RaisedBy(const std::function<void()>& call)
{
    try {
        call();
    } catch (const knsvDiagnosticException& e) {
        return {e.identifier(), e.diagnostic().items.at(0).blocks};
    }
    return {};
}

// The prefix keeps block names distinct, so one model can hold several chains that no line joins.
void AddServerChain(LibraryModel& m, const std::string& prefix)
{
    m.Add("NServer", prefix + "Server", {{"NumberOfServers", "2"}});
    m.Add("InfiniteServer", prefix + "Delay");
    m.Add("EntitySink", prefix + "Sink", {{"StatNumberArrived", "On"}});
    m.Entity(prefix + "Server", prefix + "Delay");
    m.Entity(prefix + "Delay", prefix + "Sink");
}

class GenerateCode : public GeneratingTest {
protected:
    bool FolderIsEmpty() const { return fs::is_empty(folder_); }
};

TEST_F(GenerateCode, WritesTheSameStrictCFileEveryTimeWithEveryParameterOnce)
{
    LibraryModel m;
    AddServerChain(m, "");
    m.Log("Sink", 0, "Arrived");
    const HXCompSubgraph& subgraph = m.Subgraph();
    // Injectors a failed generation left behind are not written twice.
    dynamic_cast<HXBlock&>(m.model.block("Server")).RegisterParamInjectors();
    subgraph.GenerateCode("Subgraph");
    const std::string first = ReadFile(folder_ / "Subgraph.c");
    // The count is a total over the whole subgraph, so an injector of Server written twice would
    // raise it.
    EXPECT_NE(first.find("static size_t numOfElem_myBParams = 23;\n"), std::string::npos) << first;
    // Generation must leave the list empty, or the second run would start from a different state
    // than the first.
    EXPECT_TRUE(dynamic_cast<HXBlock&>(m.model.block("Server")).GetParamInjectors().empty());
    subgraph.GenerateCode("Subgraph");
    EXPECT_EQ(ReadFile(folder_ / "Subgraph.c"), first);
    const CommandResult compiled = CompileObject(folder_ / "Subgraph.c");
    EXPECT_EQ(compiled.status, 0) << compiled.out;
}

TEST_F(GenerateCode, RefusesWhatAGeneratedProgramCannotRunNamingTheBlock)
{
    struct Case {
        const char* what;
        std::function<void(LibraryModel&)> build;
        // Null where the fault belongs to the model as a whole; the blocks are then not compared.
        const char* block;  // named by the diagnostic, or null
    };
    const Case cases[] = {
        {"a member the run-time cannot rebuild",
         [](LibraryModel& m) {
             m.Add("FIFOQueue", "Queue");
             AddServerChain(m, "");
             m.Entity("Queue", "Server");
         },
         "Queue"},
        {"a generator the run-time cannot rebuild",
         [](LibraryModel& m) {
             m.Add("TimeBasedEntityGen", "Gen");
             AddServerChain(m, "");
             m.Entity("Gen", "Server");
         },
         "Gen"},
        {"two discrete-event subgraphs",
         [](LibraryModel& m) {
             // With no entity line between A and B, linking gives two subgraphs. Subgraph()
             // returns the first, and generating that one alone must already be refused.
             AddServerChain(m, "A");
             AddServerChain(m, "B");
         },
         nullptr},
    };
    for (const Case& c : cases) {
        LibraryModel m;
        c.build(m);
        const HXCompSubgraph& subgraph = m.Subgraph();
        const Raised raised = RaisedBy([&] { subgraph.GenerateCode("Subgraph"); });
        EXPECT_EQ(raised.identifier, "Halvex:NotGeneratable") << c.what;
        if (c.block != nullptr) {
            EXPECT_EQ(raised.blocks, std::vector<knBlockHandle>{m.model.block(c.block).getHandle()})
                << c.what;
        }
        // The refusal has to come before the file is opened, as even an empty file would show
        // here.
        EXPECT_TRUE(FolderIsEmpty()) << c.what;
        for (KRBlock* member : subgraph.getMemberBlocks())
            EXPECT_TRUE(dynamic_cast<HXBlock&>(*member).GetParamInjectors().empty()) << c.what;
    }
}

TEST_F(GenerateCode, OpensNoFileWhenTheHostEnvironmentNamesNone)
{
    const std::pair<const char*, knsvHostFunction> answers[] = {
        {"fails", [](int, zxArray*[], int, zxArray*[]) {
             // This error must not reach the caller under its own identifier: the loop expects the
             // file name error for it too.
             knsvThrowIExceptionFromDiagnostic(
                 knsvCreateDiagnosticFromIdAndMsg("Test:NoFolder", "no folder"), nullptr);
         }},
        {"answers a number", [](int, zxArray* out[], int, zxArray*[]) { out[0] = zxCreateDoubleScalar(1); }},
        {"answers an empty text", [](int, zxArray* out[], int, zxArray*[]) { out[0] = zxCreateString(""); }},
        {"answers nothing", [](int, zxArray*[], int, zxArray*[]) {}},
    };
    LibraryModel m;
    AddServerChain(m, "");
    const HXCompSubgraph& subgraph = m.Subgraph();
    for (const auto& [what, answer] : answers) {
        knsvInstallFunction("halvexCgSetup", answer);
        EXPECT_EQ(RaisedBy([&] { subgraph.GenerateCode("Subgraph"); }).identifier,
                  "Halvex:CodeGenerationFileName")
            << what;
        EXPECT_TRUE(FolderIsEmpty()) << what;
        EXPECT_TRUE(dynamic_cast<HXBlock&>(m.model.block("Server")).GetParamInjectors().empty());
    }
    // With no function installed at all, the outcome must be the same as for a bad answer.
    // TearDown removes the name once more.
    knsvRemoveFunction("halvexCgSetup");
    EXPECT_EQ(RaisedBy([&] { subgraph.GenerateCode("Subgraph"); }).identifier,
              "Halvex:CodeGenerationFileName");
}

TEST_F(GenerateCode, AFileThatCannotBeOpenedRaisesTheEmitterError)
{
    // The subfolder is never created, so the file gets a valid name but opening it fails, which
    // has an identifier of its own.
    InstallFileNamer(folder_ / "missing");
    LibraryModel m;
    AddServerChain(m, "");
    EXPECT_EQ(RaisedBy([&] { m.Subgraph().GenerateCode("Subgraph"); }).identifier,
              "Halvex:SerializationEmitterError");
}

}  // namespace
