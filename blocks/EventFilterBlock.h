// The Event Filter on the host: signal input 0 and output 0, no labels; the icon names the
// kind of event that passes ("ts", "tr", "vc"), or "~" when none does.
#pragma once

#include "framework/HXBlock.h"

class HXBlockParamDefList;

class EventFilterBlock : public HXBlock {
public:
    enum Param {
        kEnableEvents = 0,
        kTypeOfEvent = 1,  // the update codes of the reactive inputs, without function calls
        kSignalEdgeType = 2,
        kSpecifyEventPriority = 3,
        kEventPriority = 4,
    };

    EventFilterBlock(const std::string& typeName, KRBlockContext* context);
    static KRBlock* CreatePrototype(KRBlockContext* context);
    static HXBlockParamDefList* CreateParamDefList();

    KRBlock* Copy() const override;
    void Draw(knWindow* window, const knRect& iconRect) override;
    void DialogCallback(int item) override;
    // The event priority is checked whatever the other parameters say.
    void CheckParams(const EvaluatedParamList& params) override;
    void ApplyParams(HXBlockParams* params) override;
    HXExecBlock* CreateExecBlock() override;
    void SetDefaultDialogValues() override;
};
