/*
 * Tests the class questions a model object answers by name: its exact class, membership of that
 * class alone, and kinship with the classes above it. A table pairs the class string of a file
 * with the expected host class, some of its ancestors and some classes it must not match; each row
 * is read from a one-layer document. A last test asks the same of a subclass defined here, which
 * the host knows only through the names it returns.
 */
#include "support/YLSketchFileBuilder.h"

#include "model/MSDocument.h"
#include "model/MSHotspotLayer.h"
#include "model/MSPage.h"
#include "model/MSSliceLayer.h"
#include "model/MSSymbolInstance.h"

#include "support/YLTestSupport.h"

using namespace Qt::StringLiterals;

namespace {

// The id doubles as the name. There is no frame or style, so reading has to cope with a layer that
// lacks both.
QJsonObject layerJson(const QString& fileClass, const QString& id)
{
    return {{u"_class"_s, fileClass}, {u"do_objectID"_s, id}, {u"name"_s, id}};
}

// A class made outside the host, as a plug-in's test double would be.
class CustomInstance final : public MSModelObject
{
public:
    QString className() const override { return u"YLCustomInstance"_s; }
    // The only tie to the host's classes: the C++ base is plain MSModelObject, so MSStyledLayer
    // can be reached only by going on from this name.
    QString superclassName() const override { return u"MSSymbolInstance"_s; }
};

struct ClassRow
{
    const char* fileClass;
    const char* exact;
    // Samples, not the full chain: the rectangle row, for one, leaves out MSLayer.
    std::vector<const char*> kinds;
    std::vector<const char*> notKinds;
    // GoogleTest finds this by argument-dependent lookup and uses it to print the parameter;
    // otherwise it would dump the raw bytes of the struct.
    friend void PrintTo(const ClassRow& row, std::ostream* os) { *os << row.fileClass; }
};

class MSModelObjectClassTest : public testing::TestWithParam<ClassRow>
{
};

TEST_P(MSModelObjectClassTest, AnswersExactAndKindOfTestsByName)
{
    const ClassRow& row = GetParam();
    const auto document = MSDocument::readFromData(
        YLSketchFileBuilder::minimalDocument(146, {layerJson(QString::fromLatin1(row.fileClass), u"L1"_s)}).build());
    ASSERT_TRUE(document);
    const MSLayerPtr layer = document->pages().first()->layerAtIndex(0);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->className(), QString::fromLatin1(row.exact));
    EXPECT_TRUE(layer->isMemberOfClass(QString::fromLatin1(row.exact)));
    for (const char* kind : row.kinds)
        EXPECT_TRUE(layer->isKindOfClass(QString::fromLatin1(kind))) << kind;
    // Some rows, such as oval, list no names here and so check nothing in this loop.
    for (const char* kind : row.notKinds)
        EXPECT_FALSE(layer->isKindOfClass(QString::fromLatin1(kind))) << kind;
}

// The lambda turns the file class into the test name, so each must be unique and hold only
// letters, digits or underscores. In the last row a class string the reader does not know still
// gives a layer, as a plain MSLayer.
INSTANTIATE_TEST_SUITE_P(
    FileClasses, MSModelObjectClassTest,
    testing::Values(ClassRow{"symbolMaster",
                             "MSSymbolMaster",
                             {"MSArtboardGroup", "MSLayerGroup", "MSStyledLayer", "MSLayer"},
                             {"MSPage"}},
                    ClassRow{"symbolInstance", "MSSymbolInstance", {"MSStyledLayer", "MSLayer"}, {"MSLayerGroup"}},
                    ClassRow{"group", "MSLayerGroup", {"MSStyledLayer"}, {"MSArtboardGroup"}},
                    ClassRow{"shapeGroup", "MSShapeGroup", {"MSLayerGroup"}, {"MSShapePathLayer"}},
                    ClassRow{"rectangle", "MSRectangleShape", {"MSShapePathLayer", "MSStyledLayer"}, {"MSOvalShape"}},
                    ClassRow{"oval", "MSOvalShape", {"MSShapePathLayer"}, {}},
                    ClassRow{"triangle", "MSTriangleShape", {"MSShapePathLayer"}, {}},
                    ClassRow{"star", "MSStarShape", {"MSShapePathLayer"}, {}},
                    ClassRow{"polygon", "MSPolygonShape", {"MSShapePathLayer"}, {}},
                    ClassRow{"shapePath", "MSShapePathLayer", {"MSStyledLayer"}, {"MSRectangleShape"}},
                    ClassRow{"text", "MSTextLayer", {"MSStyledLayer"}, {"MSImmutableTextLayer"}},
                    ClassRow{"bitmap", "MSBitmapLayer", {"MSStyledLayer"}, {}},
                    ClassRow{"slice", "MSSliceLayer", {"MSLayer"}, {"MSStyledLayer"}},
                    ClassRow{"MSImmutableHotspotLayer", "MSHotspotLayer", {"MSLayer"}, {"MSStyledLayer"}},
                    ClassRow{"somethingNew", "MSLayer", {"MSLayer"}, {"MSStyledLayer", ""}}),
    [](const testing::TestParamInfo<ClassRow>& row) { return std::string(row.param.fileClass); });

TEST(MSModelObjectTest, SubclassIsKindOfItsHostClassButNotAMember)
{
    const CustomInstance custom;
    // Membership compares the exact name only, so the parent class is refused here and accepted by
    // the kind test on the next line.
    EXPECT_FALSE(custom.isMemberOfClass(u"MSSymbolInstance"_s));
    EXPECT_TRUE(custom.isKindOfClass(u"MSSymbolInstance"_s));
    EXPECT_TRUE(custom.isKindOfClass(u"MSStyledLayer"_s));
    EXPECT_TRUE(custom.isKindOfClass(u"YLCustomInstance"_s));
    EXPECT_FALSE(custom.isKindOfClass(u"MSLayerGroup"_s));
    EXPECT_FALSE(custom.isKindOfClass(u"NoSuchClass"_s));
    EXPECT_FALSE(MSModelObject::isKnownClass(u"NoSuchClass"_s));
    // A slice hangs directly under MSLayer, which agrees with its table row refusing
    // MSStyledLayer.
    EXPECT_EQ(MSModelObject::superclassOf(u"MSSliceLayer"_s), u"MSLayer"_s);
}

} // namespace
