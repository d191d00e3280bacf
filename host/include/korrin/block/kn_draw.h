// Drawing a block's icon. Every primitive records into the window's display list, which tests
// read and which can be written out as an SVG picture of the icon.
#pragma once

#include <korrin/diagnostics/kn_diagnostics.h>

#include <string>
#include <vector>

// Pixel coordinates, y growing downwards; the right and bottom edges lie outside the rectangle.
struct knRect {
    short top;
    short left;
    short bottom;
    short right;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

struct knPoint {
    int x;
    int y;
};

enum class knDrawOpKind {
    FrameAndFillIcon,       // rect
    FrameAndFillRoundRect,  // rect
    SetLineType,            // value: 0 solid, 1 dashed, 2 dotted
    MoveTo,                 // points[0]
    LineTo,                 // points: from, to
    PaintPoly,              // points: the polygon's corners
    SetTextAlignment,       // value: horizontal, value2: vertical
    DrawString,             // points[0], text, value/value2: the alignment in force
    TextInRect,             // rect, text: drawn centred
    Image,                  // rect, text: file name, value: location type, value2: the flag
    PortLabel,              // points[0], text; value: the port side (knPortSide), value2: its index
};

// The side a port label belongs to; value of a PortLabel operation.
enum knPortSide { knInputSide = 0, knOutputSide = 1, knLeftConnectionSide = 2, knRightConnectionSide = 3 };

struct knDrawOp {
    explicit knDrawOp(knDrawOpKind kind) : kind(kind) {}

    knDrawOpKind kind;
    knRect rect{0, 0, 0, 0};
    std::vector<knPoint> points;
    std::string text;
    int value = 0;
    int value2 = 0;
};

// Where a block's icon is drawn: the icon rectangle, the pen (line type, current point, text
// alignment) and the display list.
class knWindow {
public:
    explicit knWindow(knRect iconRect) : iconRect_(iconRect) {}

    const knRect& iconRect() const { return iconRect_; }
    const std::vector<knDrawOp>& displayList() const { return ops_; }
    void clear();

    // Appends to the display list; the drawing functions below are the usual way in.
    void record(knDrawOp op) { ops_.push_back(std::move(op)); }

    // The pen
    int lineType() const { return lineType_; }
    knPoint currentPoint() const { return current_; }
    int textAlignH() const { return alignH_; }
    int textAlignV() const { return alignV_; }
    void setLineType(int lineType) { lineType_ = lineType; }
    void setCurrentPoint(knPoint point) { current_ = point; }
    void setTextAlignment(int horizontal, int vertical) { alignH_ = horizontal; alignV_ = vertical; }

    // An SVG document of the icon rectangle with everything drawn so far.
    std::string toSvg() const;

private:
    knRect iconRect_;
    std::vector<knDrawOp> ops_;
    int lineType_ = 0;
    knPoint current_{0, 0};
    int alignH_ = 0;
    int alignV_ = 0;
};

// The host's frame of a block icon, filled with the background.
void frame_and_fill_icon(knWindow* window, const knRect& rect);
void frame_and_fill_roundrect_icon(knWindow* window, const knRect& rect);
// Text centred in the rectangle; a null window or text gives a diagnostic with an item.
knsvDiagnosticPtr knDrawDimsOrStringInRect(knWindow* window, const knRect& rect, const char* text);

void kn_wm_SetLineType(knWindow* window, int lineType);
void kn_wm_MoveTo(knWindow* window, int x, int y);
void kn_wm_LineTo(knWindow* window, int x, int y);           // from the current point; moves it
void kn_wm_PaintPoly(knWindow* window, const knPoint* points, int count);
void kn_wm_SetTextAlignment(knWindow* window, int horizontal, int vertical);
void kn_wm_DrawString(knWindow* window, const char* text);    // at the current point
