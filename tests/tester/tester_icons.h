// What a tester's icon drew, read back from the display list.
#pragma once

#include "framework/HXBlock.h"

#include <korrin/block/kn_draw.h>

#include <string>
#include <vector>

namespace testertest {

struct Stroke {
    int fromX, fromY, toX, toY;
    bool operator==(const Stroke&) const = default;
};

struct DrawnIcon {
    std::vector<std::string> steps;   // "frame", "image", "mark", "plot" in drawing order
    std::vector<Stroke> strokes;      // every line drawn
    std::vector<std::string> labels;  // port labels in drawing order
    std::string image;
    int imageLocation = -1;
    bool imageFlag = false;
};

// The four strokes of the tester mark come as one "mark" step; any other line is a plot's.
inline DrawnIcon DrawIcon(HXBlock& block, knRect rect = {0, 0, 40, 40})
{
    knWindow window(rect);
    block.Draw(&window, window.iconRect());
    DrawnIcon icon;
    int marks = 0;
    for (const knDrawOp& op : window.displayList()) {
        switch (op.kind) {
        case knDrawOpKind::FrameAndFillIcon:
            icon.steps.push_back("frame");
            break;
        case knDrawOpKind::Image:
            icon.steps.push_back("image");
            icon.image = op.text;
            icon.imageLocation = op.value;
            icon.imageFlag = op.value2 != 0;
            break;
        case knDrawOpKind::LineTo:
            icon.strokes.push_back(
                {op.points[0].x, op.points[0].y, op.points[1].x, op.points[1].y});
            if (marks < 4) {
                if (marks++ == 0)
                    icon.steps.push_back("mark");
            } else if (icon.steps.back() != "plot") {
                icon.steps.push_back("plot");
            }
            break;
        case knDrawOpKind::PortLabel:
            icon.labels.push_back(op.text);
            break;
        default:
            break;
        }
    }
    return icon;
}

}  // namespace testertest
