/*
 * Checks the registry of named images and colours together with the scene that fills it from a
 * JSON list. Constructing a YLAssetsViewController reads the list under the current resources
 * folder and registers its views, so a test first points that folder at its own list with
 * writeScene and then builds the scene. The tables, the platform image provider and the resources
 * path are global, which is why the fixture resets them around each test. The colour text parser
 * is tested separately, without the fixture.
 */
#include "YLCore/UIComponent/YLAssets.h"
#include "YLBuildPaths.h"

#include "YLCore/UIComponent/YLAssetsViewController.h"
#include "YLCore/YLBundle.h"
#include "YLCore/YLStoryboard.h"
#include "support/YLLogCapture.h"
#include "support/YLTestSupport.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every name the windows and the UI kit ask the registry for.
const QStringList kImageNames = {u"yl_icon_add_16"_s,
                                 u"yl_icon_asset_add"_s,
                                 u"yl_icon_asset_add_color_selected"_s,
                                 u"yl_icon_asset_color"_s,
                                 u"yl_icon_asset_component"_s,
                                 u"yl_icon_asset_ellipsis"_s,
                                 u"yl_icon_asset_font"_s,
                                 u"yl_icon_asset_icon"_s,
                                 u"yl_icon_asset_image"_s,
                                 u"yl_icon_asset_layer"_s,
                                 u"yl_icon_asset_more"_s,
                                 u"yl_icon_delete"_s,
                                 u"yl_icon_folder"_s,
                                 u"yl_icon_group"_s,
                                 u"yl_icon_layer_location"_s,
                                 u"yl_icon_lint_classify_color"_s,
                                 u"yl_icon_lint_classify_font"_s,
                                 u"yl_icon_lint_classify_layerstyle"_s,
                                 u"yl_icon_lint_classify_symbol"_s,
                                 u"yl_icon_lint_layer_artboard"_s,
                                 u"yl_icon_lint_layer_group"_s,
                                 u"yl_icon_lint_layer_instance"_s,
                                 u"yl_icon_lint_layer_path"_s,
                                 u"yl_icon_lint_layer_shape"_s,
                                 u"yl_icon_lint_layer_symbol"_s,
                                 u"yl_icon_lint_layer_text"_s,
                                 u"yl_icon_magnifier"_s,
                                 u"yl_icon_more"_s,
                                 u"yl_icon_project"_s,
                                 u"yl_img_alpha_bg"_s,
                                 u"yl_img_asset_empty"_s,
                                 u"yl_img_asset_style_modify_cn"_s,
                                 u"yl_img_asset_style_modify_en"_s,
                                 u"yl_img_asset_style_modify_tw"_s,
                                 u"yl_img_nv_logo"_s,
                                 u"yl_img_brakken"_s,
                                 u"yl_img_ORBA"_s,
                                 u"yl_img_sylvane"_s,
                                 u"NSAddTemplate"_s};

const QStringList kColorNames = {u"yl-color-asset-color-item-bg"_s,
                                 u"yl-color-asset-color-item-border"_s,
                                 u"yl-color-bgGrey"_s,
                                 u"yl-color-bgPop"_s,
                                 u"yl-color-clear"_s,
                                 u"yl-color-drag-hover"_s,
                                 u"yl-color-lightLine"_s,
                                 u"yl-color-lint-item-hover"_s,
                                 u"yl-color-placeholder"_s,
                                 u"yl-color-upper"_s,
                                 u"yl-color-upperSelected"_s};

// Pixels that are not fully transparent, and how many distinct colours they have.
std::pair<int, int> inkOf(const QImage& image)
{
    int painted = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) > 0) {
                ++painted;
                // The value includes alpha, so one colour at two opacities counts as two. A blank
                // image gives {0, 0}, and a solid 8 by 8 square gives {64, 1}.
                colours.insert(pixel);
            }
        }
    return {painted, int(colours.size())};
}

class YLAssetsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The tables outlive a test, so names registered by an earlier one would otherwise still
        // be found.
        YLAssets::assetInit();
        YLAssets::setPlatformImageProvider(&YLAssets::defaultPlatformImage);
    }
    void TearDown() override
    {
        // The temporary folder is deleted with the fixture, so the global path must not go on
        // pointing into it.
        YLBundle::setResourcesPathForTesting(QStringLiteral(YL_RESOURCES_SOURCE_DIR));
        YLAssets::setPlatformImageProvider(&YLAssets::defaultPlatformImage);
    }

    // A resources folder whose scene list is the given JSON text, with one real image in it.
    QString writeScene(const QByteArray& json)
    {
        // QFile::copy does not create missing folders, so this has to come first.
        QDir(m_resources.path()).mkpath(u"CommonAssets/images"_s);
        // QFile::copy never overwrites. When a test calls this again, the images stay as they are
        // and only the list changes.
        QFile::copy(QStringLiteral(YL_RESOURCES_SOURCE_DIR) + u"/CommonAssets/images/yl_icon_folder.svg"_s,
                    m_resources.filePath(u"CommonAssets/images/a.svg"_s));
        QFile::copy(QStringLiteral(YL_RESOURCES_SOURCE_DIR) + u"/CommonAssets/images/yl_img_alpha_bg.png"_s,
                    m_resources.filePath(u"CommonAssets/images/b.png"_s));
        QFile list(m_resources.filePath(u"CommonAssets/CommonAssets.json"_s));
        // WriteOnly truncates, so a shorter list leaves no tail of the previous one.
        list.open(QIODevice::WriteOnly);
        list.write(json);
        // Closing flushes the text to disk before a scene reads it.
        list.close();
        YLBundle::setResourcesPathForTesting(m_resources.path());
        return m_resources.path();
    }

    // One folder per test, since the fixture is built anew for each; it removes itself on
    // destruction.
    QTemporaryDir m_resources;
};

TEST_F(YLAssetsTest, TheSceneGivesEveryNamedImageARealPicture)
{
    // As the application registers it.
    YLStoryboard::registerScene(u"CommonAssets"_s, u"YLAssetsViewController"_s,
                                [] { return new YLAssetsViewController; });
    auto scene = YLStoryboard::instantiateController(u"CommonAssets"_s, u"YLAssetsViewController"_s);
    ASSERT_TRUE(scene);
    // Takes over deleting the controller and keeps it alive while its assets are checked.
    std::unique_ptr<QWidget> owner(*scene);

    // Collects every image and swatch for the screenshot at the end. It is a grid of eight
    // columns, so index 10 lands in row 1, column 2.
    QWidget sheet;
    auto* grid = new QGridLayout(&sheet);
    int index = 0;
    for (const QString& name : kImageNames) {
        SCOPED_TRACE(name.toStdString());
        const QIcon image = YLAssets::loadImage(name);
        // Stops the test here, because a null icon has no pixels to measure.
        ASSERT_FALSE(image.isNull());
        const QImage pixels = image.pixmap(QSize(48, 48)).toImage();
        const auto [painted, colours] = inkOf(pixels);
        // 2304 / 20 is 115 in integer arithmetic, so at least 116 pixels must be painted, about
        // five percent. That is low enough for thin line icons to pass.
        EXPECT_GT(painted, 48 * 48 / 20) << "mostly blank";
        // Smoothed edges already count as further colours because their alpha differs, so a
        // one-colour icon can pass while a plain filled square cannot.
        EXPECT_GE(colours, 2) << "a flat block, not a picture";
        auto* label = new QLabel(&sheet);
        label->setPixmap(image.pixmap(name.startsWith("yl_img_"_L1) ? QSize(120, 64) : QSize(32, 32)));
        label->setToolTip(name);
        grid->addWidget(label, index / 8, index % 8);
        ++index;
    }
    for (const QString& name : kColorNames) {
        SCOPED_TRACE(name.toStdString());
        const QColor colour = YLAssets::loadColor(name);
        // Valid does not mean visible: a fully transparent colour passes here as well.
        ASSERT_TRUE(colour.isValid());
        auto* swatch = new QLabel(name, &sheet);
        // Without this the label would not paint the Window colour set below, and the swatch would
        // look empty.
        swatch->setAutoFillBackground(true);
        QPalette palette = swatch->palette();
        palette.setColor(QPalette::Window, colour);
        swatch->setPalette(palette);
        // The index runs on from the images, so the swatches follow them in the same grid.
        grid->addWidget(swatch, index / 8, index % 8);
        ++index;
    }
    // The two ends of the alpha range, which the validity check above cannot tell apart.
    EXPECT_EQ(YLAssets::loadColor(u"yl-color-clear"_s).alpha(), 0);
    EXPECT_EQ(YLAssets::loadColor(u"yl-color-bgPop"_s).alpha(), 255);
    // The sheet is never shown, so it is given the size its layout asks for by hand.
    sheet.resize(sheet.sizeHint());
    YLTestSupport::saveScreenshot(&sheet, u"YLAssets-common-assets"_s);
}

