/*
 * Checks the layer and document queries of YLAdapterService: detaching symbol instances, listing
 * swatches and symbols, and measuring layers. Version-dependent calls run inside a
 * YLHostVersionScope, with host versions picked on both sides of a limit. Fixture files supply the
 * symbols and swatches, while the geometry tests build their own artboard from JSON so that the
 * expected numbers can be worked out by hand. Null input is expected to give an empty or null
 * result throughout.
 */
#include "Application/Common/YLAdapterService.h"

#include "framework/Application/Common/YLHostVersionScope.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSSymbolInstance.h"
#include "model/MSSymbolMaster.h"
#include "render/MSSelfContainedHighLevelExporter.h"

#include "support/YLSketchFileBuilder.h"
#include "support/YLTestSupport.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

const QString kInstance = u"F87D3F54-989D-4E7C-9827-A7A6C14BF245"_s; // holds a nested instance

// Lists the class names of the whole subtree, not just the direct children, so an instance left at
// any depth shows up.
QStringList classesUnder(const MSLayerGroup& group)
{
    QStringList classes;
    for (const MSLayerPtr& layer : group.allDescendants())
        classes.append(layer->className());
    return classes;
}

// Detaching must give the same result for host 75 and for 75.1, with and without recursion. The
// new group has to sit directly on the page.
TEST(YLAdapterServiceTest, DetachOnBothSidesOf75)
{
    struct Row
    {
        const char* host;
        bool recursively;
    };
    for (const Row& row : {Row{"75", false}, Row{"75", true}, Row{"75.1", false}, Row{"75.1", true}}) {
        SCOPED_TRACE(std::string(row.host) + (row.recursively ? " recursively" : ""));
        YLHostVersionScope host(QString::fromLatin1(row.host));
        // The file is read again for each row because detaching changes the document: after one
        // row the instance with this id has been replaced by a group.
        auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(u"lint-library-symbol-override.sketch"_s));
        const MSLayerPtr instance = document->documentData()->layerWithID(kInstance);
        const std::shared_ptr<MSLayerGroup> group = YLAdapterService::instance()->detach(instance, row.recursively);
        ASSERT_TRUE(group);
        EXPECT_EQ(group->parentGroup(), document->pages().first().get());
        // The outer instance holds a nested one. A plain detach leaves that nested instance in the
        // group, and a recursive one has to turn it into a group too.
        EXPECT_EQ(classesUnder(*group).contains(u"MSSymbolInstance"_s), !row.recursively);
    }
    auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(u"v139-sample-file.sketch"_s));
    // Input that cannot be detached, here the first layer of another fixture and then null, gives
    // null and not an empty group.
    EXPECT_EQ(YLAdapterService::instance()->detach(document->pages().first()->layers().first(), true), nullptr);
    EXPECT_EQ(YLAdapterService::instance()->detach(nullptr, false), nullptr);
}

TEST(YLAdapterServiceTest, SwatchesOnlyAbove68)
{
    auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(u"lint-swatch-fills.sketch"_s));
    ASSERT_TRUE(document);
    struct Row
    {
        const char* host;
        int swatches;
    };
    // The limit is strict and compares the whole version: 68 gives no swatches, while 68.0.1
    // already gives both. The last row makes sure that a version starting with a year counts as
    // newer than 68.
    for (const Row& row : {Row{"68", 0}, Row{"68.0.1", 2}, Row{"69", 2}, Row{"2025.2.1", 2}}) {
        SCOPED_TRACE(row.host);
        YLHostVersionScope host(QString::fromLatin1(row.host));
        EXPECT_EQ(YLAdapterService::instance()->getSwatches(document.get()).size(), row.swatches);
    }
    // The host is set above the limit here, so the empty result comes from the null document and
    // not from the version check.
    YLHostVersionScope host(u"69"_s);
    EXPECT_TRUE(YLAdapterService::instance()->getSwatches(nullptr).isEmpty());
}

