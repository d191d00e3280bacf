/*
 * Checks what a block draws by reading the display list that a knWindow records and the SVG text
 * made from it. Draw and the kn_wm calls append operations in call order, so a test can compare
 * kinds, labels and coordinates without a screen. The window also carries drawing state, the
 * current point and the line type, which later line operations pick up.
 */
#include "test_host_block.h"

#include <gtest/gtest.h>

namespace {

std::vector<knDrawOpKind> KindsOf(const knWindow& w)
{
    std::vector<knDrawOpKind> kinds;
    for (const knDrawOp& op : w.displayList())
        kinds.push_back(op.kind);
    return kinds;
}

std::vector<std::string> LabelsOf(const knWindow& w)
{
    std::vector<std::string> labels;
    for (const knDrawOp& op : w.displayList())
        if (op.kind == knDrawOpKind::PortLabel)
            labels.push_back(op.text);
    return labels;
}

TEST(BlockDrawing, TheIconIsRecordedInDrawingOrderAndHiddenPortsGetNoLabel)
{
    TestHostBlock b;
    b.setLogicalInpPortShown(1, false);
    knWindow w({0, 0, 60, 80});
    b.Draw(&w, w.iconRect());
    using K = knDrawOpKind;
    // The order matters because later operations paint over earlier ones. The six port labels
    // match the six texts below, and the text position is set before the string is drawn.
    EXPECT_EQ(KindsOf(w), (std::vector<K>{K::FrameAndFillIcon, K::Image, K::PortLabel, K::PortLabel, K::PortLabel,
                                          K::PortLabel, K::PortLabel, K::PortLabel, K::PaintPoly,
                                          K::SetTextAlignment, K::MoveTo, K::DrawString}));
    // Logical input 1 is hidden, so SI1 is missing while SI2 keeps its own label.
    EXPECT_EQ(LabelsOf(w), (std::vector<std::string>{"SI0", "SI2", "#d", "<w&>", "IN", "OUT"}));
    const knDrawOp& image = w.displayList()[1];
    EXPECT_EQ(image.text, "test.jpg");
    EXPECT_EQ(image.value, 4);
    const knDrawOp& text = w.displayList().back();
    // The window rectangle {0, 0, 60, 80} is 80 wide and 60 high in the SVG, so 40, 30 is its
    // centre.
    EXPECT_EQ(text.points[0].x, 40);
    EXPECT_EQ(text.points[0].y, 30);
    EXPECT_EQ(text.value, 1);
    EXPECT_EQ(text.value2, 2);
}

TEST(BlockDrawing, LinesRunFromTheCurrentPointInTheLineTypeSet)
{
    knWindow w({0, 0, 20, 20});
    kn_wm_SetLineType(&w, 1);
    kn_wm_MoveTo(&w, 10, 0);
    kn_wm_LineTo(&w, 0, 10);
    kn_wm_LineTo(&w, 5, 5);
    const knDrawOp& second = w.displayList().back();
    // The first line moved the current point from 10, 0 to its end 0, 10, where the second one
    // starts.
    EXPECT_EQ(second.points[0].x, 0);
    EXPECT_EQ(second.points[0].y, 10);
    EXPECT_EQ(w.currentPoint().x, 5);
    // Line type 1 comes out as a dashed stroke.
    EXPECT_NE(w.toSvg().find("<line x1=\"10\" y1=\"0\" x2=\"0\" y2=\"10\" stroke=\"black\" stroke-dasharray"),
              std::string::npos);
    // Success counts as zero diagnostic items; a null window gives one.
    EXPECT_EQ(knsvGetNumItemsInDiagnostic(knDrawDimsOrStringInRect(&w, w.iconRect(), "ts")), 0);
    EXPECT_EQ(knsvGetNumItemsInDiagnostic(knDrawDimsOrStringInRect(nullptr, w.iconRect(), "ts")), 1);
}

TEST(BlockDrawing, TheSvgHoldsEveryElementWithItsTextEscaped)
{
    TestHostBlock b;
    knWindow w({0, 0, 60, 80});
    b.Draw(&w, w.iconRect());
    const std::string svg = w.toSvg();
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 80 60\"", 0), 0u) << svg;
    for (const char* part : {"<rect x=\"0\" y=\"0\" width=\"80\" height=\"60\"", "<image ", "href=\"test.jpg\"",
                             "<polygon points=\"5,5 10,20 15,5\"", ">fin</text>", ">&lt;w&amp;&gt;</text>",
                             ">SI2</text>", "</svg>"})
        EXPECT_NE(svg.find(part), std::string::npos) << part << "\n" << svg;
    // The raw label would break the markup, so it must not appear beside its escaped form.
    EXPECT_EQ(svg.find("<w&>"), std::string::npos);
}

}  // namespace
