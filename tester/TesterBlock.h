// The base of the tester blocks: blocks that exercise the discrete-event infrastructure on
// simplified rules, in host simulation only. What sets a tester apart on the host is the mark
// that cuts the four corners of its icon and the banner that opens its dialog description.
#pragma once

#include "blocks/EntityBlockForm.h"

#include "framework/HXBlock.h"

#include <string>

class TesterBlock : public HXBlock {
public:
    // The two banners of the testers' dialog descriptions, each followed by a blank line.
    static constexpr const char* kBanner = "**** HALVEX TESTER BLOCK ****\n\n";
    static constexpr const char* kWideBanner = "***** HALVEX TESTER BLOCK *****\n\n";
    // The description of both testers that give a value on each request, after the banner.
    static constexpr const char* kDrawOnRequestDescription =
        "Generate a new signal value upon request from downstream block.";

    using HXBlock::HXBlock;

    // Cuts each corner of the icon at 45 degrees, 10 pixels along each side; the right and
    // bottom edges are taken one pixel inside the rectangle.
    static void DrawTesterMark(knWindow* window, const knRect& rect);

protected:
    enum class MarkPlace { kAfterImage, kBeforeImage };
    // The icon with its image drawn by the testers' flag and location and the tester mark
    // beside it.
    void DrawTesterIcon(knWindow* window, const knRect& rect, const BlockIcon& icon,
                        MarkPlace place = MarkPlace::kAfterImage) const;
};
