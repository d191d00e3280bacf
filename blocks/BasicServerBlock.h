// A server on the host: entity input "IN" and output "OUT", signal input 0 "t" shown when
// the service time comes from it, statistic outputs "#d", "#n", "pe", "#pe", "w", "#to"
// shown by their switches. The concrete server adds what comes before its service-time
// parameters (offset), its checks, icon and exec block.
#pragma once

#include "framework/HXBlock.h"

class HXBlockParamDefList;

class BasicServerBlock : public HXBlock {
public:
    // Parameters after the server's first ones: offset + each.
    enum Param {
        kServiceTimeFrom = 0,
        kServiceTime = 1,
        kEventPriority = 2,
        kEnableTOPort = 3,
        kFirstStatistic = 4,
        kStatNumberTimedout = 9,
    };

    BasicServerBlock(const std::string& typeName, KRBlockContext* context, int offset);

    void DialogCallback(int item) override;
    void ApplyParams(HXBlockParams* params) override;
    void SetDefaultDialogValues() override;

protected:
    // Appends the server's parameters to a list whose first offset ones the caller added.
    static void AddServerParamDefs(HXBlockParamDefList& list);
    // Each raises the block error with identifier when the value is refused.
    void CheckServiceTime(const EvaluatedParamList& params, const char* identifier) const;
    void CheckEventPriority(const EvaluatedParamList& params, const char* identifier) const;
    void DrawServerIcon(knWindow* window, const knRect& iconRect, const char* image) const;
    int At(Param param) const { return offset_ + param; }

private:
    int offset_;  // of kServiceTimeFrom in the dialog
};
