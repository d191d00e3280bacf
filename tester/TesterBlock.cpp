/*
 * Draws the look the tester blocks share. DrawTesterIcon adjusts a copy of the block's icon and
 * hooks DrawTesterMark into it, and DrawBlockIcon then draws the whole.
 */
#include "tester/TesterBlock.h"

#include <korrin/block/kn_draw.h>

namespace {
constexpr bool kTesterImageFlag = true;
constexpr int kTesterImageLocation = 4;
constexpr int kSolidLine = 0;
constexpr int kCut = 10;

void Stroke(knWindow* window, int fromX, int fromY, int toX, int toY)
{
    kn_wm_MoveTo(window, fromX, fromY);
    kn_wm_LineTo(window, toX, toY);
}
}  // namespace

void TesterBlock::DrawTesterMark(knWindow* window, const knRect& rect)
{
    const int right = rect.right - 1;
    const int bottom = rect.bottom - 1;
    kn_wm_SetLineType(window, kSolidLine);
    // With left and top at 0 this runs from (10, 0) to (0, 10); the other three strokes mirror it.
    Stroke(window, rect.left + kCut, rect.top, rect.left, rect.top + kCut);
    Stroke(window, right - kCut, rect.top, right, rect.top + kCut);
    Stroke(window, rect.left + kCut, bottom, rect.left, bottom - kCut);
    Stroke(window, right - kCut, bottom, right, bottom - kCut);
}

void TesterBlock::DrawTesterIcon(knWindow* window, const knRect& rect, const BlockIcon& icon,
                                 MarkPlace place) const
{
    // A copy, so the caller's icon keeps its own image settings.
    BlockIcon tester = icon;
    tester.imageFlag = kTesterImageFlag;
    tester.imageLocation = kTesterImageLocation;
    (place == MarkPlace::kBeforeImage ? tester.beforeImage : tester.afterImage) = &DrawTesterMark;
    DrawBlockIcon(*this, window, rect, tester);
}
