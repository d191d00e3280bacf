// The graphical part of a host block: names, option words, ports and the dialog with its
// current texts, visibility, enables, prompts and evaluated values.
#pragma once

#include <korrin/diagnostics/kn_diagnostics.h>
#include <korrin/block/kn_draw.h>
#include <korrin/block/kn_port.h>
#include <korrin/block/kr_prm_desc.h>
#include <korrin/block/kr_prm_value.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct KRBlockContext;  // the host's, handed to every block builder

// The block's type name and its handle: the value diagnostics name the block by (the address
// of its KRBlock part).
class KRSVWFObjectBase {
public:
    const std::string& getTypeName() const { return typeName_; }
    knBlockHandle getHandle() const { return handle_; }
    // The number generated code knows the block by: 1, 2, 3 ... in model order, so that
    // generated files are the same on every run; 0 until a model numbers the block.
    double getNumericHandle() const { return numericHandle_; }
    void setNumericHandle(double number) { numericHandle_ = number; }

protected:
    explicit KRSVWFObjectBase(std::string typeName) : typeName_(std::move(typeName)) {}
    KRSVWFObjectBase(const KRSVWFObjectBase& other) : typeName_(other.typeName_) {}
    KRSVWFObjectBase& operator=(const KRSVWFObjectBase&) = delete;
    ~KRSVWFObjectBase() = default;
    void setHandle(knBlockHandle handle) { handle_ = handle; }

private:
    std::string typeName_;
    knBlockHandle handle_ = nullptr;  // set by the block, never copied
    double numericHandle_ = 0.0;      // set by the model, never copied
};

// The block's context and names: the graphical name (a prototype's display name, a placed
// block's name in its model) and its full path.
class KRWFObject : public KRSVWFObjectBase {
public:
    KRBlockContext* getContext() const { return context_; }
    const std::string& getGrName() const { return grName_; }
    void setGrName(const std::string& name) { grName_ = name; }
    // The path messages name the block by; the graphical name until the model gives one.
    const std::string& getFullPath() const { return fullPath_.empty() ? grName_ : fullPath_; }
    void setFullPath(const std::string& path) { fullPath_ = path; }

protected:
    KRWFObject(std::string typeName, KRBlockContext* context)
        : KRSVWFObjectBase(std::move(typeName)), context_(context) {}
    KRWFObject(const KRWFObject&) = default;
    ~KRWFObject() = default;

private:
    KRBlockContext* context_;  // not owned; may be null
    std::string grName_;
    std::string fullPath_;
};

// The three option words. The host reads LogicalPorts in the port-layout word and
// HasPortRemapTable in the dialog-info word; every other bit it keeps for its block library.
enum class KROptionWord { Block, PortLayout, DialogInfo };
inline constexpr unsigned int KR_PORT_LAYOUT_LOGICAL_PORTS = 0x4;
inline constexpr unsigned int KR_DIALOG_INFO_HAS_PORT_REMAP = 0x200;

// What a block type's dialog is: written once per block through the kdi_ functions.
struct KRDialogInfo {
    std::string blockDesc;
    std::string helpKey;
    std::vector<std::string> groupNames;   // tab names
    KRPrmDesc* const* prmDescs = nullptr;  // numDialogParams entries; not owned, shared by the type
    int numDialogParams = 0;

    const KRPrmDesc* getPrmDesc(int index) const;  // null when out of range
};
void kdi_block_desc(KRDialogInfo* info, const char* text);
void kdi_help_key(KRDialogInfo* info, const char* key);
void kdi_array_group_names(KRDialogInfo* info, const char* const* names, int count);
void kdi_prm_desc_list(KRDialogInfo* info, KRPrmDesc* const* descs);
void kdi_num_dialog_params(KRDialogInfo* info, int count);

