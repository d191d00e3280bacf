/*
 * Implements the host's built-in blocks: sources, gain, unit delay, logger and a function-call
 * pair. Each block class takes its name, port counts and default parameter texts from a static
 * type record and supplies a port layout, an execution object and a code emitter.
 * CheckPrmsAndCreateDlgPrmCache has to succeed first, because it fills the values that
 * declarePorts and the execution objects read. The execution objects refer back to their block
 * instead of copying it, so the block must outlive them. A prototype of each type goes into the
 * table at the end, and free functions give access to the logger's rows and sink.
 */
#include "timebased/kr_host_blocks.h"

#include <korrin/model/kr_block_library.h>
#include <korrin/sim/kr_exec_block.h>
#include <korrin/sim/kr_fcn_call_exec_block.h>
#include <korrin/model/kr_model.h>

#include "codegen/kn_host_block_code.h"
#include "diagnostics/kn_raise.h"

#include <cmath>
#include <map>
#include <memory>

namespace {
// ---------------------------------------------------------------------------------------------
// Dialogs: one list of descriptors per type, for the life of the process.

KRPrmDesc* const* descriptorsOf(const knHostBlockType& type)
{
    // Two maps because the dialog needs a plain array of pointers while something has to own the
    // descriptors. Map entries do not move and a list is built only once, so the returned array
    // stays valid.
    static std::map<std::string, std::vector<std::unique_ptr<KRPrmDesc>>> owned;
    static std::map<std::string, std::vector<KRPrmDesc*>> lists;
    auto& list = lists[type.typeName];
    // Empty means not built yet: even a type without parameters ends up with one entry, the
    // closing null.
    if (list.empty()) {
        auto& descs = owned[type.typeName];
        for (const auto& [name, text] : type.params) {
            descs.push_back(std::make_unique<KRStringPrmDesc>(name, "", 0, "Parameters", KRStringOrId(name), 0, 0, "",
                                                              "", 0, nullptr));
            list.push_back(descs.back().get());
        }
        // Ends the array, as its length is not returned with it.
        list.push_back(nullptr);
    }
    return list.data();
}

// ---------------------------------------------------------------------------------------------
// Execution objects

double* input(const KRExecBlock& exec, int port) { return static_cast<double*>(exec.getInputSignalPtr(port)); }
double* output(const KRExecBlock& exec, int port) { return static_cast<double*>(exec.getOutputSignalPtr(port)); }

// Elementwise value i of a parameter given as a scalar or one value per element.
double elementOf(const std::vector<double>& values, int i) { return values.size() == 1 ? values[0] : values[i]; }

// Sources compute their output from the time.
template <class Compute>
class knSourceExec : public KRExecBlock {
public:
    // compute is called with the block, the time and the element index, and returns the value of
    // that one element.
    knSourceExec(const knHostBlock& block, Compute compute) : block_(block), compute_(compute) {}
    void InitialOutput() override { Output(); }
    void Output() override
    {
        double* y = output(*this, 0);
        const int width = block_.getCompOutputPortWidth(0);
        // Parameters are read through the block at every call, so values accepted by a later check
        // show up in the next output.
        for (int i = 0; i < width; ++i)
            y[i] = compute_(block_, getCurrentTime(), i);
    }

private:
    const knHostBlock& block_;
    Compute compute_;
};
template <class Compute>
KRExecBlock* makeSource(const knHostBlock& block, Compute compute)
{
    return new knSourceExec<Compute>(block, compute);
}

class knGainExec : public KRExecBlock {
public:
    explicit knGainExec(const knHostBlock& block) : block_(block) {}
    void InitialOutput() override { Output(); }
    void Output() override
    {
        const double* u = input(*this, 0);
        double* y = output(*this, 0);
        const int width = block_.getCompOutputPortWidth(0);
        // elementOf uses a single gain for all elements and otherwise indexes without a check;
        // DoPostPropagationTasks of the block refuses a gain whose length does not fit the width.
        for (int i = 0; i < width; ++i)
            y[i] = elementOf(block_.param(0), i) * u[i];
    }

private:
    const knHostBlock& block_;
};

class knUnitDelayExec : public KRExecBlock {
public:
    explicit knUnitDelayExec(const knHostBlock& block) : block_(block) {}
    void Start() override
    {
        // The initial condition is copied here, so a later change to it has no effect until the
        // next Start, which also discards the state of an earlier run.
        state_.resize(static_cast<std::size_t>(block_.getCompOutputPortWidth(0)));
        for (std::size_t i = 0; i < state_.size(); ++i)
            state_[i] = elementOf(block_.param(0), static_cast<int>(i));
    }
    void InitialOutput() override { Output(); }
    void Output() override
    {
        double* y = output(*this, 0);
        // Reads only the state, never the input, which is why the block can declare its input
        // without direct feedthrough. With initial condition 0 and inputs 5, 7, 9 the outputs are
        // 0, 5, 7.
        for (std::size_t i = 0; i < state_.size(); ++i)
            y[i] = state_[i];
    }
    void Update() override
    {
        const double* u = input(*this, 0);
        // Must come after Output in the step, or the delay would vanish; the simulation runs all
        // Output calls before the first Update.
        for (std::size_t i = 0; i < state_.size(); ++i)
            state_[i] = u[i];
    }

private:
    const knHostBlock& block_;
    std::vector<double> state_;
};

int loggedWidthOf(const knHostBlock& logger)
{
    // Counted in doubles: a complex element takes two, so a complex signal of width 3 gives rows
    // of 6.
    return logger.getCompInputPortWidth(0) * (logger.getCompInputPort(0).complexity == 1 ? 2 : 1);
}

// A row costs one call when a sink takes it; kept rows grow with the run.
class knLoggerExec : public KRExecBlock {
public:
    // The width is fixed here, so the block's compiled port data must be in place when the
    // execution object is created.
    knLoggerExec(const knHostBlock& block, std::vector<KRLoggedRow>& rows, KRLogSink* const& sink)
        : rows_(rows), sink_(sink), width_(loggedWidthOf(block))
    {
    }
    void Output() override
    {
        const double* u = input(*this, 0);
        // The sink gets a pointer to the live input buffer, which later steps overwrite; a kept
        // row is a copy.
        if (sink_)
            sink_->row(getCurrentTime(), u, width_);
        else
            rows_.push_back({getCurrentTime(), std::vector<double>(u, u + width_)});
    }

private:
    std::vector<KRLoggedRow>& rows_;  // the block's
    KRLogSink* const& sink_;          // the block's, so that a sink set after link is used; null keeps the rows
    int width_;
};

class knFcnCallGeneratorExec : public KRFcnCallExecBlock {
public:
    // Turns the block's own sample time into its index in the model and that into a task, so the
    // call runs under the task that setSampleTimeTask may have assigned.
    void Output() override { runFcnCallAtOutputPort(0, getSampleTimeTaskIdx(getBlockSampleTimeIdx(0))); }
};

// Each call holds the data input and counts.
class knFcnCallSubsystemExec : public KRFcnCallExecBlock {
public:
    explicit knFcnCallSubsystemExec(const knHostBlock& block) : block_(block) {}
    void Output() override
    {
        const double* u = input(*this, 0);
        double* held = output(*this, 0);
        for (int i = 0; i < block_.getCompOutputPortWidth(0); ++i)
            held[i] = u[i];
        *output(*this, 1) = calls_ + 1.0;
    }
    void Update() override { ++calls_; }

private:
    const knHostBlock& block_;
    double calls_ = 0.0;
};

// ---------------------------------------------------------------------------------------------
// Block types

template <class Derived>
class knHostBlockOf : public knHostBlock {
public:
    using knHostBlock::knHostBlock;
    // Works only if each block class passes itself as Derived. The copy constructor takes over the
    // checked parameter values, and for a logger also its rows and its sink pointer.
    KRBlock* Copy() const override { return new Derived(static_cast<const Derived&>(*this)); }
};

// Declares a real, non-frame port. A block that needs another complexity has to set it after this
// call, or it is overwritten.
void declareOutput(knHostBlock& block, int port, const KrDims& dims, int dataType = knDataTypeDouble)
{
    block.setPreCompOutputPortDims(port, dims);
    block.setPreCompOutputPortDataType(port, dataType);
    block.setPreCompOutputPortComplexSignal(port, 0);
    block.setPreCompOutputPortFrameData(port, 0);
}

void declareInput(knHostBlock& block, int port, bool feedthrough, int dataType = knDataTypeDouble,
                  const KrDims& dims = KrDims::DYN_DIMS)
{
    block.setPreCompInputPortDims(port, dims);
    block.setPreCompInputPortDataType(port, dataType);
    // A function-call port carries no numeric signal, so it is not declared as real like the
    // others.
    block.setPreCompInputPortComplexSignal(port, dataType == knDataTypeFcnCall ? -1 : 0);
    block.setPreCompInputPortFrameData(port, 0);
    block.setPreCompInputPortDirectFeedThrough(port, feedthrough);
}

void oneSampleTime(knHostBlock& block, const knSampleTimePtr& ts)
{
    block.setPreCompNumSampleTimes(1);
    block.setPreCompSampleTime(0, ts);
}

// The initializers are the type name, its code, the number of inputs and outputs, and the
// parameters with their default texts. A parameter's position in this list is the index passed to
// param, scalar and parameterError.
const knHostBlockType constantType{"Constant", 2, 0, 1, {{"Value", "1"}}};
class knConstantBlock : public knHostBlockOf<knConstantBlock> {
public:
    explicit knConstantBlock(KRBlockContext* context) : knHostBlockOf(constantType, context) {}
    void declarePorts() override
    {
        // The output is as wide as the value, so the source can index the value directly without
        // elementOf.
        declareOutput(*this, 0, KrDims({static_cast<int>(param(0).size())}));
        // Takes part in every step, so a changed value reaches the output at the next one.
        oneSampleTime(*this, knGetTsZOHContinuous());
    }
    KRExecBlock* CreateExecutionBlock() override
    {
        return makeSource(*this, [](const knHostBlock& b, double, int i) { return b.param(0)[i]; });
    }
    void GNXCG(knGNXBlock* code) override { knEmitConstantCode(*code, param(0)); }
};

const knHostBlockType stepType{"Step", 3, 0, 1, {{"Time", "1"}, {"Before", "0"}, {"After", "1"}, {"SampleTime", "0"}}};
class knStepBlock : public knHostBlockOf<knStepBlock> {
public:
    explicit knStepBlock(KRBlockContext* context) : knHostBlockOf(stepType, context) {}
    void declarePorts() override
    {
        declareOutput(*this, 0, KrDims());
        oneSampleTime(*this, periodicOrContinuous(3));
    }
    KRExecBlock* CreateExecutionBlock() override
    {
        // The step time itself already gives the After value. With sample time 0 the block adds no
        // steps, so with Time 1 and steps at 0.8 and 1.2 the change appears at 1.2.
        return makeSource(*this, [](const knHostBlock& b, double t, int) { return t >= b.scalar(0) ? b.scalar(2) : b.scalar(1); });
    }
    void GNXCG(knGNXBlock* code) override { knEmitStepCode(*code, scalar(0), scalar(1), scalar(2)); }
};

const knHostBlockType pulseType{"PulseGenerator", 4, 0, 1,
                                {{"Amplitude", "1"}, {"Period", "2"}, {"PulseWidth", "50"}, {"PhaseDelay", "0"}, {"SampleTime", "0"}}};
class knPulseBlock : public knHostBlockOf<knPulseBlock> {
public:
    explicit knPulseBlock(KRBlockContext* context) : knHostBlockOf(pulseType, context) {}
    void checkValues() const override
    {
        // The output divides by the period, so 0 must be refused here.
        if (!(scalar(1) > 0.0))
            parameterError(1, "must be positive");
        if (!(scalar(2) >= 0.0 && scalar(2) <= 100.0))
            parameterError(2, "must be a percentage from 0 to 100");
    }
    void declarePorts() override
    {
        declareOutput(*this, 0, KrDims());
        oneSampleTime(*this, periodicOrContinuous(4));
    }
    KRExecBlock* CreateExecutionBlock() override
    {
        return makeSource(*this, [](const knHostBlock& b, double t, int) {
            const double since = t - b.scalar(3);
            if (since < 0.0)
                return 0.0;
            const double period = b.scalar(1);
            // Time since the current pulse began. With period 2, width 50 and delay 0.5, t = 3.2
            // gives since 2.7, one whole period and phase 0.7; that is below 1, so the output is
            // the amplitude. At t = 4 the phase is 1.5 and the output 0.
            const double phase = since - std::floor(since / period) * period;
            return phase < period * b.scalar(2) / 100.0 ? b.scalar(0) : 0.0;
        });
    }
    void GNXCG(knGNXBlock* code) override { knEmitPulseCode(*code, scalar(0), scalar(1), scalar(2), scalar(3)); }
};

// Host discrete blocks a domain subgraph may take in carry codes it knows.
const knHostBlockType gainType{"Gain", 36, 1, 1, {{"Gain", "1"}}};
class knGainBlock : public knHostBlockOf<knGainBlock> {
public:
    explicit knGainBlock(KRBlockContext* context) : knHostBlockOf(gainType, context) {}
    void declarePorts() override
    {
        declareInput(*this, 0, true);
        declareOutput(*this, 0, KrDims::DYN_DIMS);
        oneSampleTime(*this, knCreateSampleTime(-1.0, 0.0));
    }
    void DoPostPropagationTasks() override
    {
        // The signal's width is known only after propagation, so this cannot be part of
        // checkValues. One element fits any width; three elements on a signal of width 4 raise an
        // error.
        const std::size_t n = param(0).size();
        if (n != 1 && static_cast<int>(n) != getCompOutputPortWidth(0))
            parameterError(0, "has " + std::to_string(n) + " elements for a signal of width " +
                                  std::to_string(getCompOutputPortWidth(0)));
    }
    KRExecBlock* CreateExecutionBlock() override { return new knGainExec(*this); }
    void GNXCG(knGNXBlock* code) override { knEmitGainCode(*code, param(0)); }
};

const knHostBlockType unitDelayType{"UnitDelay", 24, 1, 1, {{"InitialCondition", "0"}, {"SampleTime", "1"}}};
class knUnitDelayBlock : public knHostBlockOf<knUnitDelayBlock> {
public:
    explicit knUnitDelayBlock(KRBlockContext* context) : knHostBlockOf(unitDelayType, context) {}
    void checkValues() const override
    {
        // periodicOrContinuous would accept 0 as every step, but a unit delay needs a real period.
        if (!(scalar(1) > 0.0))
            parameterError(1, "must be positive");
    }
    void declarePorts() override
    {
        const int n = static_cast<int>(param(0).size());
        // A vector of initial conditions fixes the width of both ports, while a single one leaves
        // it open because elementOf spreads it over any width.
        const KrDims dims = n > 1 ? KrDims({n}) : KrDims::DYN_DIMS;
        declareInput(*this, 0, false, knDataTypeDouble, dims);
        declareOutput(*this, 0, dims);
        oneSampleTime(*this, periodicOrContinuous(1));
    }
    void DoPostPropagationTasks() override
    {
        const std::size_t n = param(0).size();
        if (n != 1 && static_cast<int>(n) != getCompOutputPortWidth(0))
            parameterError(0, "has " + std::to_string(n) + " elements for a signal of width " +
                                  std::to_string(getCompOutputPortWidth(0)));
    }
    KRExecBlock* CreateExecutionBlock() override { return new knUnitDelayExec(*this); }
    void GNXCG(knGNXBlock* code) override { knEmitUnitDelayCode(*code, param(0)); }
};

const knHostBlockType loggerType{"SignalLogger", 5, 1, 0, {}};
class knLoggerBlock : public knHostBlockOf<knLoggerBlock> {
public:
    explicit knLoggerBlock(KRBlockContext* context) : knHostBlockOf(loggerType, context) {}
    void declarePorts() override
    {
        declareInput(*this, 0, true);
        // Replaces the real-only setting made by declareInput, so it must follow that call.
        // loggedWidthOf later reads the resulting complexity.
        setPreCompInputPortComplexSignal(0, -1);
        oneSampleTime(*this, knCreateSampleTime(-1.0, 0.0));
    }
    // Passes references to the block's own rows and sink pointer, so results stay with the block
    // after the execution object is gone.
    KRExecBlock* CreateExecutionBlock() override { return new knLoggerExec(*this, rows_, sink_); }
    void GNXCG(knGNXBlock* code) override { knEmitLoggerCode(*code); }

