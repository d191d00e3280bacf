// Turning a model description into a host model: the block types it needs, and the blocks,
// dialog texts, lines and loggers. Every host error while building comes back as a
// ModelFileError at the place of the part that caused it.
#pragma once

#include "ModelDescription.h"

#include <korrin/model/kr_block_library.h>

#include <optional>
#include <string>
#include <vector>

class KRBlock;
class KRModel;

namespace hxrun {

// Where the block library comes from: the command line, else the model file (relative to its
// folder), else HX_BLOCK_LIBRARY, else the library built with the runner.
struct LibraryChoice {
    std::string path;
    std::string place;   // "library" when the model file chose it, else ""
};
LibraryChoice ChooseLibrary(const std::optional<std::string>& commandLine,
                            const ModelDescription& model, const std::string& modelFolder);

// The host's own block types, and the block library's once a model needs a type the host
// lacks.
class BlockTypes {
public:
    BlockTypes();

    // Loads the library at path unless a type of the model is the host's or loaded already.
    // ModelFileError at blocks[i].type for a type still unknown, and at libraryPlace (or for
    // the whole file) when the library does not load.
    void require(const ModelDescription& model, const std::string& libraryPath,
                 const std::string& libraryPlace);
    // Loads the library at path unless loaded already; ModelFileError for the whole file
    // when it does not load.
    void load(const std::string& libraryPath, const std::string& libraryPlace = "");

    const KRPrototypeTable& table() const { return table_; }

private:
    KRPrototypeTable table_;   // prototypes not owned: the host's and the library's live on
    bool libraryLoaded_ = false;
};

// A signal the run records: one of the file's logged signals, or a logger block it holds.
struct LoggedSignal {
    std::string label;
    std::string loggerName;   // the "SignalLogger" block that records it
    std::string place;        // "log[1]" or "blocks[4]"
    std::string gatewayName = {};   // the gateway the runner placed before the logger, if any
};

// The gateway that takes a discrete-event signal out to the logger; the runner adds one per
// logged output of a discrete-event block.
inline constexpr const char* kDiscreteEventDomain = "HalvexDDv2";
inline constexpr const char* kDiscreteEventOutputGateway = "HX2KRGateway";

// Builds the blocks, their dialog texts, the lines and a logger for each logged signal (with
// a gateway before it for an output of a discrete-event block); returns every signal the run
// records, the file's logged ones first. A line or a logged signal at a port that the block's
// settings hide is refused at its place.
std::vector<LoggedSignal> BuildModel(const ModelDescription& description, KRModel& model);

// What the host does when a dialog is applied: evaluates the texts and lays out the ports, so
// that the block shows the ports its settings call for. False when the block refuses its
// texts; compiling reports why.
bool LayOutPorts(KRBlock& block);

// The path the host gives the block of that name in messages.
std::string BlockPathOf(const KRModel& model, const std::string& blockName);

}  // namespace hxrun
