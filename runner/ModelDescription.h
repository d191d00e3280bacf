// A model as the model file describes it, checked for shape and for names that refer to
// each other, but not yet against any block type. Every part keeps its place in the file
// ("blocks[2].params.Capacity") so that later errors can point back to it.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace hxrun {

// The logger block type the host offers; the runner adds one per logged signal, and reports
// those the file places itself under their names.
inline constexpr const char* kLoggerType = "SignalLogger";

// A port of a block by its logical index, counting from 0.
struct PortRef {
    std::string block;
    int port = 0;
    std::string text;    // as written: "Queue:2"
    std::string place;   // "signalLines[0].to[1]"
};

struct ParamSpec {
    std::string name;
    std::string text;    // the dialog text
    std::string place;
};

struct BlockSpec {
    std::string name;
    std::string type;
    std::vector<ParamSpec> params;   // in the order written
    std::string place;               // "blocks[2]"
};

// A signal line may feed several inputs; an entity line has exactly one destination.
struct LineSpec {
    PortRef from;
    std::vector<PortRef> to;
    std::string place;
};

struct LogSpec {
    PortRef signal;      // an output port
    std::string label;   // what the summary and the CSV call it
    std::string place;
};

struct ModelDescription {
    std::string name = "model";
    std::string description;              // free text the summary shows
    double startTime = 0.0;
    double stopTime = 10.0;
    std::optional<std::string> library;   // path of the block library, when the file names one
    std::vector<BlockSpec> blocks;
    std::vector<LineSpec> signalLines;
    std::vector<LineSpec> entityLines;
    std::vector<LogSpec> logs;

    // The block of that name; null when there is none.
    const BlockSpec* findBlock(const std::string& name) const;
    BlockSpec* findBlock(const std::string& name);
};

// A model file that cannot be used, with the place in the file it is about ("" for the whole
// file).
class ModelFileError : public std::runtime_error {
public:
    ModelFileError(std::string place, const std::string& message);

    const std::string& place() const { return place_; }
    const std::string& message() const { return message_; }
    // "place: message", whole even where what() would end at a NUL the file holds.
    std::string text() const { return place_.empty() ? message_ : place_ + ": " + message_; }

private:
    std::string place_;
    std::string message_;
};

}  // namespace hxrun
