// The Event-Based Entity Generator on the host: signal input 0 ("ts", "tr", "vc" or "fcn" by
// what generates), entity output "OUT", statistic outputs "#d", "pe", "w" shown by their
// switches. With "Function call from port fcn" input 0 is a function-call input.
#pragma once

#include "framework/HXBlock.h"

class HXBlockParamDefList;

class EventBasedEntityGenBlock : public HXBlock {
public:
    enum Param {
        kEntityType = 0,
        kGenerateEntitiesUpon = 1,  // the update codes of the reactive inputs
        kSignalEdgeType = 2,
        kSpecifyEventPriority = 3,
        kEventPriority = 4,
        kAllowBlocking = 5,
        kResponseDuringBlockage = 6,
        kStatNumberDeparted = 7,
        kStatPendingEntity = 8,
        kStatAverageIntergenerationTime = 9,
    };

    EventBasedEntityGenBlock(const std::string& typeName, KRBlockContext* context);
    static KRBlock* CreatePrototype(KRBlockContext* context);
    // Also the generated executable's list for the block's parameter set.
    static HXBlockParamDefList* CreateParamDefList();
    // The label of input 0 for a GenerateEntitiesUpon value; empty for one out of range.
    static const char* InputTag(int generateUpon);

    KRBlock* Copy() const override;
    KRExecBlock* CreateExecutionBlock() override;  // the input may carry a function call
    void Draw(knWindow* window, const knRect& iconRect) override;
    void DialogCallback(int item) override;
    // The event priority is checked whatever SpecifyEventPriority says.
    void CheckParams(const EvaluatedParamList& params) override;
    void ApplyParams(HXBlockParams* params) override;
    void InitOrCheckPreCompileData() override;
    HXExecBlock* CreateExecBlock() override;
    void SetDefaultDialogValues() override;
};