    std::vector<KRLoggedRow> rows_;
    KRLogSink* sink_ = nullptr;  // not owned
};

const knHostBlockType fcnCallGeneratorType{"FcnCallGenerator", 6, 0, 1, {{"SampleTime", "1"}}};
class knFcnCallGeneratorBlock : public knHostBlockOf<knFcnCallGeneratorBlock> {
public:
    explicit knFcnCallGeneratorBlock(KRBlockContext* context) : knHostBlockOf(fcnCallGeneratorType, context) {}
    void checkValues() const override
    {
        // Refuses the 0 that periodicOrContinuous would turn into a call at every step.
        if (!(scalar(0) > 0.0))
            parameterError(0, "must be positive");
    }
    void declarePorts() override
    {
        declareOutput(*this, 0, KrDims(), knDataTypeFcnCall);
        // Has to follow declareOutput, which sets every port to real.
        setPreCompOutputPortComplexSignal(0, -1);
        setPreCompOutputPortExplicitFCEnableDisable(0, true);
        oneSampleTime(*this, periodicOrContinuous(0));
    }
    KRExecBlock* CreateExecutionBlock() override { return new knFcnCallGeneratorExec; }
    void GNXCG(knGNXBlock* code) override { knEmitFcnCallGeneratorCode(*code); }
};

// Input 1 is the function-call control port.
const knHostBlockType fcnCallSubsystemType{"FcnCallSubsystem", 7, 2, 2, {}};
class knFcnCallSubsystemBlock : public knHostBlockOf<knFcnCallSubsystemBlock> {
public:
    explicit knFcnCallSubsystemBlock(KRBlockContext* context) : knHostBlockOf(fcnCallSubsystemType, context)
    {
        setSubsystemKind(SubsystemKind::FcnCall);
        setGrControlPort(2, 1);
    }
    void declarePorts() override
    {
        declareInput(*this, 0, false);
        declareInput(*this, 1, false, knDataTypeFcnCall, KrDims());
        declareOutput(*this, 0, KrDims::DYN_DIMS);
        declareOutput(*this, 1, KrDims());
        oneSampleTime(*this, knCreateSampleTime(-1.0, -1.0));
    }
    KRExecBlock* CreateExecutionBlock() override { return new knFcnCallSubsystemExec(*this); }
    void GNXCG(knGNXBlock* code) override { knEmitFcnCallSubsystemCode(*code); }
};

template <class Block>
void addPrototype(KRPrototypeTable& table)
{
    // One static object per block type, so filling a second table registers the same prototype
    // again instead of making another.
    static Block* prototype = new Block(knGetBlockContext());  // for the life of the process
    table.add(prototype->getTypeName(), prototype);
}
}  // namespace