TEST_F(YLAssetsTest, HostAndSystemImagesWinOverTheRegistry)
{
    // Gives the registry a folder picture of its own, so a red pixel below can only have come from
    // the provider.
    YLAssets::addImage(u"yl_icon_folder"_s, YLAssets::imageFromFile(QStringLiteral(YL_RESOURCES_SOURCE_DIR) +
                                                                    u"/CommonAssets/images/yl_icon_folder.svg"_s));
    QPixmap hostPicture(8, 8);
    hostPicture.fill(Qt::red);
    // The lambda holds hostPicture by reference, so the provider has to be replaced before this
    // test returns. The next setPlatformImageProvider call does that.
    YLAssets::setPlatformImageProvider(
        [&](const QString& name) { return name == "yl_icon_folder"_L1 ? QIcon(hostPicture) : QIcon(); });
    EXPECT_EQ(YLAssets::loadImage(u"yl_icon_folder"_s).pixmap(8, 8).toImage().pixel(4, 4), QColor(Qt::red).rgb());

    YLAssets::setPlatformImageProvider(&YLAssets::defaultPlatformImage);
    EXPECT_FALSE(YLAssets::loadImage(u"NSAddTemplate"_s).isNull()) << "the system's image, not the registry's";
    // value() returns a null icon for a name that is not in the table, which shows that the
    // picture above came from the default provider.
    EXPECT_TRUE(YLAssets::imageTable().value(u"NSAddTemplate"_s).isNull());
    // A name found nowhere yields a null icon or an invalid colour, which callers can test for.
    EXPECT_TRUE(YLAssets::loadImage(u"yl_icon_unknown"_s).isNull());
    EXPECT_FALSE(YLAssets::loadColor(u"yl-color-unknown"_s).isValid());
}

TEST_F(YLAssetsTest, LaterViewsWinAndOnlyNamedDirectViewsWithContentRegister)
{
    // Ten entries leave three names. The second yl-color-twice replaces the first, and the two
    // images with real files register. The rest drop out: a file that does not exist, a path that
    // climbs out of the folder, an image with no identifier, a box with no fill, a fill that is
    // not hex, and a label, which is ignored even though it has a fill.
    writeScene(R"({"views": [
        {"class": "box", "identifier": "yl-color-twice", "fillColor": "#112233"},
        {"class": "box", "identifier": "yl-color-twice", "fillColor": "#44556680"},
        {"class": "image", "identifier": "yl_icon_a", "image": "images/a.svg"},
        {"class": "image", "identifier": "yl_img_b", "image": "images/b.png"},
        {"class": "image", "identifier": "yl_icon_missing_file", "image": "images/none.svg"},
        {"class": "image", "identifier": "yl_icon_escape", "image": "../../etc/passwd"},
        {"class": "image", "image": "images/a.svg"},
        {"class": "box", "identifier": "yl-color-no-fill"},
        {"class": "box", "identifier": "yl-color-bad-fill", "fillColor": "blue"},
        {"class": "label", "identifier": "yl-color-not-a-box", "fillColor": "#000000"}
    ]})");
    YLAssetsViewController scene;

    // The second fill with its alpha last: 80 in hex is 128, about half opaque.
    EXPECT_EQ(YLAssets::loadColor(u"yl-color-twice"_s), QColor(0x44, 0x55, 0x66, 0x80));
    EXPECT_FALSE(YLAssets::loadImage(u"yl_icon_a"_s).isNull());
    EXPECT_FALSE(YLAssets::loadImage(u"yl_img_b"_s).isNull());
    // Joining the keys of both tables makes an unexpected name in either one fail the comparison.
    const QStringList names = YLAssets::imageTable().keys() + YLAssets::colorTable().keys();
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()),
              (QSet<QString>{u"yl-color-twice"_s, u"yl_icon_a"_s, u"yl_img_b"_s}));
}

