// The Event-Based Random Number block on the host: one signal output, no label, no inputs;
// the icon plots a fixed sample of draws.
#pragma once

#include "framework/HXBlock.h"

class HXBlockParamDefList;

class RandomNumberGenBlock : public HXBlock {
public:
    enum Param {
        kDistribution = 0,
        kMinimum = 1,
        kMaximum = 2,
        kNumPoints = 3,
        kMean = 4,
        kSeed = 5,
    };
    enum Distribution { kExponential = 0, kUniform = 1, kDiscreteUniform = 2 };

    RandomNumberGenBlock(const std::string& typeName, KRBlockContext* context);
    static KRBlock* CreatePrototype(KRBlockContext* context);
    static HXBlockParamDefList* CreateParamDefList();

    KRBlock* Copy() const override;
    void Draw(knWindow* window, const knRect& iconRect) override;
    void DialogCallback(int item) override;
    // Every value whatever the distribution, then the chosen distribution's range and its
    // generator's own rules.
    void CheckParams(const EvaluatedParamList& params) override;
    void ApplyParams(HXBlockParams* params) override;
    HXExecBlock* CreateExecBlock() override;
    void SetDefaultDialogValues() override;
};
