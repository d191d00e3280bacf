// The gateways' icons: the data gateways draw a rounded frame and one seven-point polygon, the
// arrow of the discrete-to-host one turning with the block; the function-call gateways write
// their text at the centre.
#include "domain_models.h"

#include <korrin/block/kn_draw.h>
#include <korrin/block/kr_block.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
const knRect kIcon{0, 0, 40, 40};  // margin 2, inner 36 by 36 around (20, 20)

std::vector<knPoint> PolygonOf(KRBlock& block)
{
    // The window records drawing operations instead of painting, so the icon can be checked as a
    // list of shapes and points.
    knWindow window(kIcon);
    block.Draw(&window, kIcon);
    const auto& ops = window.displayList();
    // A function that returns a value cannot use ASSERT, so a wrong count is only noted here. The
    // at() calls below then throw if an operation is missing.
    EXPECT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops.at(0).kind, knDrawOpKind::FrameAndFillRoundRect);
    EXPECT_EQ(ops.at(1).kind, knDrawOpKind::PaintPoly);
    return ops.at(1).points;
}

TEST(GatewayIcon, TheInputGatewayDrawsABolt)
{
    std::unique_ptr<KRBlock> block(LibraryPrototypes().get("KR2HXGateway").Copy());
    const std::vector<knPoint> points = PolygonOf(*block);
    ASSERT_EQ(points.size(), 7u);
    // With the centre at 20, x is 20 - 0.1 * 18 = 18.2, kept as 18, and y is 20 - 18 = 2. Window y
    // grows downwards, so the unit square's top has the smaller y.
    EXPECT_EQ(points[0].x, 18);  // (-0.1, 1.0) of radius 18
    EXPECT_EQ(points[0].y, 2);
    EXPECT_EQ(points[6].x, 29);  // (0.5, 1.0)
}

TEST(GatewayIcon, TheOutputGatewaysArrowPointsWhereTheBlockFaces)
{
    struct Case {
        int orientation;
        knPoint tip;  // the arrow's point (0.9, 0)
    };
    // Each step of the orientation turns the arrow a quarter clockwise on screen: right, down,
    // left, up.
    for (const Case& c : {Case{0, {36, 20}}, Case{1, {20, 36}}, Case{2, {2, 20}}, Case{3, {20, 2}}}) {
        std::unique_ptr<KRBlock> block(LibraryPrototypes().get("HX2KRGateway").Copy());
        block->setGrOrientation(c.orientation);
        const std::vector<knPoint> points = PolygonOf(*block);
        ASSERT_EQ(points.size(), 7u);
        EXPECT_EQ(points[3].x, c.tip.x) << c.orientation;
        EXPECT_EQ(points[3].y, c.tip.y) << c.orientation;
    }
}

TEST(GatewayIcon, TheFunctionCallGatewaysWriteTheirTextAtTheCentre)
{
    // std::pair deduces const char* for both members, so the two entries share one type although
    // their texts differ in length.
    for (const auto& [type, text] : {std::pair{"KR2HXFcnCallGateway", "fin"},
                                     std::pair{"HX2KRFcnCallGateway", "fout"}}) {
        std::unique_ptr<KRBlock> block(LibraryPrototypes().get(type).Copy());
        knWindow window(kIcon);
        block->Draw(&window, kIcon);
        const auto& ops = window.displayList();
        // Asserted because the text is read from the fourth operation.
        ASSERT_EQ(ops.size(), 4u) << type;
        EXPECT_EQ(ops[0].kind, knDrawOpKind::FrameAndFillRoundRect);
        EXPECT_EQ(ops[3].kind, knDrawOpKind::DrawString);
        EXPECT_EQ(ops[3].text, text);
        EXPECT_EQ(ops[3].points.at(0).x, 20);
        EXPECT_EQ(ops[3].points.at(0).y, 20);
        EXPECT_EQ(ops[3].value, 1);
        EXPECT_EQ(ops[3].value2, 2);
    }
}
}  // namespace