TEST(YLAdapterServiceTest, SymbolsAreTheDocumentsOwnMasters)
{
    auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(u"v121-travel-app.sketch"_s));
    ASSERT_TRUE(document);
    YLAdapterService service;
    EXPECT_TRUE(service.getSymbols(document.get()).isEmpty()); // its three masters are library masters
    auto local = MSDocument::readFromFile(YLTestSupport::fixturePath(u"lint-library-symbol-override.sketch"_s));
    // The second file has masters of its own, and these must come back as the same objects in the
    // same order as the document data lists them.
    EXPECT_EQ(service.getSymbols(local.get()), local->documentData()->allSymbols());
    EXPECT_TRUE(service.getSymbols(nullptr).isEmpty());
}

// Describes a straight corner. Points are written in units of the layer's frame, from {0, 0} to
// {1, 1}, and both curve handles lie on the point itself with their flags off.
QJsonObject cornerJson(const char* point)
{
    return {{u"_class"_s, u"curvePoint"_s},
            {u"cornerRadius"_s, 0},
            {u"curveMode"_s, 1},
            {u"hasCurveFrom"_s, false},
            {u"hasCurveTo"_s, false},
            {u"curveFrom"_s, QString::fromLatin1(point)},
            {u"curveTo"_s, QString::fromLatin1(point)},
            {u"point"_s, QString::fromLatin1(point)}};
}

// Uses the id as the name as well, so layerWithID can find the layer by a readable word. The
// artboard below is also made from this object by replacing its class and adding layers.
QJsonObject rectangleJson(const QString& id, QRectF frame, double rotation, const QJsonObject& style = {})
{
    return {{u"_class"_s, u"rectangle"_s},
            {u"isClosed"_s, true},
            {u"points"_s,
             QJsonArray{cornerJson("{0, 0}"), cornerJson("{1, 0}"), cornerJson("{1, 1}"), cornerJson("{0, 1}")}},
            {u"do_objectID"_s, id},
            {u"name"_s, id},
            {u"rotation"_s, rotation},
            {u"style"_s, style},
            {u"frame"_s, QJsonObject{{u"_class"_s, u"rect"_s},
                                     {u"x"_s, frame.x()},
                                     {u"y"_s, frame.y()},
                                     {u"width"_s, frame.width()},
                                     {u"height"_s, frame.height()}}}};
}

// Places three rectangles with the same frame, (10, 20, 100, 40), in an artboard at (100, 200).
// They differ just in rotation and shadow, so a difference between their measured rectangles comes
// from that property alone.
std::unique_ptr<MSDocument> artboardDocument()
{
    const QJsonObject shadow{
        {u"_class"_s, u"shadow"_s},
        {u"isEnabled"_s, true},
        {u"offsetX"_s, 10},
        {u"offsetY"_s, 0},
        {u"blurRadius"_s, 0},
        {u"spread"_s, 0},
        {u"color"_s,
         QJsonObject{{u"_class"_s, u"color"_s}, {u"red"_s, 0}, {u"green"_s, 0}, {u"blue"_s, 0}, {u"alpha"_s, 1}}}};
    const QJsonObject fill{
        {u"_class"_s, u"fill"_s},
        {u"isEnabled"_s, true},
        {u"fillType"_s, 0},
        {u"color"_s,
         QJsonObject{{u"_class"_s, u"color"_s}, {u"red"_s, 1}, {u"green"_s, 0}, {u"blue"_s, 0}, {u"alpha"_s, 1}}}};
    const QJsonObject shadowed{
        {u"_class"_s, u"style"_s}, {u"fills"_s, QJsonArray{fill}}, {u"shadows"_s, QJsonArray{shadow}}};
    QJsonObject artboard = rectangleJson(u"A"_s, {100, 200, 500, 500}, 0);
    artboard[u"_class"] = u"artboard"_s;
    artboard[u"layers"] =
        QJsonArray{rectangleJson(u"Flat"_s, {10, 20, 100, 40}, 0), rectangleJson(u"Turned"_s, {10, 20, 100, 40}, 90),
                   rectangleJson(u"Shadowed"_s, {10, 20, 100, 40}, 0, shadowed)};
    return MSDocument::readFromData(YLSketchFileBuilder::minimalDocument(139, {artboard}).build());
}

