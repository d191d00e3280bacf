// The host block: the 75 operations the host calls on every block, in the host's slot order
// (numbers on the right), with the host's defaults; and the domain block classes block
// libraries derive from.
#pragma once

#include <korrin/diagnostics/kn_diagnostics.h>
#include <korrin/block/kn_draw.h>
#include <korrin/block/kn_port.h>
#include <korrin/model/kn_sample_time.h>
#include <korrin/block/kr_comp_block.h>
#include <korrin/block/kr_runtime_prm.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KRExecBlock;
class KRGraph;               // whoever holds placed blocks
class knGNXBlock;            // the code generator's block objects

class KRBlock : public knBlock {
public:
    KRBlock(const std::string& typeName, KRBlockContext* context);
    // Dialog state and ports come along; compiled data, the execution object and the
    // run-time parameters do not.
    KRBlock(const KRBlock& other);
    KRBlock& operator=(const KRBlock&) = delete;

    virtual ~KRBlock();                                                              // 0
    virtual void InitPreCompData();                                                  // 1
    virtual void CreateDataForExecution();                                           // 2
    virtual void DestroyDataForExecution();                                          // 3
    // A new execution object the caller owns; the host's default block has none (null).
    virtual KRExecBlock* CreateExecutionBlock();                                     // 4
    virtual void EvalParams();                                                       // 5
    // A new block made by the copy constructor of the most derived class; null by default.
    virtual KRBlock* Copy() const;                                                   // 6
    virtual KRBlock* Clone() const;                                                  // 7 Copy
    virtual void DoPostInteractiveCopyToGraphFcn();                                  // 8
    virtual knsvDiagnosticPtr CopyToGraph(KRGraph* graph, const std::string& name);  // 9 null
    virtual void Draw(knWindow* window, const knRect& iconRect);                     // 10 frame and fill
    virtual void Open();                                                             // 11
    virtual void Close();                                                            // 12
    virtual void CloseChildren();                                                    // 13
    virtual void DisplayName(knWindow* window);                                      // 14
    virtual void DrawPorts(knWindow* window);                                        // 15
    virtual void NameChange();                                                       // 16
    virtual void DrawHandles(knWindow* window);                                      // 17
    virtual int HandlePointIsOn(const knPoint& point) const;                         // 18 -1
    virtual int HandleToCursorShape(int handle) const;                               // 19 0
    virtual void HandleHandleClick(int handle);                                      // 20
    virtual bool LocateSegmentSnapPoint(knPoint& point) const;                       // 21 false
    virtual bool CreatePortAtPoint(const knPoint& point);                            // 22 false
    virtual const char* GetDomainName() const;                                       // 23 "" (time-based)
    virtual const char* GetDomainPortTypeName(int connectionPort) const;             // 24 the port's type
    virtual bool IsPointOnBlock(const knPoint& point) const;                         // 25 false
    virtual void DialogCallback(int item);                                           // 26
    virtual bool isVirtual() const;                                                  // 27 false
    virtual void DoPostPropagationTasks();                                           // 28
    virtual knGNXBlock* GNX();                                                       // 29 null
    // The block's code slot: constructs the block's C code into its code object
    // (korrin/codegen/cg_fn.h). By default a block has none: it raises
    // "Korrin:CodeGenUnsupportedBlock" naming the block, so that no generated program leaves
    // a block out.
    virtual void GNXCG(knGNXBlock* codeBlock);                                       // 30
    // Mode 0 evaluates every parameter, any other mode the tunable ones; raises the
    // evaluation errors together.
    virtual void EvalDlgPrms(int mode);                                              // 31
    virtual void CheckPrmsAndCreateDlgPrmCache(int mode);                            // 32
    virtual void UpdateStoredPrmValues();                                            // 33
    virtual void DestroyDlgPrmCache();                                               // 34
    virtual void InitOrCheckPreCompileData();                                        // 35
    // Propagation: each proposal is taken for the port it is made for; the defaults give
    // every port still unknown double, real, dims [1].
    virtual void setCompInputPortDataTypeFcn(int port, int dataType);                // 36
    virtual void setCompOutputPortDataTypeFcn(int port, int dataType);               // 37
    virtual void setDefaultCompiledPortDataTypeFcn();                                // 38
    virtual void setCompInputPortComplexSignalFcn(int port, int complexity);         // 39
    virtual void setCompInputPortTsFcn(int port, const knSampleTimePtr& ts);         // 40
    virtual void setCompOutputPortComplexSignalFcn(int port, int complexity);        // 41
    virtual void setDefaultCompiledPortComplexSignalsFcn();                          // 42
    virtual void setDefaultCompPortDimsFcn();                                        // 43
    virtual void setCompInputPortDimsFcn(int port, const KrDims& dims);              // 44
    virtual void setCompOutputPortDimsFcn(int port, const KrDims& dims);             // 45
    virtual void setCompOutputPortTsFcn(int port, const knSampleTimePtr& ts);        // 46
    virtual std::vector<int> getBusInportsFcn() const;                               // 47 none
    virtual void setInputPortSamplingModeFcn(int port, int mode);                    // 48
    virtual void setInputPortDimensionsModeFcn(int port, int mode);                  // 49
    virtual bool outputNotUpdatedAfterStart(int port) const;                         // 50 false
    virtual void setInputPortSigHierInfoFcn(int port, const void* info);             // 51
    virtual void setInputPortBusTypeFcn(int port, int busType);                      // 52
    virtual int getBusExpansionPolicy() const;                                       // 53 0
    virtual void parameterizeBusExpandedBlock(KRBlock* expanded);                    // 54
    virtual std::string getBusObjectNameFromDialog() const;                          // 55 ""
    virtual int walkThroughToInputFcn(int outputPort) const;                         // 56 -1
    virtual int walkThroughToOutputFcn(int inputPort) const;                         // 57 -1
    virtual const char* getDialogController() const;                                 // 58 null
    virtual void PropagateLogicalInputPortDataType(int logicalIdx, int dataType);    // 59
    virtual void PropagateLogicalInputPortComplexSignal(int logicalIdx, int c);      // 60
    virtual void PropagateLogicalInputPortDims(int logicalIdx, const KrDims& dims);  // 61
    virtual void PropagateOrSetPrmPortDims(int prmPort, const KrDims& dims);         // 62
    virtual void PropagateOrSetPrmPortDataType(int prmPort, int dataType);           // 63
    virtual void PropagateOrSetPrmPortComplexity(int prmPort, int complexity);       // 64
    virtual void PropagateLogicalOutputPortDataType(int logicalIdx, int dataType);   // 65
    virtual void PropagateLogicalOutputPortComplexSignal(int logicalIdx, int c);     // 66
    virtual void PropagateLogicalOutputPortDims(int logicalIdx, const KrDims& dims); // 67
    virtual std::uint32_t getCapabilities() const;                                   // 68 0
    virtual void PreDimensionsPropFcn();                                             // 69
    virtual knsvDiagnosticPtr checkCanAddToGraph(KRGraph* graph) const;              // 70 null
    virtual void AddToStructuralChecksum(std::uint64_t& checksum) const;             // 71
    virtual double getStateAbsoluteTolerance() const;                                // 72 0
    virtual int getCGIRSupportLevel() const;                                         // 73 0
    virtual bool getUseDefaultDimsProp() const;                                      // 74 true

