// The host's view of every discrete-event block: the host block operations that all such
// blocks answer alike, six operations of the library's own (slots 75 to 80), the steps every
// prototype is built with, and the helpers the blocks' dialog callbacks and checks use.
//
// The block owns its evaluated-parameter cache (replaced only by a check that passed, so a
// failed check keeps the last good one) and the injectors its parameters handed it. Its exec
// block belongs to the exec subgraph: the block only points to it, a copy starts without one,
// and the pointer is void once the host execution object it was made for is gone.
#pragma once

#include "framework/DomainRegistration.h"
#include "framework/HXBlockDialog.h"

#include <korrin/block/kr_block.h>

#include <memory>
#include <string>
#include <vector>

class BlkToBParamInjectorBase;
class DesData;
class HXBlockParamDefList;
class HXBlockParams;
class HXCompSubgraph;
class HXExecBlock;

// The domain port types of the entity connection ports (the domain name: DomainRegistration.h).
inline constexpr const char* kEntityInPortType = "HalvexDDv2.HXPortIn";
inline constexpr const char* kEntityOutPortType = "HalvexDDv2.HXPortOut";

using EvaluatedParamList = std::vector<const KrEvaledPrmValue*>;

class HXBlock : public DomainBlock {
public:
    HXBlock(const std::string& typeName, KRBlockContext* context);
    // Clones the cache for itself; no exec block, no injectors.
    HXBlock(const HXBlock& other);
    // Removes the block's run-time parameters, deletes its injectors and cache.
    ~HXBlock() override;

    // Host block operations (slot numbers on the right)
    // A plain host execution object; the exec block of an earlier link is forgotten.
    KRExecBlock* CreateExecutionBlock() override;                                      // 4
    knsvDiagnosticPtr CopyToGraph(KRGraph* graph, const std::string& name) override;   // 9
    const char* GetDomainName() const override;                                         // 23
    void DialogCallback(int item) override;                                             // 26 nothing
    // Generated code registers the exec block's signal ports with the run-time.
    void GNXCG(knGNXBlock* codeBlock) override;                                         // 30
    // Registers the run-time parameters of the type's dialog.
    void DoPostPropagationTasks() override;                                             // 28
    // Mode 0 evaluates the non-tunable parameters too; the errors are raised together.
    void EvalDlgPrms(int mode) override;                                                // 31
    // CheckParams on the evaluated values, then a new cache from the dialog; a failure
    // leaves the old cache in place.
    void CheckPrmsAndCreateDlgPrmCache(int mode) override;                              // 32
    // ApplyParams with the cache and a redraw; without a cache a block error.
    void UpdateStoredPrmValues() override;                                              // 33
    void DestroyDlgPrmCache() override;                                                 // 34 nothing
    // Double, real, sample-based scalar ports, no direct feedthrough, no scalar expansion,
    // one ZOH-continuous sample time.
    void InitOrCheckPreCompileData() override;                                          // 35
    // Double goes to every non-boolean port, function call leaves them as they are; the
    // ports' buffers hold doubles, so any other type is refused naming the block and port.
    void setCompInputPortDataTypeFcn(int port, int dataType) override;                  // 36
    void setCompOutputPortDataTypeFcn(int port, int dataType) override;                 // 37
    void setInputPortSamplingModeFcn(int port, int mode) override;                      // 48
    void setInputPortDimensionsModeFcn(int port, int mode) override;                    // 49

    // Library operations
    // Blocks with attribute signal ports add them to the subgraph's boundary ports.
    virtual void AddPropMediatorPorts(HXCompSubgraph* subgraph);                        // 75 nothing
    // Raises through ThrowBlockError when a value is refused; absent values are null.
    virtual void CheckParams(const EvaluatedParamList& params) = 0;                     // 76
    virtual void ApplyParams(HXBlockParams* params) = 0;                                // 77
    // Keeps the slots after it in place; nothing calls it.
    virtual bool ReservedQuery() const;                                                 // 78 false
    virtual HXExecBlock* CreateExecBlock();                                             // 79 null
    virtual void SetDefaultDialogValues() = 0;                                          // 80

    // Fields
    int GetNumSignalInputs() const { return numSignalInputs_; }
    void SetNumSignalInputs(int n) { numSignalInputs_ = n; }
    int GetNumSignalOutputs() const { return numSignalOutputs_; }
    void SetNumSignalOutputs(int n) { numSignalOutputs_ = n; }
    HXBlockParams* GetParams() const { return params_.get(); }
    // Takes the set; the old one is released to the caller's care, not deleted.
    void SetParams(HXBlockParams* params);
    // Null once the host execution object it was made for is gone.
    HXExecBlock* GetExecBlock() const;
    // Remembers the block's current host execution object with it.
    void SetExecBlock(HXExecBlock* execBlock);
    void ClearExecBlock() { SetExecBlock(nullptr); }

