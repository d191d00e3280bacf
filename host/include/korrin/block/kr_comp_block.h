// What compiling gives a host block (KRCompBlock) and what the block says about its ports
// before compiling (knBlock). Ports are graphical ports; an index the block lacks raises
// "Korrin:InvalidPort".
#pragma once

#include <korrin/block/kn_port.h>
#include <korrin/model/kn_sample_time.h>
#include <korrin/block/kr_root_block.h>

#include <string>
#include <vector>

class KRExecBlock;

// Data type identifiers.
inline constexpr int knDataTypeInherited = -1;
inline constexpr int knDataTypeDouble = 0;
inline constexpr int knDataTypeBoolean = 8;
inline constexpr int knDataTypeFcnCall = 9;

// A compiled port. -1 means not yet known (inherited) for width, data type, complexity, frame
// data and the two modes.
struct KRCompPortData {
    int width = -1;
    KrDims dims = KrDims::DYN_DIMS;
    int dimsLevel = 0;       // how far propagation got with the dims; the propagation's own scale
    int dataType = knDataTypeInherited;
    int complexity = -1;     // 0 real, 1 complex
    int frameData = -1;      // 0 sample-based, 1 frame-based
    int samplingMode = -1;
    int dimensionsMode = -1;
    knSampleTimePtr ts;      // null until known

    // Known dims set the width too.
    void setDims(const KrDims& known);
};

// A work vector of the block.
struct KRCompDWork {
    int width = 0;
    int dataType = knDataTypeDouble;
    int complexity = 0;
    std::string name;
    std::string gnxIdentifier;  // the generated code's name for it
};

// Another block's port reached through a line (virtual blocks walked through).
struct knBoundedPort {
    KRBlock* block;
    int port;  // graphical
};

class KRCompBlock : public KRRootBlock {
public:
    // Sizes the compiled ports to the current graphical ports, all unknown, and forgets every
    // other compiled datum.
    void resetCompiledData();
    int getCompNumInputPorts() const { return static_cast<int>(compInputs_.size()); }
    int getCompNumOutputPorts() const { return static_cast<int>(compOutputs_.size()); }
    KRCompPortData& getCompInputPort(int port);
    KRCompPortData& getCompOutputPort(int port);
    const KRCompPortData& getCompInputPort(int port) const;
    const KRCompPortData& getCompOutputPort(int port) const;

    int getCompInputPortWidth(int port) const { return getCompInputPort(port).width; }
    int getCompOutputPortWidth(int port) const { return getCompOutputPort(port).width; }
    // This host has no alias types: the port's own data type.
    int getCompInputPortAliasedThruDataType(int port) const { return getCompInputPort(port).dataType; }
    int getCompOutputPortAliasedThruDataType(int port) const { return getCompOutputPort(port).dataType; }
    void setCompInputPortDataType(int port, int type) { getCompInputPort(port).dataType = type; }
    void setCompOutputPortDataType(int port, int type) { getCompOutputPort(port).dataType = type; }
    void setCompInputPortComplexSignal(int port, int c) { getCompInputPort(port).complexity = c; }
    void setCompOutputPortComplexSignal(int port, int c) { getCompOutputPort(port).complexity = c; }
    // Known dims set the width too.
    void setCompInputPortDims(int port, const KrDims& dims);
    void setCompOutputPortDims(int port, const KrDims& dims);
    void setCompInputPortSamplingMode(int port, int mode) { getCompInputPort(port).samplingMode = mode; }
    void setCompInputPortDimensionsMode(int port, int mode) { getCompInputPort(port).dimensionsMode = mode; }
    void setCompOutputPortSamplingMode(int port, int mode) { getCompOutputPort(port).samplingMode = mode; }
    void setCompOutputPortDimensionsMode(int port, int mode) { getCompOutputPort(port).dimensionsMode = mode; }
    void setCompInputPortTs(int port, const knSampleTimePtr& ts) { getCompInputPort(port).ts = ts; }
    void setCompOutputPortTs(int port, const knSampleTimePtr& ts) { getCompOutputPort(port).ts = ts; }

    // Compiled sample times, each with its index in the model's table (-1 when it has none).
    void setCompNumSampleTimes(int n);
    void setCompSampleTime(int j, const knSampleTimePtr& ts, int tableIdx);
    int getCompNumSampleTimes() const { return static_cast<int>(compTs_.size()); }
    const knSampleTimePtr& getCompSampleTime(int j) const;
    int getCompSampleTimeIdx(int j) const;
    // The task the block's function calls and their enable and disable notices run in: that
    // of its first sample time, or of its subgraph block's for a block inside a subgraph; -1
    // when it has none. Known from compilation on, so that an execution object can read it
    // when it is made.
    int getTaskIndex() const { return taskIdx_; }
    void setTaskIndex(int task) { taskIdx_ = task; }

    // Work vectors; raise "Korrin:InvalidDWork" for an index out of range.
    void setCompNumDWork(int n);
    int getCompNumDWork() const { return static_cast<int>(dwork_.size()); }
    void setCompDWorkInfo(int i, int width, int dataType, int complexity);
    void setCompDWorkName(int i, const std::string& name);
    void setCompDWorkGNXIdentifier(int i, const std::string& identifier);
    const KRCompDWork& getCompDWork(int i) const;

