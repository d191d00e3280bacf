// The Time-Based Entity Generator on the host: entity output "OUT", signal input 0 "t" shown
// when the intergeneration time comes from it, statistic outputs "#d", "pe", "w" shown by
// their switches.
#pragma once

#include "framework/HXBlock.h"

class HXBlockParamDefList;

class TimeBasedEntityGenBlock : public HXBlock {
public:
    enum Param {
        kEntityType = 0,
        kResponseWhenBlocked = 1,
        kResponseWhenUnblocked = 2,
        kGenerateEntitiesUpon = 3,
        kDistribution = 4,
        kPeriod = 5,
        kInitialSeed = 6,
        kMinimum = 7,
        kMaximum = 8,
        kMean = 9,
        kPriorityEntityGeneration = 10,
        kGenerateEntityAtSimulationStart = 11,
        kStatNumberDeparted = 12,
        kStatPendingEntity = 13,
        kStatAverageIntergenerationTime = 14,
    };

    TimeBasedEntityGenBlock(const std::string& typeName, KRBlockContext* context);
    static KRBlock* CreatePrototype(KRBlockContext* context);
    static HXBlockParamDefList* CreateParamDefList();

    KRBlock* Copy() const override;
    void Draw(knWindow* window, const knRect& iconRect) override;
    void DialogCallback(int item) override;
    // Refuses besides what can never be drawn from: a uniform range whose maximum is not
    // above 0 and an exponential mean not above 0 (the generator would make entities at one
    // instant without end), and seeds beyond 32 bits.
    void CheckParams(const EvaluatedParamList& params) override;
    void ApplyParams(HXBlockParams* params) override;
    HXExecBlock* CreateExecBlock() override;
    void SetDefaultDialogValues() override;

private:
    void ShowDistributionParams();
};
