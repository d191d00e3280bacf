// The host's own time-based blocks. Each is a dialog of numeric parameters (all tunable),
// a port layout and an execution object that reads and writes the signal buffers.
#pragma once

#include <korrin/block/kr_block.h>

#include <string>
#include <vector>

struct KRLoggedRow;
class KRLogSink;

// What a host block type is: its name, block-type code, signal ports and parameters with
// their default texts.
struct knHostBlockType {
    const char* typeName;
    int code;
    int numInputs;
    int numOutputs;
    std::vector<std::pair<const char*, const char*>> params;  // name, default text
};

class knHostBlock : public KRBlock {
public:
    knHostBlock(const knHostBlockType& type, KRBlockContext* context);
    knHostBlock(const knHostBlock& other) = default;

    // The evaluated parameters of the last good check, by parameter index.
    const std::vector<double>& param(int index) const { return values_.at(static_cast<std::size_t>(index)); }
    double scalar(int index) const { return param(index).front(); }

    // Every parameter real, numeric and not empty; the block's own checks after that.
    void CheckPrmsAndCreateDlgPrmCache(int mode) override;                  // 32
    void InitOrCheckPreCompileData() override;                               // 35 from the port layout
    // Raises "Korrin:BlockParameterError" naming the block and the parameter.
    [[noreturn]] void parameterError(int index, const std::string& problem) const;

protected:
    virtual void checkValues() const {}
    // The ports' and the sample times' pre-compile data.
    virtual void declarePorts() = 0;
    knSampleTimePtr periodicOrContinuous(int sampleTimeParam) const;

private:
    const knHostBlockType* type_;       // static
    std::vector<std::vector<double>> values_;
};

// The rows a "SignalLogger" block recorded; null for any other block.
const std::vector<KRLoggedRow>* knLoggedRowsOf(const KRBlock& block);
// Forgets the rows of a logger (a new run starts); other blocks are left alone.
void knClearLoggedRows(KRBlock& block);
// Sends a logger's rows to sink instead of keeping them; false for any other block.
bool knSetLogSink(KRBlock& block, KRLogSink* sink);
// The elements of a logger's rows once compiled; -1 for any other block.
int knLoggedWidthOf(const KRBlock& block);
