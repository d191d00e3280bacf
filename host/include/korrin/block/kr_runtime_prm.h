// Run-time parameters: the values a block's tunable parameters have while the model runs.
// The host keeps them current when the user tunes a parameter.
#pragma once

#include <korrin/diagnostics/kn_diagnostics.h>

#include <string>
#include <vector>

class KRBlock;
class KRPrmDesc;

// The description of a run-time parameter that is registered as it is, without a transform.
struct KrNoTransformRTPrmAttribs {
    KrNoTransformRTPrmAttribs(int runTimeIdx, const std::string& name, int numDims, const int* dims,
                              int dataType, int complexity, const KRPrmDesc* desc);

    int runTimeIdx;
    std::string name;
    std::vector<int> dims;
    int dataType;
    int complexity;
    const KRPrmDesc* desc;  // not owned; may be null
};

// One run-time parameter of a block: its index, name, dims and current real values.
class KRRunTimePrm {
public:
    KRRunTimePrm(int runTimeIdx, std::string name, int dialogPrmIdx);

    int getRunTimeIdx() const { return runTimeIdx_; }
    const std::string& getName() const { return name_; }
    // The dialog parameter the values come from; -1 for one registered without descriptor.
    int getDialogPrmIdx() const { return dialogPrmIdx_; }
    const std::vector<int>& getDims() const { return dims_; }
    int getNumElements() const { return static_cast<int>(values_.size()); }
    const double* getData() const { return values_.empty() ? nullptr : values_.data(); }  // null when empty
    // Changes the value live; the dims become a row of the values' length (0 by 0 when empty).
    void setValues(std::vector<double> values);
    void setValues(std::vector<int> dims, std::vector<double> values);

private:
    int runTimeIdx_;
    std::string name_;
    int dialogPrmIdx_;
    std::vector<int> dims_;
    std::vector<double> values_;
};

// Registers a parameter without descriptor; dataFormat and the two flags are kept for the
// library. Returns a diagnostic with items when the index is not below the block's number of
// compiled run-time parameters; null on success. Registering an index again replaces it.
knsvDiagnosticPtr knRegRunTimeParam(KRBlock* block, const KrNoTransformRTPrmAttribs& attribs, int dataFormat,
                                    bool flag1, bool flag2);
// The block has no run-time parameters afterwards.
void knDestroyAllBlockRuntimeParams(KRBlock* block);
