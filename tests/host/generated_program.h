// Generating a model's program, compiling it with the system C compiler (strict C99, warnings
// as errors, sanitized as the tests are) and running it, in a folder of the test's own.
#pragma once

#include <korrin/block/kr_block.h>
#include <korrin/codegen/kn_model_codegen.h>
#include <korrin/model/kr_model.h>

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// A source of one double at a period, without code of its own.
class TestSourceBlock : public KRBlock {
public:
    TestSourceBlock(const std::string& typeName, double period) : KRBlock(typeName, nullptr), period_(period)
    {
        setGrNumOutputPorts(1);
    }
    KRBlock* Copy() const override { return new TestSourceBlock(*this); }
    void InitOrCheckPreCompileData() override
    {
        resetPreCompData();
        setPreCompOutputPortDims(0, KrDims());
        setPreCompOutputPortDataType(0, 0);
        setPreCompOutputPortComplexSignal(0, 0);
        setPreCompOutputPortFrameData(0, 0);
        setPreCompNumSampleTimes(1);
        setPreCompSampleTime(0, knCreateSampleTime(period_, 0.0));
    }

private:
    double period_;
};

// A folder under the system's temporary one, emptied first and removed with the object.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("korrin_codegen_" + std::to_string(getpid()) + "_" + name))
    {
        std::filesystem::remove_all(path_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compiles folder/model.c (and other sources of the folder) into folder/model; the compiler's
// messages go to folder/cc.txt.
inline bool compileProgram(const ScratchFolder& folder, std::string* messages = nullptr,
                           const std::vector<std::string>& otherSources = {})
{
    std::string sources = "'" + folder.file("model.c") + "'";
    for (const std::string& source : otherSources)
        sources += " '" + folder.file(source) + "'";
    const std::string command = std::string(HX_C_COMPILER) + " -std=c99 -pedantic -Wall -Werror " +
                                HX_C_SANITIZE_FLAGS + " -I'" + folder.path().string() + "' " + sources +
                                " -o '" + folder.file("model") + "' -lm > '" +
                                folder.file("cc.txt") + "' 2>&1";
    const bool ok = std::system(command.c_str()) == 0;
    if (messages)
        *messages = fileText(folder.file("cc.txt"));
    return ok;
}

struct ProgramRun {
    int status = -1;
    std::string output;  // standard output, byte for byte
};

inline ProgramRun runProgram(const ScratchFolder& folder)
{
    const std::string command = "'" + folder.file("model") + "' > '" + folder.file("out.txt") + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileText(folder.file("out.txt"))};
}

// Generates, compiles and runs; the test fails when any step does.
inline knProgramOutput generateCompileAndRun(KRModel& model, const ScratchFolder& folder)
{
    knGenerateModelCode(model, folder.path().string());
    std::string messages;
    EXPECT_TRUE(compileProgram(folder, &messages)) << messages;
    const ProgramRun run = runProgram(folder);
    EXPECT_EQ(run.status, 0);
    std::istringstream in(run.output);
    return knReadProgramOutput(in);
}

// Rows equal bit for bit: the same count, times and values.
inline void expectSameRows(const std::vector<KRLoggedRow>& simulated, const std::vector<KRLoggedRow>& generated,
                           const std::string& logger)
{
    ASSERT_EQ(simulated.size(), generated.size()) << logger;
    for (std::size_t r = 0; r < simulated.size(); ++r) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(simulated[r].time), std::bit_cast<std::uint64_t>(generated[r].time))
            << logger << " row " << r << ": " << simulated[r].time << " against " << generated[r].time;
        ASSERT_EQ(simulated[r].values.size(), generated[r].values.size()) << logger << " row " << r;
        for (std::size_t e = 0; e < simulated[r].values.size(); ++e)
            ASSERT_EQ(std::bit_cast<std::uint64_t>(simulated[r].values[e]),
                      std::bit_cast<std::uint64_t>(generated[r].values[e]))
                << logger << " row " << r << " element " << e << " at time " << simulated[r].time;
    }
}