// ---------------------------------------------------------------------------------------------

knHostBlock::knHostBlock(const knHostBlockType& type, KRBlockContext* context)
    : KRBlock(type.typeName, context), type_(&type)
{
    // The block keeps a pointer to its type record, so the record must outlive the block; the
    // records in this file are static.
    setBlockTypeCode(type.code);
    setGrName(type.typeName);
    setGrNumInputPorts(type.numInputs);
    setGrNumOutputPorts(type.numOutputs);
    finalizeLogicalIdxAndPrmPortIdx();
    const int n = static_cast<int>(type.params.size());
    // The list and the count come from the same params, so the list holds n descriptors and the
    // closing null.
    kdi_prm_desc_list(getDialogInfo(), descriptorsOf(type));
    kdi_num_dialog_params(getDialogInfo(), n);
    KRDynamicDialogInfo* info = CreateAndInitDynamicInfo(n);
    if (!info)
        knsvThrowIExceptionFromDiagnostic(knsvCreateMemoryAllocationDiagnostic(), nullptr);
    setGrDynamicInfo(info);
    // Only the default texts are stored here. The numeric values stay empty until the first
    // successful check, and param throws before that.
    for (int i = 0; i < n; ++i)
        setGrPrmValue(i, type.params[static_cast<std::size_t>(i)].second);
}

