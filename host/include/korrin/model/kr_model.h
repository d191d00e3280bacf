// A model: named blocks copied from prototypes, the signal and entity lines between their
// ports, and what compiling and linking make of them. The model owns its blocks, lines,
// compiled data and execution objects, and outlives its run.
//
// A session: add blocks and lines, set dialog texts and the times; compile; link; run (to the
// end, or in parts with pauses and tuning in between); read the logged rows; terminate. Each
// step does the ones before it that have not run yet. Every failure is a host diagnostic
// (knsvDiagnosticException) whose items name blocks by handle; blockPath turns a handle into
// the block's path, and an error raised while running leaves the time of the step in
// currentTime().
#pragma once

#include <korrin/diagnostics/kn_diagnostics.h>
#include <korrin/model/kn_sample_time.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

class KRBlock;
class KRPrototypeTable;
class KRSimulation;

// One row a signal logger recorded: the time of the step and the signal's elements.
struct KRLoggedRow {
    double time;
    std::vector<double> values;
};

// Takes the rows of a signal logger as they are recorded, so that a long run needs no memory
// for them.
class KRLogSink {
public:
    virtual ~KRLogSink() = default;
    // values: the signal's count elements (real and imaginary parts for a complex one); valid
    // only during the call.
    virtual void row(double time, const double* values, int count) = 0;
};

class KRModel {
public:
    // The prototypes must outlive the model.
    explicit KRModel(const KRPrototypeTable& prototypes, std::string name = "model");
    KRModel(const KRModel&) = delete;
    KRModel& operator=(const KRModel&) = delete;
    ~KRModel();  // terminates a run left open; destroys execution objects, then blocks

    const std::string& name() const;

    // Building; only before compiling ("Korrin:ModelCompiled" after).
    // A copy of the type's prototype, named, its dialog applied as placing a block does;
    // raises "Korrin:UnknownBlockType" and "Korrin:DuplicateBlockName" (also for an empty
    // name or one with '/').
    KRBlock& addBlock(const std::string& typeName, const std::string& blockName);
    // Sets the dialog text of the named parameter, then lets the block react to it (its
    // dialog callback, then its dialog controller, kr_dialog_controller.h) and applies the
    // dialog as a user's Apply does, so that the block's ports follow its values; a refused
    // value is raised by compile, not here. Raises
    // "Korrin:UnknownBlock" and "Korrin:UnknownParameter".
    void setParam(const std::string& blockName, const std::string& paramName, const std::string& text);
    // Output srcPort of src to input dstPort of dst, both logical port indexes; an output
    // may feed several inputs, an input has one source. A function-call control port is one
    // of the inputs; dstPort kControlPort names it without its number. Raises
    // "Korrin:InvalidPort" and "Korrin:InputAlreadyConnected".
    static constexpr int kControlPort = -1;
    void addSignalLine(const std::string& src, int srcPort, const std::string& dst, int dstPort);
    // Right connection port srcPort of src to left connection port dstPort of dst. Port types
    // must be compatible ("Korrin:IncompatiblePortTypes"); each port takes one line
    // ("Korrin:EntityLineFanOut"); "Korrin:InvalidPort" for a port the block lacks.
    void addEntityLine(const std::string& src, int srcPort, const std::string& dst, int dstPort);
    // Raises "Korrin:InvalidSimulationTime" unless finite with start <= stop. Defaults 0, 10.
    void setTimes(double startTime, double stopTime);

    // Queries
    KRBlock& block(const std::string& blockName) const;   // raises "Korrin:UnknownBlock"
    KRBlock* findBlock(const std::string& blockName) const;
    std::vector<KRBlock*> blocks() const;                  // in the order added
    // "<model>/<block>"; a block the model does not know (a compiled subgraph block, say)
    // gives its type name; null gives "".
    std::string blockPath(knBlockHandle block) const;
    // Every block path an item names, joined with ", ".
    std::string blockPaths(const knsvDiagnosticItem& item) const;
    double startTime() const;
    double stopTime() const;

    // Phases; each raises the first error as a host diagnostic. Compiling reports a warning
    // ("Korrin:Unconnected...Port") for every shown port of the model's blocks without a line:
    // an unconnected input reads 0, and what leaves an unconnected output is lost.
    void compile();
    void link();
    bool isCompiled() const;
    bool isLinked() const;
    // The model's one sample-time table, made by compile and used by the run.
    const std::vector<knSampleTimePtr>& sampleTimeTable() const;
    // The blocks the host runs, in order (blocks inside subgraphs are not in it; their
    // subgraph blocks are). Known after compile.
    std::vector<KRBlock*> sortedRunList() const;

    // Running
    void simulate();             // from the start (or a pause) to the stop time
    // Starts or continues; pauses after the last step not after time (at least one step runs).
    void runUntil(double time);
    // Paused only; a parameter that is not tunable raises "Korrin:ParameterNotTunable" and keeps
    // its text.
    void tune(const std::string& blockName, const std::string& paramName, const std::string& text);
    void terminate();            // ends a paused run (its blocks terminate); nothing when ended
    // Once *flag is not 0 the run pauses after the current step, as after runUntil; the flag
    // may be set from a signal handler. Null (the default) watches nothing.
    void setInterruptFlag(const volatile std::sig_atomic_t* flag);
    bool isPaused() const;
    bool isTerminated() const;
    double currentTime() const;  // the current or last step; the start time before the run

    // What a "SignalLogger" block recorded; raises "Korrin:UnknownBlock" for a name that is
    // no logger.
    const std::vector<KRLoggedRow>& loggedRows(const std::string& loggerName) const;
    // Sends the rows of the logger to sink instead of keeping them (null: keep them again);
    // the sink must outlive the run. Raises like loggedRows.
    void setLogSink(const std::string& loggerName, KRLogSink* sink);
    // The elements of each row of the logger (complex ones count twice); known after compile.
    int loggedWidth(const std::string& loggerName) const;

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};