    // Raises the diagnostic when it has items; nothing otherwise.
    void ThrowException(const knsvDiagnosticPtr& diagnostic) const;

    // Run-time parameters. RegRTP registers dialog parameter desc under run-time index
    // runTimeIdx with its evaluated value (real doubles; empty when it has none); it raises
    // "Korrin:InvalidRunTimeParam" when the index is not below getCompNumRuntimeParams or the
    // value is not of class double. transform must be null: this host has no transforms.
    void RegRTP(const KRPrmDesc* desc, int runTimeIdx, int dataFormat, const KrNoTransformRTPrmAttribs* transform,
                bool flag);
    int getNumRunTimePrms() const;                    // registered ones
    KRRunTimePrm* getRunTimePrm(int runTimeIdx);      // null when not registered
    const KRRunTimePrm* getRunTimePrm(int runTimeIdx) const;
    // Every run-time parameter with a dialog parameter takes its current evaluated value
    // (after tuning: the texts evaluated, checked and applied again).
    void updateRunTimePrmValues();

private:
    friend knsvDiagnosticPtr knRegRunTimeParam(KRBlock*, const KrNoTransformRTPrmAttribs&, int, bool, bool);
    friend void knDestroyAllBlockRuntimeParams(KRBlock*);
    void putRunTimePrm(std::unique_ptr<KRRunTimePrm> prm);