void knHostBlock::parameterError(int index, const std::string& problem) const
{
    const knBlockHandle handle = getHandle();
    // The problem text completes a sentence and must have no full stop of its own: "must be
    // positive" becomes "The parameter 'Period' of '...' must be positive."
    const std::string message = "The parameter '" + std::string(type_->params.at(static_cast<std::size_t>(index)).first) +
                                "' of '" + getFullPath() + "' " + problem + ".";
    knsvThrowIExceptionFromDiagnostic(
        knsvCreateDiagnosticFromIdAndMsg(&handle, 1, "Korrin:BlockParameterError", message), nullptr);
}

void knHostBlock::CheckPrmsAndCreateDlgPrmCache(int /*mode*/)
{
    // Collected aside, so that an error at any parameter leaves the values in use as they were.
    std::vector<std::vector<double>> values;
    for (int i = 0; i < getGrNumDialogParams(); ++i) {
        const KrEvaledPrmValue* value = getGrEvaledDlgPrm(i);
        // Refusing empty values here is what lets scalar take the first element without a test.
        if (!value || !value->isDouble() || value->getNumElements() == 0 || value->isComplex())
            parameterError(i, "must be a real number or vector, not '" + getGrPrmValue(i) + "'");
        values.emplace_back(value->getRealData(), value->getRealData() + value->getNumElements());
        // Infinite values pass this loop; periodicOrContinuous refuses them for sample times.
        for (double v : values.back())
            if (std::isnan(v))
                parameterError(i, "must not be NaN");
    }
    // The new values go in before the block's own checks because checkValues reads them through
    // param and scalar.
    std::swap(values_, values);
    try {
        checkValues();
    } catch (...) {
        std::swap(values_, values);  // the last good values stay
        throw;
    }
}