    // The number of run-time parameters the block registers after propagation.
    void setCompNumRuntimeParams(int n);
    int getCompNumRuntimeParams() const { return numRuntimeParams_; }

    // The block's execution object, set by whoever links the model and cleared when it goes;
    // a copy starts with none.
    KRExecBlock* getSimBlockForBlock() const { return simBlock_; }
    void setSimBlockForBlock(KRExecBlock* block) { simBlock_ = block; }

    // Connectivity of the compiled model, filled by whoever compiles it.
    const std::vector<knBoundedPort>& getBoundedSrcsOfInputPort(int port) const;
    const std::vector<knBoundedPort>& getBoundedDstsOfOutputPort(int port) const;
    void setBoundedSrcsOfInputPort(int port, std::vector<knBoundedPort> sources);
    void setBoundedDstsOfOutputPort(int port, std::vector<knBoundedPort> destinations);

protected:
    KRCompBlock(std::string typeName, KRBlockContext* context) : KRRootBlock(std::move(typeName), context) {}
    // Compiled data belongs to the model the source was compiled in: the copy has none.
    KRCompBlock(const KRCompBlock& other) : KRRootBlock(other) {}
    ~KRCompBlock() = default;

private:
    struct CompSampleTime {
        knSampleTimePtr ts;
        int tableIdx;
    };
    void checkPort(const std::vector<KRCompPortData>& ports, int port, const char* side) const;
    KRCompDWork& dwork(int i);

    std::vector<KRCompPortData> compInputs_;
    std::vector<KRCompPortData> compOutputs_;
    std::vector<CompSampleTime> compTs_;
    std::vector<KRCompDWork> dwork_;
    int numRuntimeParams_ = 0;
    int taskIdx_ = -1;
    KRExecBlock* simBlock_ = nullptr;                 // not owned
    std::vector<std::vector<knBoundedPort>> srcs_;    // per compiled input
    std::vector<std::vector<knBoundedPort>> dsts_;    // per compiled output
};

// A port as the block declares it before compiling. Unset fields are inherited (-1), dims
// dynamic; inputs feed through directly unless the block says otherwise.
struct knPreCompPortData {
    int dataType = knDataTypeInherited;
    int complexity = -1;
    int frameData = -1;
    KrDims dims = KrDims::DYN_DIMS;
    bool directFeedthrough = true;         // inputs
    bool explicitFCEnableDisable = false;  // outputs
};

class knBlock : public KRCompBlock {
public:
    // Ports are sized to the graphical ports when first set after a change of ports.
    void setPreCompInputPortDataType(int port, int type) { preCompInput(port).dataType = type; }
    void setPreCompOutputPortDataType(int port, int type) { preCompOutput(port).dataType = type; }
    void setPreCompInputPortComplexSignal(int port, int c) { preCompInput(port).complexity = c; }
    void setPreCompOutputPortComplexSignal(int port, int c) { preCompOutput(port).complexity = c; }
    void setPreCompInputPortFrameData(int port, int f) { preCompInput(port).frameData = f; }
    void setPreCompOutputPortFrameData(int port, int f) { preCompOutput(port).frameData = f; }
    void setPreCompInputPortDims(int port, const KrDims& dims) { preCompInput(port).dims = dims; }
    void setPreCompOutputPortDims(int port, const KrDims& dims) { preCompOutput(port).dims = dims; }
    void setPreCompInputPortDirectFeedThrough(int port, bool on) { preCompInput(port).directFeedthrough = on; }
    void setPreCompOutputPortExplicitFCEnableDisable(int port, bool on)
    {
        preCompOutput(port).explicitFCEnableDisable = on;
    }
    void setPreCompInputScalarExpansion(bool on) { inputScalarExpansion_ = on; }
    bool getPreCompInputScalarExpansion() const { return inputScalarExpansion_; }

    // Setting sample time j makes the block have at least j + 1. Negative counts and
    // indexes, and reading one the block lacks, raise "Korrin:InvalidSampleTime".
    void setPreCompNumSampleTimes(int n);
    void setPreCompSampleTime(int j, const knSampleTimePtr& ts);
    int getPreCompNumSampleTimes() const { return static_cast<int>(preCompTs_.size()); }
    const knSampleTimePtr& getPreCompSampleTime(int j) const;

    // Ports without anything set read as the defaults.
    knPreCompPortData getPreCompInputPort(int port) const;
    knPreCompPortData getPreCompOutputPort(int port) const;
    // Forgets every port's pre-compile data, the sample times and scalar expansion.
    void resetPreCompData();
    // resetCompiledData, then each compiled port starts from its pre-compile data.
    void initCompiledDataFromPreComp();

protected:
    knBlock(std::string typeName, KRBlockContext* context) : KRCompBlock(std::move(typeName), context) {}
    knBlock(const knBlock& other) = default;
    ~knBlock() = default;

private:
    knPreCompPortData& preCompInput(int port);
    knPreCompPortData& preCompOutput(int port);
    knPreCompPortData& preCompPort(std::vector<knPreCompPortData>& ports, int port, int numGr, const char* side);

    std::vector<knPreCompPortData> preCompInputs_;
    std::vector<knPreCompPortData> preCompOutputs_;
    std::vector<knSampleTimePtr> preCompTs_;
    bool inputScalarExpansion_ = true;
};
