// The dialog of one block type: the host descriptors made from the type's definition list, in
// parameter order, and the run-time index of every parameter that can be tuned. One dialog
// serves every block of its type (found through the registry by type name) and lives until
// the process ends.
//
// Run-time indexes count the parameters without the not-tunable bit, in dialog order, so the
// simulation and the generated executable agree on them whatever the dialog shows.
#pragma once

#include <korrin/block/kr_prm_desc.h>

#include <map>
#include <string>

class HXBlock;
class HXBlockParamDefList;

class HXBlockDialog : public KRPrmDescList {
public:
    // tabNames (static, not owned) is kept only when tabCount is not 0.
    HXBlockDialog(const char* const* tabNames, int tabCount, std::string description);
    // A dialog with one host descriptor per definition, in list order.
    static HXBlockDialog* FromDefinitions(const HXBlockParamDefList& definitions);
    // Deletes the descriptors, last first.
    ~HXBlockDialog() override;

    // Empty when the dialog has no tab table.
    std::string GetTabName(int i) const;
    const std::string& GetDescription() const { return description_; }

    // Takes ownership; a descriptor without the not-tunable bit gets the next run-time index.
    void AddParamDesc(KRPrmDesc* descriptor);
    // Maps the parameter to the next run-time index unless it is mapped already.
    void AssignRunTimeIndex(int parameterIndex);
    // -1 when the parameter has none.
    int GetRunTimeIndex(int parameterIndex) const;
    int GetNumRunTimeParams() const { return static_cast<int>(runTimeIndexes_.size()); }
    const KRPrmDesc* GetParamDesc(int i) const { return getPrmDesc(i); }

    // Writes the dialog into the block's dialog information, attaches the block's own
    // dialog state and writes the block's default values. When the host cannot make that
    // state the error is shown, the block is destroyed and false is returned.
    bool InstallInBlock(HXBlock* block);

    // After propagation: every parameter with a run-time index becomes a run-time parameter
    // of the block; a hidden one has no value to give and is registered without descriptor.
    void RegisterRunTimeParams(HXBlock* block) const;
    void RegisterHiddenRunTimeParam(HXBlock* block, const KRPrmDesc* descriptor) const;

private:
    const char* const* tabNames_;      // null when tabCount_ is 0
    int tabCount_;
    std::string description_;
    std::map<int, int> runTimeIndexes_;  // parameter index -> run-time index
};
