// A queue on the host: entity input "IN" and output "OUT", statistic outputs "#d", "#n",
// "w", "len", "#to" shown by their switches. Everything but the icon, the copy and the exec
// block, which are the concrete queue's.
#pragma once

#include "framework/HXBlock.h"

class HXBlockParamDefList;

class BasicQueueBlock : public HXBlock {
public:
    enum Param {
        kCapacity = 0,
        kEnableTOPort = 1,
        kStatNumberDeparted = 2,
        kStatNumberInBlock = 3,
        kStatAverageWait = 4,
        kStatAverageQueueLength = 5,
        kStatNumberTimedout = 6,
    };

    BasicQueueBlock(const std::string& typeName, KRBlockContext* context);
    // tabNames: static; three tabs (the queue, "Timeout", "Statistics").
    static HXBlockParamDefList* CreateParamDefList(const char* const* tabNames, int tabCount,
                                                   const char* description);

    void DialogCallback(int item) override;
    void CheckParams(const EvaluatedParamList& params) override;
    void ApplyParams(HXBlockParams* params) override;
    void SetDefaultDialogValues() override;

protected:
    void DrawQueueIcon(knWindow* window, const knRect& iconRect, const char* image) const;
};
