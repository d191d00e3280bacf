/*
 * Turns each descriptor of an evaluated dialog into a typed parameter and decides, on every read
 * of a double, between the host's live value and the one stored from the dialog. The owner links
 * the two: through it GetDouble learns whether an exec block exists and finds the run-time
 * parameter by the index CreateFromDialog stored.
 */
#include "framework/HXBlockParamsSim.h"

#include "framework/BlockParamSim.h"
#include "framework/HXBlock.h"
#include "framework/HXBlockDialog.h"

#include <memory>

namespace {

BlockParamBase* NewParam(const HXBlock& block, const KRPrmDesc& descriptor)
{
    auto typed = [&](auto* param, int code) -> BlockParamBase* {
        param->SetTypeCode(code);
        return param;
    };
    switch (descriptor.getDerivedType()) {
    case KRPrmDesc::BooleanType:
        return typed(new BlockParamSim<bool>(block, descriptor), kParamBool);
    case KRPrmDesc::EnumStrType:
        return typed(new BlockParamSim<int>(block, descriptor), kParamInt);
    case KRPrmDesc::StringType:
        // Literal is tested first, so a descriptor with both attributes becomes a plain string.
        if (descriptor.hasAttrib(KRPrmAttribs::Literal))
            return typed(new BlockParamSim<std::string>(block, descriptor), kParamString);
        if (descriptor.hasAttrib(KRPrmAttribs::EvaluatedList))
            return typed(new BlockParamSim<std::vector<DesData>>(block, descriptor), kParamDesDataList);
        return typed(new BlockParamSim<DesData>(block, descriptor), kParamDesData);
    }
    block.ThrowBlockError("HalvexDDv2:BlockError",
                          "Parameter '" + descriptor.getName() + "' has a kind the block cannot read.");
}

}  // namespace

HXBlockParamsSim* HXBlockParamsSim::CreateFromDialog(KRPrmDescList* dialog, HXBlock* block)
{
    const auto* blockDialog = dynamic_cast<const HXBlockDialog*>(dialog);
    auto set = std::make_unique<HXBlockParamsSim>(block);
    for (int i = 0; i < dialog->getLength(); ++i) {
        std::unique_ptr<BlockParamBase> param(NewParam(*block, *dialog->getPrmDescs()[i]));
        // A dialog of another class leaves the cast null, and its tunable parameters then get no
        // run-time index here.
        if (param->IsTunable() && blockDialog != nullptr)
            param->SetRunTimeIndex(blockDialog->GetRunTimeIndex(param->GetDialogIndex()));
        // Ownership passes to the set only here; a raise before this point frees the parameter and
        // the half-built set.
        set->Add(param.release());
    }
    return set.release();
}

HXBlockParams* HXBlockParamsSim::clone() const
{
    auto copy = std::make_unique<HXBlockParamsSim>(owner_);
    CloneParamsInto(*copy);
    return copy.release();
}

double HXBlockParamsSim::GetDouble(int i) const
{
    // Read at every service and arrival (bench/md1_bench.cpp): one type check, not two.
    const TypedBlockParam<DesData>& parameter = Typed<DesData>(i);
    // Before the block has its exec block, or when the host holds no data for the index, the read
    // falls through to the stored first element.
    if (parameter.IsTunable() && owner_ != nullptr && owner_->GetExecBlock() != nullptr) {
        const KRRunTimePrm* live = owner_->getRunTimePrm(parameter.GetRunTimeIndex());
        if (live != nullptr && live->getData() != nullptr)
            return live->getData()[0];
    }
    return FirstElement(i, parameter);
}
