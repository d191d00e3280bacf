/*
 * Turns a block type's parameter definitions into host descriptors, hands them to a block and
 * later registers the tunable ones as run-time parameters. FromDefinitions makes the dialog and
 * appends one descriptor per definition; appending also fills the map from parameter index to
 * run-time index. InstallInBlock then describes the dialog to one block, and RegisterRunTimeParams
 * reads the map once that block's parameters have been propagated. Both work on the same
 * descriptor list, so the list must be complete before a block is installed.
 */
#include "framework/HXBlockDialog.h"

#include "framework/HXBlock.h"
#include "framework/HXBlockParamDefList.h"

#include <korrin/diagnostics/kn_error_mcf.h>
#include <korrin/block/kr_runtime_prm.h>

namespace {

// The host's category of every parameter the library makes.
constexpr int kParamCategory = 12;

// Only the checkbox and the popup have descriptor classes of their own. The caller owns the
// result.
KRPrmDesc* NewDescriptor(const HXBlockParamDef& definition, const std::string& tabName)
{
    const char* name = definition.GetName().c_str();
    const KRStringOrId prompt(definition.GetPrompt());
    const int tab = definition.GetTabIndex();
    const int version = definition.GetItemVersion();
    const std::uint64_t attributes = definition.GetAttributes();
    switch (definition.GetKind()) {
    case kCheckbox:
        return new KRBooleanPrmDesc(name, nullptr, tab, tabName.c_str(), prompt, version,
                                    attributes, nullptr, nullptr, kParamCategory, nullptr);
    case kPopup:
        return new KREnumStrPrmDesc(name, nullptr, tab, tabName.c_str(), prompt, version,
                                    attributes, definition.GetOptions(), nullptr, nullptr,
                                    kParamCategory, nullptr);
    // The three text kinds share the string descriptor below; what sets them apart for the host is
    // the attribute bits taken from the definition.
    case kEdit:
    case kLiteral:
    case kEvaluatedList:
        break;
    }
    return new KRStringPrmDesc(name, nullptr, tab, tabName.c_str(), prompt, version, attributes,
                               nullptr, nullptr, kParamCategory, nullptr);
}

// Callers that hold a diagnostic use this to raise it as the exception type that carries an error
// queue.
[[noreturn]] void ThrowAsErrorQueue(const knsvDiagnosticPtr& diagnostic)
{
    knErrorQueue queue;
    knAddErrorToQueue(queue, diagnostic);
    throw KRSVErrorException(queue);
}

}  // namespace

HXBlockDialog::HXBlockDialog(const char* const* tabNames, int tabCount, std::string description)
    : tabNames_(tabCount != 0 ? tabNames : nullptr),
      tabCount_(tabCount),
      description_(std::move(description))
{
}

HXBlockDialog* HXBlockDialog::FromDefinitions(const HXBlockParamDefList& definitions)
{
    auto dialog = std::make_unique<HXBlockDialog>(definitions.GetTabNames(),
                                                  definitions.GetTabCount(),
                                                  definitions.GetDescription());
    // List order matters: it decides both the parameter index of each descriptor and the order in
    // which run-time indexes are given out.
    for (int i = 0; i < definitions.GetCount(); ++i) {
        const HXBlockParamDef& definition = definitions[i];
        std::unique_ptr<KRPrmDesc> descriptor(
            NewDescriptor(definition, dialog->GetTabName(definition.GetTabIndex())));
        dialog->AddParamDesc(descriptor.get());
        descriptor.release();
    }
    return dialog.release();
}

HXBlockDialog::~HXBlockDialog()
{
    KRPrmDesc* const* descriptors = getPrmDescs();
    // Walks down from the last index, so three descriptors go as 2, 1, 0, and an empty list skips
    // the loop. The list is cleared afterwards because its entries then point to deleted objects
    // and the base class destructor has still to run.
    for (int i = getLength() - 1; i >= 0; --i)
        delete descriptors[i];
    clearPrmDescs();
    runTimeIndexes_.clear();
}

std::string HXBlockDialog::GetTabName(int i) const
{
    // An index outside the table gives an empty name too: with two tabs, 0 and 1 have names, while
    // -1 and 2 do not.
    if (tabNames_ == nullptr || i < 0 || i >= tabCount_)
        return {};
    return tabNames_[i];
}

void HXBlockDialog::AddParamDesc(KRPrmDesc* descriptor)
{
    // Appending comes first because the parameter index read below is the descriptor's place in
    // this list.
    append(descriptor);
    if (descriptor->isTunable())
        AssignRunTimeIndex(descriptor->getPrmIndex());
}

void HXBlockDialog::AssignRunTimeIndex(int parameterIndex)
{
    // The map's size before the insertion is the next free index. If parameters 1 and 3 of four
    // are tunable, 1 gets 0 and 3 gets 1. A second call for parameter 1 leaves its 0 in place,
    // since emplace does not overwrite.
    runTimeIndexes_.emplace(parameterIndex, GetNumRunTimeParams());
}

int HXBlockDialog::GetRunTimeIndex(int parameterIndex) const
{
    auto found = runTimeIndexes_.find(parameterIndex);
    return found == runTimeIndexes_.end() ? -1 : found->second;
}

bool HXBlockDialog::InstallInBlock(HXBlock* block)
{
    KRDialogInfo* info = block->getDialogInfo();
    // The text and the descriptor array handed over here belong to this dialog, which is why it
    // has to outlive the blocks it is installed in.
    kdi_block_desc(info, description_.c_str());
    kdi_help_key(info, "UNUSED");
    kdi_array_group_names(info, tabNames_, tabCount_);
    kdi_prm_desc_list(info, getPrmDescs());
    kdi_num_dialog_params(info, getLength());

    KRDynamicDialogInfo* state = block->CreateAndInitDynamicInfo(getLength());
    if (state == nullptr) {
        knDisplayErrorsAndReturn(knErrorMCF(0));
        // After a false return the caller's pointer is dangling and must not be used again.
        delete block;
        return false;
    }
    block->setGrDynamicInfo(state);
    block->SetDefaultDialogValues();
    return true;
}

void HXBlockDialog::RegisterRunTimeParams(HXBlock* block) const
{
    // The count covers hidden parameters as well, so it has to match the number of registrations
    // made by the loop.
    block->setCompNumRuntimeParams(GetNumRunTimeParams());
    for (const auto& [parameterIndex, runTimeIndex] : runTimeIndexes_) {
        const KRPrmDesc* descriptor = getPrmDesc(parameterIndex);
        // Visibility selects the way of registering, never the index. If parameter 1 has index 0
        // and is hidden, parameter 3 still registers as 1.
        if (block->getGrPrmVisible(parameterIndex))
            block->RegRTP(descriptor, runTimeIndex, 0, nullptr, false);
        else
            RegisterHiddenRunTimeParam(block, descriptor);
    }
}

void HXBlockDialog::RegisterHiddenRunTimeParam(HXBlock* block, const KRPrmDesc* descriptor) const
{
    // Two dimensions of zero describe an empty 0-by-0 value. The descriptor must have an entry in
    // the map, otherwise the index passed below would be -1.
    const int dims[] = {0, 0};
    const KrNoTransformRTPrmAttribs attributes(GetRunTimeIndex(descriptor->getPrmIndex()),
                                               descriptor->getName(), 2, dims, 0, 0, nullptr);
    knsvDiagnosticPtr error = knRegRunTimeParam(block, attributes, 1, false, false);
    // A diagnostic without items counts as success, just like a null one.
    if (error && knsvGetNumItemsInDiagnostic(error) > 0)
        ThrowAsErrorQueue(error);
}
