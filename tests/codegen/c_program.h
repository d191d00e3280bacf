// C programs built and run by the tests: a folder of their own per test, the system C
// compiler found by the build, and the library's run-time to link against.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace codegentest {

namespace fs = std::filesystem;

struct CommandResult {
    int status;
    std::string out;  // standard output, and standard error unless the command redirects it
};

inline CommandResult RunCommand(const std::string& command)
{
    CommandResult result{-1, {}};
    const bool redirectsErrors = command.find(" 2>") != std::string::npos;
    FILE* pipe = ::popen((redirectsErrors ? command : command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.out.append(buffer, n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The strict C the generated files must compile as.
inline constexpr const char* kStrictC = " -std=c99 -pedantic -Werror ";

inline std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// A folder of its own for each test.
class CProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() /
                  ("hx_codegen_test_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Compiles one C file to an object in strict C, the tables' header on the include path.
    CommandResult CompileObject(const fs::path& source) const
    {
        return RunCommand(std::string(HX_C_COMPILER) + kStrictC + "-I" + Quoted(HX_CODEGEN_DIR) +
                          " -I" + Quoted(folder_) + " -c " + Quoted(source) + " -o " +
                          Quoted(source.string() + ".o"));
    }
    // Compiles and links a program against the library's run-time.
    CommandResult BuildProgram(const fs::path& source, const fs::path& program) const
    {
        const fs::path library(HX_BLOCK_LIBRARY_PATH);
        const fs::path host(HX_HOST_LIBRARY_PATH);
        return RunCommand(std::string(HX_C_COMPILER) + kStrictC + "-Wall " + HX_C_SANITIZE_FLAGS +
                          " -I" + Quoted(HX_CODEGEN_DIR) + " -I" + Quoted(folder_) + " " +
                          Quoted(source) + " -o " + Quoted(program) + " " + Quoted(library) + " " +
                          Quoted(host) + " -Wl,-rpath," + Quoted(library.parent_path()) +
                          " -Wl,-rpath," + Quoted(host.parent_path()) + " -lm");
    }

    fs::path folder_;
};

}  // namespace codegentest
