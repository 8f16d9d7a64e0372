/*
 * Checks that points and rectangles in the host's brace notation are parsed into Qt types, that
 * malformed text gives no value, and that a point survives being written and parsed again.
 */
#include "model/YLHostGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(YLHostGeometryTest, ReadsPointsAsTheHostWritesThem)
{
    struct Row
    {
        const char* text;
        std::optional<QPointF> expected;
    };
    // Signs, exponents and a missing digit on one side of the decimal point are accepted, so "{5.,
    // 6E2}" is (5, 600). A wrong number of components is refused, and so is 1e999, which overflows
    // a double.
    for (const Row& row : {Row{"{0.5, 1}", QPointF(0.5, 1)}, Row{"{-0.25, 1e-05}", QPointF(-0.25, 1e-05)},
                           Row{"{-.5, +3}", QPointF(-0.5, 3)}, Row{"{5., 6E2}", QPointF(5, 600)},
                           Row{"{1, 2, 3}", std::nullopt}, Row{"{1}", std::nullopt}, Row{"{a, b}", std::nullopt},
                           Row{"{1e999, 0}", std::nullopt}, Row{"", std::nullopt}}) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(YLHostGeometry::parsePoint(QString::fromLatin1(row.text)), row.expected);
    }
    EXPECT_EQ(YLHostGeometry::parseRect(QStringLiteral("{{-1.5, 2}, {30, 4e1}}")), QRectF(-1.5, 2, 30, 40));
    EXPECT_EQ(YLHostGeometry::parsePoint(YLHostGeometry::pointText(QPointF(0.1, -2.5e-7))), QPointF(0.1, -2.5e-7));
}

} // namespace
