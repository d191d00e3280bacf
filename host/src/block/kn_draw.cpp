/*
 * Records icon drawing calls as a list of operations in a window and turns the list into SVG text.
 * The drawing functions append operations; those for line type, position and alignment also update
 * the window's state. Lines and strings copy the current point, and strings the alignment, when
 * they are recorded, so these must be set before the drawing they affect. The line type is not
 * copied into a line: toSvg replays it from the list. Most functions ignore a null window.
 */
#include <korrin/block/kn_draw.h>

#include <algorithm>
#include <locale>
#include <sstream>

// The drawing state goes back to its defaults together with the list, because toSvg also starts
// from line type 0. The icon rectangle stays as it is.
void knWindow::clear()
{
    ops_.clear();
    lineType_ = 0;
    current_ = {0, 0};
    alignH_ = 0;
    alignV_ = 0;
}

namespace {
knDrawOp RectOp(knDrawOpKind kind, const knRect& rect)
{
    knDrawOp op{kind};
    op.rect = rect;
    return op;
}

// Text in SVG content and attribute values.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        // The cast lets bytes from 0x80 up, as in UTF-8 text, pass where char is signed; as
        // negative numbers they would be dropped.
        default:
            // Control characters are not allowed in XML 1.0 text.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n')
                out += c;
        }
    }
    return out;
}

// The result starts with a space because it is appended straight after the previous attribute.
// Type 1 draws 4 units and skips 2; a type other than 1 and 2 gives a solid line.
const char* DashOf(int lineType)
{
    switch (lineType) {
    case 1: return " stroke-dasharray=\"4 2\"";
    case 2: return " stroke-dasharray=\"1 2\"";
    default: return "";
    }
}

const char* AnchorOf(int horizontal)
{
    switch (horizontal) {
    case 1: return "middle";
    case 2: return "end";
    default: return "start";
    }
}

void RectElement(std::ostream& out, const knRect& r, int radius)
{
    out << "<rect x=\"" << r.left << "\" y=\"" << r.top << "\" width=\"" << r.width() << "\" height=\""
        << r.height() << "\"";
    // SVG takes ry from rx when only rx is given, so one attribute rounds the corners evenly.
    if (radius > 0)
        out << " rx=\"" << radius << "\"";
    // SVG paints in document order, so the white fill covers whatever was recorded before the
    // frame.
    out << " fill=\"white\" stroke=\"black\"/>\n";
}

void TextElement(std::ostream& out, knPoint at, const std::string& text, const char* anchor, const char* baseline)
{
    out << "<text x=\"" << at.x << "\" y=\"" << at.y << "\" text-anchor=\"" << anchor
        << "\" dominant-baseline=\"" << baseline << "\" font-size=\"10\">" << Escaped(text) << "</text>\n";
}
}  // namespace

std::string knWindow::toSvg() const
{
    std::ostringstream out;
    out.imbue(std::locale::classic());  // numbers in SVG never take a locale's grouping
    // The view box starts at the icon's own left and top, so operations keep their coordinates
    // unshifted. Its size equals the width and height, which makes one drawing unit one pixel at
    // the default scale.
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" << iconRect_.left << ' ' << iconRect_.top << ' '
        << iconRect_.width() << ' ' << iconRect_.height() << "\" width=\"" << iconRect_.width() << "\" height=\""
        << iconRect_.height() << "\">\n";
    // The window's own line type is only the last one set, so it cannot serve earlier lines. With
    // a line, then type 1, then another line, the first comes out solid and the second dashed.
    int lineType = 0;
    for (const knDrawOp& op : ops_) {
        switch (op.kind) {
        case knDrawOpKind::FrameAndFillIcon:
            RectElement(out, op.rect, 0);
            break;
        case knDrawOpKind::FrameAndFillRoundRect:
            // The radius is an eighth of the shorter side, but at least 2: a 40 by 24 icon gets 3,
            // a 10 by 10 one gets 2 instead of 1.
            RectElement(out, op.rect, std::max(2, std::min(op.rect.width(), op.rect.height()) / 8));
            break;
        case knDrawOpKind::SetLineType:
            lineType = op.value;
            break;
        case knDrawOpKind::LineTo:
            out << "<line x1=\"" << op.points[0].x << "\" y1=\"" << op.points[0].y << "\" x2=\"" << op.points[1].x
                << "\" y2=\"" << op.points[1].y << "\" stroke=\"black\"" << DashOf(lineType) << "/>\n";
            break;
        case knDrawOpKind::PaintPoly:
            out << "<polygon points=\"";
            for (std::size_t i = 0; i < op.points.size(); ++i)
                out << (i ? " " : "") << op.points[i].x << ',' << op.points[i].y;
            out << "\" fill=\"black\"/>\n";
            break;
        case knDrawOpKind::DrawString:
            TextElement(out, op.points[0], op.text, AnchorOf(op.value),
                        op.value2 == 2 ? "central" : op.value2 == 1 ? "hanging" : "auto");
            break;
        case knDrawOpKind::TextInRect:
            // The centre is found by integer division: left 10 and width 25 give x 22.
            TextElement(out, {op.rect.left + op.rect.width() / 2, op.rect.top + op.rect.height() / 2}, op.text,
                        "middle", "central");
            break;
        case knDrawOpKind::Image:
            out << "<image x=\"" << op.rect.left << "\" y=\"" << op.rect.top << "\" width=\"" << op.rect.width()
                << "\" height=\"" << op.rect.height() << "\" href=\"" << Escaped(op.text) << "\"/>\n";
            break;
        case knDrawOpKind::PortLabel: {
            // Labels on these two sides begin at their point and run to the right; the others end
            // at it.
            const bool left = op.value == knInputSide || op.value == knLeftConnectionSide;
            TextElement(out, op.points[0], op.text, left ? "start" : "end", "central");
            break;
        }
        // These write nothing, as their effect is already stored in the lines and strings recorded
        // after them.
        case knDrawOpKind::MoveTo:
        case knDrawOpKind::SetTextAlignment:
            break;
        }
    }
    out << "</svg>\n";
    return out.str();
}