// A block's own dialog state, one entry per dialog parameter: the current text, visibility,
// enable, the prompt it shows and the last evaluated value.
class KRDynamicDialogInfo {
public:
    explicit KRDynamicDialogInfo(const KRDialogInfo& info);
    KRDynamicDialogInfo(const KRDynamicDialogInfo& other);
    KRDynamicDialogInfo& operator=(const KRDynamicDialogInfo&) = delete;

    struct ArrayDeleter {
        void operator()(zxArray* array) const { zxDestroyArray(array); }
    };
    struct Param {
        std::string text;
        bool visible = true;
        bool enabled = true;
        std::string prompt;
        std::unique_ptr<zxArray, ArrayDeleter> evaluated;  // null until evaluated
        std::unique_ptr<KrEvaledPrmValue> evaledValue;     // of evaluated
    };
    int getNumParams() const { return static_cast<int>(params_.size()); }
    Param& param(int index) { return params_[static_cast<std::size_t>(index)]; }
    const Param& param(int index) const { return params_[static_cast<std::size_t>(index)]; }

private:
    std::vector<Param> params_;
};

class KRRootBlock : public KRWFObject {
public:
    // Every block object is allocated and freed here.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory) noexcept;
    static std::size_t getNumAllocatedBlocks();  // live block objects

    // Options
    unsigned int getOptions(KROptionWord word) const;
    void setOptionBits(KROptionWord word, unsigned int bits);
    void clearOptionBits(KROptionWord word, unsigned int bits);
    int getBlockTypeCode() const { return blockTypeCode_; }
    void setBlockTypeCode(int code) { blockTypeCode_ = code; }
    // How the block is turned in its diagram: 0 to 3, each a quarter turn further; others
    // raise "Korrin:InvalidOrientation".
    int getGrOrientation() const { return orientation_; }
    void setGrOrientation(int orientation);
    // Subsystems are host blocks that run other blocks.
    enum class SubsystemKind { None, Atomic, FcnCall };
    SubsystemKind getSubsystemKind() const { return subsystemKind_; }
    void setSubsystemKind(SubsystemKind kind) { subsystemKind_ = kind; }

    // Signal ports. A block has logical ports; those shown are its graphical ports, numbered
    // densely by their graphical order. setGrNum… makes n ports shown in logical order and
    // forgets registered ones; RegLogical… adds or re-registers a logical port (shown) with
    // its graphical order; finalize… gives the block its remap table and dialog-info bit
    // 0x200. Without the table a logical index is its own graphical index, hidden or not.
    // Indexes out of range raise "Korrin:InvalidPort".
    void setGrNumInputPorts(int n);
    void setGrNumOutputPorts(int n);
    void RegLogicalInpPortAndSetGrInpPortOrder(int logicalIdx, int grOrder);
    void RegLogicalOutPortAndSetGrOutPortOrder(int logicalIdx, int grOrder);
    void finalizeLogicalIdxAndPrmPortIdx();
    bool hasPortRemapTable() const;
    void setLogicalInpPortShown(int logicalIdx, bool shown);
    void setLogicalOutPortShown(int logicalIdx, bool shown);
    bool isLogicalInpPortShown(int logicalIdx) const;
    bool isLogicalOutPortShown(int logicalIdx) const;
    int getNumLogicalInpPorts() const { return static_cast<int>(inputs_.size()); }
    int getNumLogicalOutPorts() const { return static_cast<int>(outputs_.size()); }
    int getGrNumInputPorts() const;   // shown ones
    int getGrNumOutputPorts() const;
    int getGrInpPortIdxFromLogicalInpPortIdx(int logicalIdx) const;  // -1 when hidden
    int getGrOutPortIdxFromLogicalOutPortIdx(int logicalIdx) const;
    int getLogicalInpPortIdxFromGrInpPortIdx(int grIdx) const;       // -1 when none
    int getLogicalOutPortIdxFromGrOutPortIdx(int grIdx) const;
    knPort_tag* getLogicalInputPort(int logicalIdx) const;  // null when none
    knPort_tag* getLogicalOutputPort(int logicalIdx) const;
    knPort_tag* getGrInputPort(int grIdx) const;             // null when none
    knPort_tag* getGrOutputPort(int grIdx) const;
    // The graphical input that a control port of the given signal type is, or -1.
    int getGrControlPort(int portSignalType) const;
    void setGrControlPort(int portSignalType, int grIdx);

