// Generating a C program from a model: the program runs the model from its start to its stop
// time on the host simulation loop's schedule (the same sample-time hits, variable hits,
// tolerance and last step at the stop time) and prints what its signal loggers record, so that
// its rows can be compared with a simulation's bit for bit.
//
// The program prints, in this order: a line `model "<name>"`, one line `logger <k> "<name>"`
// per logger (names with the code generator's escapes: backslash, quote and question mark
// after a backslash, printable ASCII as it is, any other byte as a backslash and three octal
// digits), then one line per logged row: `<k> <time> <value>...`, numbers in C's hexadecimal
// form (%a).
#pragma once

#include <korrin/model/kr_model.h>

#include <iosfwd>
#include <string>
#include <vector>

class KRModel;

inline constexpr const char* knGeneratedModelFile = "model.c";

struct knGeneratedProgram {
    std::vector<std::string> files;    // every file written, the program's (model.c) first
    std::vector<std::string> loggers;  // logger names by the number their rows carry
};

// Links the model unless it is linked, constructs the code of every block and writes
// folder/model.c and the target header it includes (the folder is made when missing). While it
// runs, the host-environment functions "halvexCgSetup" (given a block handle and a subgraph
// name, a file name inside the folder made of the name's safe characters) and
// "halvexBuildInfo" are the generator's. Raises host diagnostics: the blocks' own,
// "Korrin:CodeGenUnsupportedBlock" for a block without code, "Korrin:CodeGenerationError" for a
// request the code generator refused (naming the block whose code asked), and
// "Korrin:CodeGenFileError" for a file that cannot be written. Nothing is written unless the
// whole program could be made.
knGeneratedProgram knGenerateModelCode(KRModel& model, const std::string& folder);

// What a generated program printed.
struct knProgramOutput {
    struct Logger {
        std::string name;
        std::vector<KRLoggedRow> rows;
    };
    std::string model;
    std::vector<Logger> loggers;  // by number
};
// Raises "Korrin:CodeGenOutputError" naming the line that is not of the form above.
knProgramOutput knReadProgramOutput(std::istream& in);
