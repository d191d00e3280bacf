/*
 * Declares the ports and draws the icon for gateways that carry function calls; a derived class
 * supplies only its kind, its feedthrough flag and its icon text.
 */
#include "blocks/FcnCallGatewayBlock.h"

#include <korrin/block/kn_draw.h>

// The text pointer is stored without copying the characters, and copies of the block share it, so
// the text must outlive them all.
FcnCallGatewayBlock::FcnCallGatewayBlock(const std::string& typeName, KRBlockContext* context,
                                         Kind kind, bool directFeedthrough, const char* iconText)
    : HXGatewayBlock(typeName, context, kind, directFeedthrough), iconText_(iconText)
{
}

void FcnCallGatewayBlock::InitOrCheckPreCompileData()
{
    // The input leaves its dimensions dynamic, while the output is fixed at one element.
    DeclarePreCompilePorts({knDataTypeFcnCall, KrDims::DYN_DIMS},
                           {knDataTypeFcnCall, KrDims(std::vector<int>{1})});
    setPreCompOutputPortExplicitFCEnableDisable(0, true);
}

void FcnCallGatewayBlock::Draw(knWindow* window, const knRect& iconRect)
{
    frame_and_fill_roundrect_icon(window, iconRect);
    kn_wm_SetTextAlignment(window, 1, 2);
    // The text is anchored at the icon's midpoint: with left 10 and right 50, x is 30.
    kn_wm_MoveTo(window, (iconRect.left + iconRect.right) / 2,
                 (iconRect.top + iconRect.bottom) / 2);
    kn_wm_DrawString(window, iconText_);
}