    // Connection ports, numbered on each side. Growing keeps the existing ports; shrinking
    // destroys the last ones and takes them out of their peers' connections.
    void setGrNumLeftConnectionPorts(int n);
    void setGrNumRightConnectionPorts(int n);
    int getGrNumLeftConnectionPorts() const { return static_cast<int>(leftPorts_.size()); }
    int getGrNumRightConnectionPorts() const { return static_cast<int>(rightPorts_.size()); }
    knPort_tag* getGrLeftConnectionPort(int idx) const;   // null when none
    knPort_tag* getGrRightConnectionPort(int idx) const;

    // Port labels, drawn next to the port in the window; a hidden or missing port gets none.
    void DrawLogicalInputPortLabel(knWindow* window, int logicalIdx, const char* text) const;
    void DrawLogicalOutputPortLabel(knWindow* window, int logicalIdx, const char* text) const;
    // prefix followed by the logical index in decimal; mode 0 is the only one.
    void DrawLogicalInputPortIndexLabel(knWindow* window, int logicalIdx, const char* prefix, int mode) const;
    void DrawLogicalOutputPortIndexLabel(knWindow* window, int logicalIdx, const char* prefix, int mode) const;
    void DrawLeftConnectionPortLabel(knWindow* window, int idx, const char* text) const;
    void DrawRightConnectionPortLabel(knWindow* window, int idx, const char* text) const;

    // Dialog: the type's information, then the block's own state, made for as many
    // parameters as the information has (null when they disagree or memory runs out) and
    // attached by setGrDynamicInfo, which takes it over. Parameter indexes out of range raise
    // "Korrin:InvalidParameterIndex".
    KRDialogInfo* getDialogInfo() { return &dialogInfo_; }
    const KRDialogInfo* getDialogInfo() const { return &dialogInfo_; }
    KRDynamicDialogInfo* CreateAndInitDynamicInfo(int numParams) const;
    void setGrDynamicInfo(KRDynamicDialogInfo* info);
    const KRDynamicDialogInfo* getGrDynamicInfo() const { return dynamicInfo_.get(); }
    int getGrNumDialogParams() const;
    const KRPrmDesc* getGrPrmDesc(int index) const;            // never null: raises like the texts
    int getGrPrmIndexByName(const std::string& name) const;     // -1 when no parameter has it

    void setGrPrmValue(int index, const std::string& text);
    void setGrParamValue(int index, const std::string& text) { setGrPrmValue(index, text); }
    const std::string& getGrPrmValue(int index) const;
    const std::string& getGrParamValue(int index) const { return getGrPrmValue(index); }
    void setGrPrmVisible(int index, bool visible);
    void setGrParamVisible(int index, bool visible) { setGrPrmVisible(index, visible); }
    bool getGrPrmVisible(int index) const;
    bool getGrParamVisible(int index) const { return getGrPrmVisible(index); }
    void setGrPrmEnabled(int index, bool enabled);
    void setGrParamEnabled(int index, bool enabled) { setGrPrmEnabled(index, enabled); }
    bool getGrPrmEnabled(int index) const;
    const std::string& getGrPrmPrompt(int index) const;  // as last refreshed from its descriptor

    // Evaluated values: null until the parameter evaluated. setGrEvaledDlgPrm takes the
    // array over (null clears).
    const KrEvaledPrmValue* getGrEvaledDlgPrm(int index) const;
    const KrEvaledPrmValue* getGrEvaledDlgParam(int index) const { return getGrEvaledDlgPrm(index); }
    const zxArray* getGrEvaledDlgPrmArray(int index) const;
    void setGrEvaledDlgPrm(int index, zxArray* value);