void frame_and_fill_icon(knWindow* window, const knRect& rect)
{
    if (window != nullptr)
        window->record(RectOp(knDrawOpKind::FrameAndFillIcon, rect));
}

void frame_and_fill_roundrect_icon(knWindow* window, const knRect& rect)
{
    if (window != nullptr)
        window->record(RectOp(knDrawOpKind::FrameAndFillRoundRect, rect));
}

// Unlike the other drawing functions, this one reports a null window or text as a diagnostic; null
// means the text was recorded.
knsvDiagnosticPtr knDrawDimsOrStringInRect(knWindow* window, const knRect& rect, const char* text)
{
    if (window == nullptr || text == nullptr)
        return knsvCreateDiagnosticFromIdAndMsg("Korrin:InvalidDrawing", "A text is drawn into a window");
    knDrawOp op = RectOp(knDrawOpKind::TextInRect, rect);
    op.text = text;
    window->record(std::move(op));
    return nullptr;
}

void kn_wm_SetLineType(knWindow* window, int lineType)
{
    if (window == nullptr)
        return;
    window->setLineType(lineType);
    knDrawOp op{knDrawOpKind::SetLineType};
    op.value = lineType;
    window->record(std::move(op));
}

void kn_wm_MoveTo(knWindow* window, int x, int y)
{
    if (window == nullptr)
        return;
    window->setCurrentPoint({x, y});
    knDrawOp op{knDrawOpKind::MoveTo};
    op.points.push_back({x, y});
    window->record(std::move(op));
}

void kn_wm_LineTo(knWindow* window, int x, int y)
{
    if (window == nullptr)
        return;
    knDrawOp op{knDrawOpKind::LineTo};
    // The start must be read before the current point moves to the end. MoveTo(0, 0), LineTo(10,
    // 0), LineTo(10, 5) thus records two joined segments, the second from (10, 0).
    op.points = {window->currentPoint(), {x, y}};
    window->setCurrentPoint({x, y});
    window->record(std::move(op));
}

void kn_wm_PaintPoly(knWindow* window, const knPoint* points, int count)
{
    if (window == nullptr || points == nullptr || count <= 0)
        return;
    knDrawOp op{knDrawOpKind::PaintPoly};
    // The points are copied, so the caller's array need not outlive the call.
    op.points.assign(points, points + count);
    window->record(std::move(op));
}

void kn_wm_SetTextAlignment(knWindow* window, int horizontal, int vertical)
{
    if (window == nullptr)
        return;
    window->setTextAlignment(horizontal, vertical);
    knDrawOp op{knDrawOpKind::SetTextAlignment};
    op.value = horizontal;
    op.value2 = vertical;
    window->record(std::move(op));
}

void kn_wm_DrawString(knWindow* window, const char* text)
{
    if (window == nullptr || text == nullptr)
        return;
    knDrawOp op{knDrawOpKind::DrawString};
    // The string does not move the current point, so a second one drawn without a move lands on
    // the same spot.
    op.points.push_back(window->currentPoint());
    op.text = text;
    op.value = window->textAlignH();
    op.value2 = window->textAlignV();
    window->record(std::move(op));
}
