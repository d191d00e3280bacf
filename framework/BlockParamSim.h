// A parameter of host simulation, read from the block's evaluated dialog when the set is
// built. At code generation it hands its block an injector that writes it as text.
#pragma once

#include "framework/BlkToBParamInjector.h"
#include "framework/BlockParamBase.h"
#include "framework/HXBlock.h"

#include <korrin/block/kr_prm_desc.h>

namespace blockparamsim {
inline void Read(const HXBlock& block, int i, bool& value) { value = block.GetParamInfoBooleanValue(i); }
inline void Read(const HXBlock& block, int i, int& value) { value = block.GetParamInfoEnumValue(i); }
inline void Read(const HXBlock& block, int i, std::string& value) { value = block.GetParamText(i); }
inline void Read(const HXBlock& block, int i, DesData& value) { value = block.GetEvaluatedDesData(i); }
inline void Read(const HXBlock& block, int i, std::vector<DesData>& value)
{
    value = block.GetEvaluatedDesDataList(i);
}
}  // namespace blockparamsim

template <class T>
class BlockParamSim final : public TypedBlockParam<T> {
public:
    // Tunable when the descriptor allows it and the parameter is shown; type code and
    // run-time index are the builder's.
    BlockParamSim(const HXBlock& owner, const KRPrmDesc& descriptor)
    {
        const int index = descriptor.getPrmIndex();
        this->SetDialogIndex(index);
        this->SetTunable(descriptor.isTunable() && owner.getGrParamVisible(index));
        this->SetName(descriptor.getName());
        blockparamsim::Read(owner, index, this->value_);
    }

    BlockParamBase* clone() const override { return new BlockParamSim(*this); }
    void Inject(HXBlock* block) override
    {
        block->AddParamInjector(new BlkToBParamInjector<T>(&this->GetName(), &this->value_));
    }

private:
    BlockParamSim(const BlockParamSim&) = default;
};