    // How often the host was asked to redraw the block and to refresh its dialog.
    int getGrInvalidateCount() const { return invalidateCount_; }
    int getGrVisiblesRefreshCount() const { return visiblesRefreshes_; }
    int getGrEnablesRefreshCount() const { return enablesRefreshes_; }

protected:
    KRRootBlock(std::string typeName, KRBlockContext* context);
    // Copies names, options, ports (fresh, unconnected), dialog information and the dialog
    // state with its evaluated values.
    KRRootBlock(const KRRootBlock& other);
    ~KRRootBlock();

    [[noreturn]] void raise(const char* identifier, const std::string& message) const;

private:
    friend void BlockInvalidate(KRRootBlock* block);
    friend void UpdateIntrinsicDialogVisibles(KRRootBlock* block);
    friend void UpdateIntrinsicDialogEnables(KRRootBlock* block);
    friend void UpdateIntrinsicDialogPrompts(KRRootBlock* block);

    struct LogicalPort {
        int grOrder;
        bool shown;
        std::unique_ptr<knPort_tag> port;  // owned
    };
    using LogicalPorts = std::vector<LogicalPort>;
    using ConnectionPorts = std::vector<std::unique_ptr<knPort_tag>>;

    void setGrNumPorts(LogicalPorts& ports, knPortKind kind, int n);
    void regLogicalPort(LogicalPorts& ports, knPortKind kind, int logicalIdx, int grOrder);
    const LogicalPort& logicalPort(const LogicalPorts& ports, int logicalIdx) const;
    int grIdxOf(const LogicalPorts& ports, int logicalIdx) const;
    int logicalIdxOf(const LogicalPorts& ports, int grIdx) const;
    int numShown(const LogicalPorts& ports) const;
    void setNumConnectionPorts(ConnectionPorts& ports, knPortKind kind, int n);
    void drawPortLabel(knWindow* window, knPortSide side, int index, const std::string& text) const;
    KRDynamicDialogInfo::Param& dialogParam(int index);
    const KRDynamicDialogInfo::Param& dialogParam(int index) const;

    unsigned int options_[3] = {0, 0, 0};  // by KROptionWord
    int blockTypeCode_ = 0;
    int orientation_ = 0;
    SubsystemKind subsystemKind_ = SubsystemKind::None;
    LogicalPorts inputs_;
    LogicalPorts outputs_;
    bool remapTable_ = false;
    std::vector<std::pair<int, int>> controlPorts_;  // (signal type, graphical input)
    ConnectionPorts leftPorts_;
    ConnectionPorts rightPorts_;
    KRDialogInfo dialogInfo_;
    std::unique_ptr<KRDynamicDialogInfo> dynamicInfo_;
    int invalidateCount_ = 0;
    int visiblesRefreshes_ = 0;
    int enablesRefreshes_ = 0;
};

// The host redraws the block.
void BlockInvalidate(KRRootBlock* block);
// The host's dialog shows the block's current visibilities, enables and descriptor prompts.
void UpdateIntrinsicDialogVisibles(KRRootBlock* block);
void UpdateIntrinsicDialogEnables(KRRootBlock* block);
void UpdateIntrinsicDialogPrompts(KRRootBlock* block);

// A checkbox's current value ("on" or "off") and a popup's current option index (its text is
// one of the option labels). Any other text raises "Korrin:InvalidParameterValue" naming the
// block and the parameter.
bool get_paraminfo_boolean_value(const KRRootBlock* block, int index);
int get_paraminfo_enum_value(const KRRootBlock* block, int index);

// Test hook: the next dynamic-information creations fail as if memory ran out.
void knSetDynamicInfoCreationFailures(int count);
