// The parameter set of host simulation, built from a block's evaluated dialog. Once the
// block has its exec block, tunable doubles are read from the host's run-time parameters,
// which the host keeps current while the user tunes them.
#pragma once

#include "framework/HXBlockParams.h"

class HXBlock;
class KRPrmDescList;

class HXBlockParamsSim final : public HXBlockParams {
public:
    explicit HXBlockParamsSim(HXBlock* owner) : owner_(owner) {}

    // One parameter per descriptor of the dialog, typed by the descriptor; the caller owns
    // the set. Tunable parameters take their run-time index from the block's dialog.
    static HXBlockParamsSim* CreateFromDialog(KRPrmDescList* dialog, HXBlock* block);

    // Deep: the same owner and a copy of every parameter.
    HXBlockParams* clone() const override;
    double GetDouble(int i) const override;

    HXBlock* GetOwner() const { return owner_; }
    void SetOwner(HXBlock* owner) { owner_ = owner; }

private:
    HXBlock* owner_;  // not owned
};