TEST_F(YLAssetsTest, ViewsNestedDeeperThanTheSceneAreNotVisited)
{
    writeScene(R"({"views": [{"class": "box", "identifier": "yl-color-top", "fillColor": "#010203"}]})");
    YLAssetsViewController scene;
    // Drops what the first scene registered, so whatever is found below was registered by the
    // second.
    YLAssets::assetInit();
    // A second load of the scene registers its direct views again, and nothing below them.
    auto* nested = new QWidget(scene.findChild<QWidget*>(u"yl-color-top"_s));
    nested->setObjectName(u"yl-color-nested"_s);
    YLAssetsViewController again;
    EXPECT_TRUE(YLAssets::loadColor(u"yl-color-top"_s).isValid());
    EXPECT_EQ(YLAssets::colorTable().size(), 1);
}

TEST_F(YLAssetsTest, AnUnreadableSceneListRegistersNothingAndSaysSo)
{
    // Three ways to be malformed: text that is not JSON, an object whose views is not an array,
    // and an array at the top level. Each must lead to the same message.
    for (const QByteArray& list : {QByteArray("not json"), QByteArray(R"({"views": {"a": 1}})"), QByteArray("[]")}) {
        SCOPED_TRACE(list.toStdString());
        writeScene(list);
        // Capturing starts before the scene is built, because the list is loaded, and the message
        // logged, during construction.
        YLLogCapture log;
        YLAssetsViewController scene;
        // Nothing empties the tables between rounds, so an image registered by an earlier list
        // would show up here too.
        EXPECT_TRUE(YLAssets::imageTable().isEmpty());
        EXPECT_TRUE(log.contains(u"assets list is not a list of views"_s));
    }
    // A list that cannot be opened has its own message, distinct from one that opens but has the
    // wrong shape.
    YLBundle::setResourcesPathForTesting(m_resources.path() + u"/nowhere"_s);
    YLLogCapture log;
    YLAssetsViewController scene;
    EXPECT_TRUE(log.contains(u"assets list is not readable"_s));
}

TEST_F(YLAssetsTest, AssetInitEmptiesBothTables)
{
    YLAssets::addColor(u"yl-color-x"_s, Qt::red);
    YLAssets::addImage(u"yl_icon_x"_s, QIcon(QPixmap(4, 4)));
    // SetUp relies on this same call to give each test empty tables.
    YLAssets::assetInit();
    EXPECT_FALSE(YLAssets::loadColor(u"yl-color-x"_s).isValid());
    EXPECT_TRUE(YLAssets::loadImage(u"yl_icon_x"_s).isNull());
}

TEST(YLAssetsColorTextTest, ReadsSixOrEightHexDigitsWithAlphaLast)
{
    struct Row
    {
        const char* text;
        QColor expected;
    };
    // "#3370ff33" reads as red 33, green 70, blue ff, alpha 33. QColor's own parser takes eight
    // digits as alpha first, so it cannot stand in for this one. Six digits mean alpha 255. A
    // missing hash, three or seven digits, letters beyond F and empty text all give an invalid
    // colour.
    const Row rows[] = {
        {"#FFFFFF", QColor(255, 255, 255, 255)},
        {"#3370ff33", QColor(0x33, 0x70, 0xff, 0x33)},
        {"#00000000", QColor(0, 0, 0, 0)},
        {"FFFFFF", QColor()},
        {"#FFF", QColor()},
        {"#GGGGGG", QColor()},
        {"#1234567", QColor()},
        {"", QColor()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // QColor equality also compares validity, so a rejected text cannot pass by coming back as
        // black.
        EXPECT_EQ(YLAssets::colorFromHex(QString::fromLatin1(row.text)), row.expected);
    }
}

} // namespace