TEST(YLAdapterServiceTest, RectangleRelativeToTheArtboard)
{
    const auto document = artboardDocument();
    ASSERT_TRUE(document);
    YLAdapterService* service = YLAdapterService::instance();
    const QRectF flat = service->getAbsoluteRect(document->documentData()->layerWithID(u"Flat"_s));
    // The result is relative to the artboard: the artboard's own origin (100, 200) is not added,
    // unlike in the influence rectangle tested further down.
    EXPECT_EQ(flat, QRectF(10, 20, 100, 40));
    const QRectF turned = service->getAbsoluteRect(document->documentData()->layerWithID(u"Turned"_s));
    // A quarter turn swaps the sides, so 100 by 40 becomes 40 by 100. The comparison has a
    // tolerance because the turned corners are computed in floating point.
    EXPECT_NEAR(turned.width(), 40, 1e-9);
    EXPECT_NEAR(turned.height(), 100, 1e-9);
    // Turned about its centre (60, 40): its bounds start at (40, -10) in the artboard.
    EXPECT_NEAR(turned.x(), 40, 1e-9);
    EXPECT_NEAR(turned.y(), -10, 1e-9);
    EXPECT_EQ(service->getAbsoluteRect(nullptr), QRectF(0, 0, 0, 0));
}

TEST(YLAdapterServiceTest, RotatedBoundingBox)
{
    struct Row
    {
        const char* name;
        double angle;
        QRectF expected;
    };
    // The rectangle turns about its centre (50, 20) and the result is the upright box around it.
    // At 90 degrees the half sides swap, giving x = 50 - 20 = 30 and y = 20 - 50 = -30. At 45
    // degrees the half side is (50 + 20) / sqrt(2) in both directions, so the box is a square with
    // sides of about 98.99.
    const Row rows[] = {
        {"none", 0, {0, 0, 100, 40}},
        {"quarter", 90, {30, -30, 40, 100}},
        {"half", 180, {0, 0, 100, 40}},
        {"eighth",
         45,
         {50 - 70 / std::sqrt(2.0), 20 - 70 / std::sqrt(2.0), 140 / std::sqrt(2.0), 140 / std::sqrt(2.0)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QRectF turned = YLAdapterService::rectRotate(QRectF(0, 0, 100, 40), row.angle);
        EXPECT_NEAR(turned.x(), row.expected.x(), 1e-9);
        EXPECT_NEAR(turned.y(), row.expected.y(), 1e-9);
        EXPECT_NEAR(turned.width(), row.expected.width(), 1e-9);
        EXPECT_NEAR(turned.height(), row.expected.height(), 1e-9);
    }
}

TEST(YLAdapterServiceTest, InfluenceRectangleCoversWhatTheLayerPaints)
{
    const auto document = artboardDocument();
    YLAdapterService* service = YLAdapterService::instance();
    EXPECT_EQ(service->getAbsoluteInfluenceRect(nullptr), QRectF(0, 0, 0, 0));
    const MSLayerPtr flat = document->documentData()->layerWithID(u"Flat"_s);
    // Influence rectangles are in page coordinates: 100 + 10 = 110 and 200 + 20 = 220.
    EXPECT_EQ(service->getAbsoluteInfluenceRect(flat), QRectF(110, 220, 100, 40));
    // A shadow 10 to the right widens what the layer paints, as the exporter sees it too.
    const MSLayerPtr shadowed = document->documentData()->layerWithID(u"Shadowed"_s);
    const QRectF influence = service->getAbsoluteInfluenceRect(shadowed);
    // With no blur and no spread the shadow is the same rectangle moved from x = 110 to x = 120.
    // The union reaches from 110 to 220, so just the width grows, from 100 to 110.
    EXPECT_EQ(influence, QRectF(110, 220, 110, 40));
    EXPECT_EQ(influence, MSSelfContainedHighLevelExporter::rectForLayer(*shadowed));
}

} // namespace
