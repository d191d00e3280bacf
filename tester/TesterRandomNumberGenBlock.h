// Tester Event-Based Random Number on the host: one output, no inputs, a value drawn on each
// request. Its distributions are listed in its own order: uniform continuous, uniform
// discrete, exponential.
#pragma once

#include "tester/TesterBlock.h"

class TesterRandomNumberGenBlock : public TesterBlock {
public:
    enum Param {
        kDistribution = 0,
        kMinimum = 1,
        kMaximum = 2,
        kNumPoints = 3,
        kMean = 4,
        kSeed = 5,
    };
    enum Distribution { kUniform = 0, kDiscreteUniform = 1, kExponential = 2 };

    TesterRandomNumberGenBlock(const std::string& typeName, KRBlockContext* context);
    static KRBlock* CreatePrototype(KRBlockContext* context);
    static HXBlockParamDefList* CreateParamDefList();

    KRBlock* Copy() const override;
    // A fixed plot that stands for random values.
    void Draw(knWindow* window, const knRect& iconRect) override;
    void DialogCallback(int item) override;
    void CheckParams(const EvaluatedParamList& params) override;
    void ApplyParams(HXBlockParams* params) override;
    HXExecBlock* CreateExecBlock() override;
    void SetDefaultDialogValues() override;
};