void knHostBlock::InitOrCheckPreCompileData()
{
    // Clears what an earlier call declared, since the layout can depend on parameters that have
    // changed, such as the length of a constant.
    resetPreCompData();
    declarePorts();
}

knSampleTimePtr knHostBlock::periodicOrContinuous(int sampleTimeParam) const
{
    const double period = scalar(sampleTimeParam);
    if (period < 0.0 || !std::isfinite(period))
        parameterError(sampleTimeParam, "must be 0 (every step) or a positive period");
    // 0 gives a task that is hit at every step without adding any; 0.1 gives hits at multiples of
    // 0.1, with offset 0.
    return period == 0.0 ? knGetTsZOHContinuous() : knCreateSampleTime(period, 0.0);
}

const std::vector<KRLoggedRow>* knLoggedRowsOf(const KRBlock& block)
{
    const auto* logger = dynamic_cast<const knLoggerBlock*>(&block);
    // Points at the block's live list: a running logger without a sink adds to it,
    // knClearLoggedRows empties it, and it lasts no longer than the block.
    return logger ? &logger->rows_ : nullptr;
}

void knClearLoggedRows(KRBlock& block)
{
    if (auto* logger = dynamic_cast<knLoggerBlock*>(&block))
        logger->rows_.clear();
}

bool knSetLogSink(KRBlock& block, KRLogSink* sink)
{
    auto* logger = dynamic_cast<knLoggerBlock*>(&block);
    if (logger)
        logger->sink_ = sink;
    return logger != nullptr;
}

int knLoggedWidthOf(const KRBlock& block)
{
    const auto* logger = dynamic_cast<const knLoggerBlock*>(&block);
    return logger ? loggedWidthOf(*logger) : -1;
}

void knAddHostBlockPrototypes(KRPrototypeTable& table)
{
    // A new block type is known to the table only once it is listed here.
    addPrototype<knConstantBlock>(table);
    addPrototype<knStepBlock>(table);
    addPrototype<knPulseBlock>(table);
    addPrototype<knGainBlock>(table);
    addPrototype<knUnitDelayBlock>(table);
    addPrototype<knLoggerBlock>(table);
    addPrototype<knFcnCallGeneratorBlock>(table);
    addPrototype<knFcnCallSubsystemBlock>(table);
}
