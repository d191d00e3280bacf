/*
 * Carries out the host-side steps that entity blocks have in common: showing statistic outputs,
 * filling the dialog's statistics tab, drawing the icon and reading parameters from the dialog.
 * The functions keep no state; each works on the block or list it is given.
 */
#include "blocks/EntityBlockForm.h"

#include "framework/HXBlockParamDefList.h"
#include "framework/SharedParamDefs.h"

#include <korrin/block/kn_draw.h>

void ShowStatisticOutputs(HXBlock& block, const HXBlockParams& params, int firstSwitch, int count)
{
    // The switches must be consecutive parameters in the order of the outputs: with firstSwitch 2
    // and count 3, outputs 0 to 2 read parameters 2 to 4.
    for (int k = 0; k < count; ++k)
        block.setLogicalOutPortShown(k, params.GetInt(firstSwitch + k) != 0);
}

void AddStatisticPopups(HXBlockParamDefList& list, int tab,
                        std::initializer_list<StatisticPopup> popups)
{
    for (const StatisticPopup& popup : popups)
        list.Add(MakeOnOffPopupParamDef(popup.name, popup.prompt, tab, kParamItemVersion));
}

void DrawBlockIcon(const HXBlock& block, knWindow* window, const knRect& rect, const BlockIcon& icon)
{
    frame_and_fill_icon(window, rect);
    // Later steps paint over earlier ones, so the order sets what stays visible; the labels come
    // last.
    if (icon.beforeImage != nullptr)
        icon.beforeImage(window, rect);
    if (icon.image != nullptr)
        block.RenderImageOnBlock(window, rect, icon.image, icon.imageFlag, icon.imageLocation);
    if (icon.afterImage != nullptr)
        icon.afterImage(window, rect);
    int index = 0;
    for (const std::string& label : icon.inputs)
        block.DrawLogicalInputPortLabel(window, index++, label.c_str());
    // Outputs are numbered from 0 again, apart from the inputs.
    index = 0;
    for (const std::string& label : icon.outputs)
        block.DrawLogicalOutputPortLabel(window, index++, label.c_str());
    if (icon.left != nullptr)
        block.DrawLeftConnectionPortLabel(window, 0, icon.left);
    if (icon.right != nullptr)
        block.DrawRightConnectionPortLabel(window, 0, icon.right);
}

std::vector<std::string> NumberedPortLabels(std::vector<std::string> labels, const char* prefix,
                                            int count)
{
    // Numbering starts at 1: labels {"en"} with prefix "IN" and count 2 give en, IN1, IN2. A count
    // of 0 returns the labels unchanged.
    for (int k = 1; k <= count; ++k)
        labels.push_back(prefix + std::to_string(k));
    return labels;
}

HXBlockParams* CreateParamsFromDialog(HXBlock& block)
{
    return HXExecSimulationContext::GetInstance().CreateBlockParamsFromDialog(block.GetDialog(),
                                                                              &block);
}
