/*
 * Reads text layers from fixture documents and checks that their attributed strings decode into
 * runs that a plug-in can use. The parameterised test walks every text layer of each fixture and
 * joins its runs back into the full string; the standalone test replaces the text of one layer and
 * looks at the run that results. Both get their layers from textLayersOf, whose pointers belong to
 * the document, so the document must outlive them.
 */
#include "model/MSDocument.h"
#include "model/MSPage.h"
#include "model/MSTextLayer.h"

#include "support/YLTestSupport.h"

using namespace Qt::StringLiterals;

namespace {

// Collects the text layers at any depth, page by page. The raw pointers are not owned by the list.
QList<MSTextLayer*> textLayersOf(const MSDocument& document)
{
    QList<MSTextLayer*> texts;
    for (const auto& page : document.pages()) {
        for (const MSLayerPtr& layer : page->allDescendants()) {
            if (auto* text = dynamic_cast<MSTextLayer*>(layer.get()))
                texts.append(text);
        }
    }
    return texts;
}

class MSTextLayerTest : public testing::TestWithParam<const char*>
{
};

TEST_P(MSTextLayerTest, RunsCoverTheTextWithReadableAttributes)
{
    const auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(QString::fromLatin1(GetParam())));
    ASSERT_TRUE(document);
    const auto texts = textLayersOf(*document);
    // A fixture without text layers would let the loop below pass without checking anything.
    ASSERT_FALSE(texts.isEmpty());
    for (MSTextLayer* text : texts) {
        SCOPED_TRACE(text->name().toStdString());
        EXPECT_FALSE(text->isTextUnreadable());
        QString joined;
        for (const QVariant& run : text->attributedStringTree()[u"attributes"_s].toList()) {
            const QVariantMap map = run.toMap();
            joined += map[u"text"_s].toString();
            const QVariantMap font = map[u"NSFont"_s].toMap();
            EXPECT_FALSE(font[u"name"_s].toString().isEmpty());
            EXPECT_GT(font[u"attributes"_s].toMap()[u"NSFontSizeAttribute"_s].toDouble(), 0);
            // The colour is optional. When a run has one, it is written as # and eight lowercase
            // hex digits, four channels of two digits each.
            const QString color = map[u"MSAttributedStringColorAttribute"_s].toMap()[u"value"_s].toString();
            if (!color.isEmpty()) {
                EXPECT_TRUE(QRegularExpression(u"^#[0-9a-f]{8}$"_s).match(color).hasMatch()) << color.toStdString();
            }
            EXPECT_TRUE(map[u"NSParagraphStyle"_s].toMap()[u"style"_s].toMap().contains(u"alignment"_s));
        }
        // Joined in order, the runs must give exactly the layer's text, so a gap, an overlap or a
        // swapped run fails here.
        EXPECT_EQ(joined, text->stringValue());
        EXPECT_GT(text->fontSize(), 0);
        // The natural line height is about the font size or more, and the same every time.
        const double lineHeight = text->immutableModelObject()->defaultLineHeight();
        // The factor leaves room for fonts with tight metrics: at size 20, anything from 18 up
        // passes.
        EXPECT_GE(lineHeight, text->fontSize() * 0.9);
        EXPECT_EQ(lineHeight, text->immutableModelObject()->defaultLineHeight());
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, MSTextLayerTest,
                         testing::Values("v112-text-styles.sketch", "v168-text-render.sketch",
                                         "lint-text-styles.sketch"),
                         [](const auto& info) {
                             // Test names may not contain dots or dashes, so
                             // "v112-text-styles.sketch" becomes "v112_text_styles".
                             std::string name = info.param;
                             name = name.substr(0, name.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(MSTextLayerStandaloneTest, SettingTheTextMakesOneRunOverIt)
{
    const auto document = MSDocument::readFromFile(YLTestSupport::fixturePath(u"v168-text-render.sketch"_s));
    ASSERT_TRUE(document);
    MSTextLayer* text = textLayersOf(*document).first();
    // Taken before the change, because the new run has to keep the font the layer had.
    const QString font = text->fontPostScriptName();
    text->setStringValue(u"中文 text"_s);
    EXPECT_EQ(text->stringValue(), u"中文 text"_s);
    const QVariantList runs = text->attributedStringTree()[u"attributes"_s].toList();
    ASSERT_EQ(runs.size(), 1);
    // Lengths count UTF-16 units: two Chinese characters, a space and four letters make 7, where
    // UTF-8 would give 11 bytes.
    EXPECT_EQ(runs[0].toMap()[u"length"_s].toInt(), 7);
    EXPECT_EQ(text->fontPostScriptName(), font);
}

} // namespace
