// What the entity blocks' host-side classes share: statistic outputs shown by their switches,
// the icon with its port labels, and the exec block made from the block's dialog.
#pragma once

#include "framework/HXBlock.h"
#include "framework/HXBlockParams.h"
#include "framework/HXExecSimulationContext.h"

#include <korrin/block/kr_block.h>

#include <boost/shared_ptr.hpp>

#include <initializer_list>
#include <string>
#include <vector>

class HXBlockParamDefList;

// Output k is shown exactly when statistic switch firstSwitch + k is not "Off".
void ShowStatisticOutputs(HXBlock& block, const HXBlockParams& params, int firstSwitch, int count);

// The statistic popups of a dialog, in order: name and prompt of each.
struct StatisticPopup {
    const char* name;
    const char* prompt;
};
void AddStatisticPopups(HXBlockParamDefList& list, int tab,
                        std::initializer_list<StatisticPopup> popups);

// A drawing step of a block type's own, drawn with the icon's image.
using IconStep = void (*)(knWindow* window, const knRect& rect);

// The icon: host frame and fill, the image (none when null) with its flag and location type
// and the steps drawn just before and after it, then the labels of the signal ports (by
// logical index, literals or a list such as NumberedPortLabels makes) and of entity ports 0
// (null: the block has none on that side).
struct BlockIcon {
    const char* image;
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    const char* left;
    const char* right;
    bool imageFlag = false;
    int imageLocation = 0;
    IconStep beforeImage = nullptr;
    IconStep afterImage = nullptr;
};
void DrawBlockIcon(const HXBlock& block, knWindow* window, const knRect& rect, const BlockIcon& icon);
// labels followed by prefix1 .. prefixcount, for ports numbered by what they carry.
std::vector<std::string> NumberedPortLabels(std::vector<std::string> labels, const char* prefix,
                                            int count);

// A fresh parameter set from the block type's dialog, owned by the caller.
HXBlockParams* CreateParamsFromDialog(HXBlock& block);

// Every block's exec-block factory: a fresh parameter set from the dialog, the block's host
// execution object; the exec block is remembered on the block and belongs to its subgraph.
template <class ExecBlock>
ExecBlock* CreateExecBlockFromDialog(HXBlock& block)
{
    boost::shared_ptr<HXBlockParams> params(CreateParamsFromDialog(block));
    auto* execBlock = new ExecBlock(&HXExecSimulationContext::GetInstance(), params,
                                    block.getSimBlockForBlock());
    block.SetExecBlock(execBlock);
    return execBlock;
}