    std::vector<std::unique_ptr<KRRunTimePrm>> runTimePrms_;  // by run-time index; gaps null
};

// Evaluate the block's non-tunable (attribute bit 0x4) or tunable dialog parameters into
// their evaluated values: checkboxes from "on"/"off" to 1 or 0, popups from an option label
// to its option value, literals to their text, edit texts by the host's evaluator. Returns a
// diagnostic with one item per parameter that failed (naming the block, the parameter and
// quoting its text; its evaluated value is cleared), or null.
knsvDiagnosticPtr knEvalBlockNonTunableDlgParamsInZorbel(KRRootBlock* block);
knsvDiagnosticPtr knEvalBlockTunableDlgParamsInZorbel(KRRootBlock* block);

// A proposed data type for the block's ports. Double (0) goes to every compiled port that is
// neither boolean (8) nor function call (9); function call leaves every port as it is; any
// other type is refused (this host's signal buffers hold doubles) with a diagnostic naming
// the block and the first port that would have taken it. Null on success.
knsvDiagnosticPtr utSetNonBoolCompPortDataTypes(KRCompBlock* block, int dataType);

// Blocks of a domain other than the host's own time-based one.
class DomainBlockBase : public KRBlock {
public:
    // The image drawn into the icon rectangle; locationType and flag are kept for the library.
    void RenderImageOnBlock(knWindow* window, const knRect& rect, const char* fileName, bool flag,
                            int locationType) const;

    static bool IsFcnCallSubsystem(const KRBlock* block);
    static bool IsAtomicSubsystem(const KRBlock* block);
    // The signal buffers of an execution object's or a subsystem block's ports (null when it
    // has none); the last argument is the element offset, 0 here.
    static void* GetElRealPtr(const KRExecBlock* execBlock, int port, int element);
    static void* GetVoidInputForSubsystem(const KRBlock* block, int port, int element);
    static void* GetVoidOutputForSubsystem(const KRBlock* block, int port, int element);
    // The ports the lines of a connection port join it to, in the order connected.
    static std::vector<knPort_tag*> GetActPortsConnectedToConnPort(const knPort_tag* port);

protected:
    using KRBlock::KRBlock;
};

class DomainBlock : public DomainBlockBase {
public:
    DomainBlock(const std::string& typeName, KRBlockContext* context) : DomainBlockBase(typeName, context) {}
    DomainBlock(const DomainBlock& other) = default;
};

// The block between two domains: input 0 and output 0 carry the same signal, so what
// propagation learns of one it learns of the other. Its default execution object is a plain
// one whose signal buffers the domains share.
class DomainGatewayBlock : public DomainBlockBase {
public:
    DomainGatewayBlock(const std::string& typeName, KRBlockContext* context) : DomainBlockBase(typeName, context) {}
    DomainGatewayBlock(const DomainGatewayBlock& other) = default;
    KRExecBlock* CreateExecutionBlock() override;

    void setCompInputPortDataTypeFcn(int port, int dataType) override;
    void setCompOutputPortDataTypeFcn(int port, int dataType) override;
    void setCompInputPortComplexSignalFcn(int port, int complexity) override;
    void setCompOutputPortComplexSignalFcn(int port, int complexity) override;
    void setCompInputPortDimsFcn(int port, const KrDims& dims) override;
    void setCompOutputPortDimsFcn(int port, const KrDims& dims) override;

private:
    // Sets the port, and for port 0 also port 0 of the other side.
    template <class Set>
    void setThrough(int port, bool fromInput, Set set);
};