    // Prototype building, in this order (BuildPrototype runs the steps after construction).
    void SetDisplayName(const std::string& name) { setGrName(name); }
    void SetLogicalPorts(int numInputs, int numOutputs);
    void SetEntityPorts(int numLeft, int numRight);
    void SetEntityInputPorts(int n);
    void SetEntityOutputPorts(int n);
    void SetBlockOptions();
    // Builds the type's dialog from the list, registers it and installs it with the default
    // values. False when the host could not make the block's dialog state: the error is
    // shown and the block is destroyed. The first dialog registered for a type serves every
    // block of it, so a later list for the same type is not used.
    static bool InstallDialog(HXBlock* block, const HXBlockParamDefList* definitions);
    // Display name, ports, options and dialog for a block just constructed; deletes the list.
    // Null when installation destroyed the block.
    static HXBlock* BuildPrototype(HXBlock* block, const std::string& displayName, int numLeft,
                                   int numRight, HXBlockParamDefList* definitions);

    // The type's dialog and current (unevaluated) dialog values, parameter i in dialog order.
    HXBlockDialog* GetDialog() const;
    // Raises when the type has no dialog or no parameter i.
    const KRPrmDesc* GetParamDesc(int i) const;
    bool GetBooleanDialogValue(int i) const;
    int GetEnumDialogValue(int i) const;  // option index
    std::string GetStringDialogValue(int i) const;
    // Label of option j of popup i; raises for an option it lacks.
    std::string GetEnumItemString(int i, int j) const;
    void SetEnumDialogValue(int i, int j);
    void SetBooleanDialogValue(int i, bool value);  // "on" or "off"
    // Six significant digits, exponent form for very large and small magnitudes.
    void SetDoubleDialogValue(int i, double value);
    void SetStringDialogValue(int i, const std::string& text);

    // Logical ports 0 .. n-1 shown, the others hidden.
    void ShowLogicalInputPorts(int n);
    void ShowLogicalOutputPorts(int n);

    // Evaluated values, one per descriptor of the dialog (null when absent).
    void CollectEvaluatedParams(const HXBlockDialog& dialog, EvaluatedParamList& values) const;
    bool GetParamInfoBooleanValue(int i) const { return GetBooleanDialogValue(i); }
    int GetParamInfoEnumValue(int i) const { return GetEnumDialogValue(i); }
    std::string GetParamText(int i) const { return GetStringDialogValue(i); }
    // The evaluated value; the scalar 0 without one. A value of another class than double
    // raises a block error naming the parameter.
    DesData GetEvaluatedDesData(int i) const;
    // The evaluated cell array, element by element; empty without one. A value that is not a
    // cell, or an element of another class than double, raises as above.
    std::vector<DesData> GetEvaluatedDesDataList(int i) const;

    // Code generation: the cache's parameters hand the block injectors, which the block owns
    // until DeleteParamInjectors (or its destruction).
    void AddParamInjector(BlkToBParamInjectorBase* injector);
    void RegisterParamInjectors();
    void DeleteParamInjectors();
    const std::vector<std::unique_ptr<BlkToBParamInjectorBase>>& GetParamInjectors() const
    {
        return injectors_;
    }

    // A host diagnostic naming this block; never returns.
    [[noreturn]] void ThrowBlockError(const std::string& identifier, const std::string& message) const;

    // A value sequence in the middle 60% of an icon, values expected in [0, 1] (normalise
    // maps them there; equal values give a flat line at the middle).
    static void DrawPlotInIcon(knWindow* window, const knRect& iconRect, const double* values,
                               int count, bool staircase, bool normalise, bool xAxis, bool yAxis);

protected:
    // The pre-compile defaults of every shown logical port.
    void SetPreCompilePortDefaults(int numInputs, int numOutputs);

private:
    void ProposeDataType(const char* side, int port, int dataType);

    int numSignalInputs_ = 0;
    int numSignalOutputs_ = 0;
    std::unique_ptr<HXBlockParams> params_;                          // the cache; null until a check passed
    std::vector<std::unique_ptr<BlkToBParamInjectorBase>> injectors_;  // owned until deleted
    HXExecBlock* execBlock_ = nullptr;     // owned by its exec subgraph
    KRExecBlock* execBlockHost_ = nullptr;  // the host execution object when execBlock_ was set
};
