// The design data of small real documents, compared byte for byte with files a person reviewed once.
// Set YL_UPDATE_GOLDEN=1 to write the files anew (then review the difference before committing it).
#include "YLDesignParseFixture.h"

#include "support/YLTestSupport.h"

#include "model/MSDocument.h"
#include "model/MSLayer.h"
#include "model/MSTextLayer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

struct GoldenRow
{
    // Serves as the folder of the golden files and, with its punctuation replaced, as the test's
    // name.
    const char* name;
    const char* document; // a shared fixture, or a file under tests/data
    // Selects the lookup for the document's path: the shared fixtures when true, this test tree's
    // own data when false.
    bool shared;
    // One document can appear under several versions, each with its own golden folder; the v146
    // symbols run as "101" and as "2025.1.1".
    const char* hostVersion;
    friend void PrintTo(const GoldenRow& row, std::ostream* os) { *os << row.name; }
};

QString goldenFolder(const GoldenRow& row)
{
    return YLTestSupport::testDataPath(QStringLiteral("design/golden/%1").arg(QString::fromLatin1(row.name)));
}

class YLDesignDataGoldenTest : public testing::TestWithParam<GoldenRow>
{
};

// Parses the whole document, then handles each artboard's data file and finally the list of
// content hashes. Update mode takes the same path but writes where a normal run compares.
TEST_P(YLDesignDataGoldenTest, DesignDataEqualsTheReviewedFiles)
{
    const GoldenRow& row = GetParam();
    // Set before the fixture opens the document, so that loading and parsing both see the same
    // version.
    setTestHostVersion(QString::fromLatin1(row.hostVersion));
    const QString path = row.shared ? YLTestSupport::fixturePath(QString::fromLatin1(row.document))
                                    : YLTestSupport::testDataPath(QString::fromLatin1(row.document));
    YLDesignParseFixture fixture(path);
    ASSERT_TRUE(fixture.isOpen());
    // Without artboards the loop below would compare nothing and the test would pass.
    ASSERT_FALSE(fixture.param->artboards.isEmpty());
    ASSERT_EQ(fixture.run(), YLDesignParseFixture::Ending::Done);
    // An artboard that was dropped during the run would otherwise go unnoticed, since the loop
    // visits only the results.
    ASSERT_EQ(fixture.data->artboardInfos.size(), fixture.param->artboards.size());

    const QDir folder(goldenFolder(row));
    // An unset or non-numeric variable reads as 0, so comparing is the default.
    const bool update = qEnvironmentVariableIntValue("YL_UPDATE_GOLDEN") == 1;
    if (update)
        folder.mkpath(QStringLiteral("."));
    QStringList hashes;
    for (const YLModelArtboardInfoPtr& info : fixture.data->artboardInfos) {
        SCOPED_TRACE(info->name->toStdString());
        const QByteArray written = fixture.fileOf(*info->artboardID);
        // Stops before update mode could store an empty file as the expected result.
        ASSERT_FALSE(written.isEmpty());
        // Files are named by artboard id, so renaming an artboard changes a file's content and not
        // its place.
        QFile golden(folder.filePath(*info->artboardID + QStringLiteral(".json")));
        if (update) {
            ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
            golden.write(written);
        } else {
            ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
            // Compares raw bytes rather than parsed JSON, so field order, escaping and number
            // format count as well.
            EXPECT_EQ(written, golden.readAll());
        }
        // One line per artboard, id then hash, in the order of the results; a change in that order
        // also fails the comparison.
        hashes.append(*info->artboardID + u' ' + *info->content_hash);
    }
    QFile hashFile(folder.filePath(QStringLiteral("content_hash.txt")));
    if (update) {
        ASSERT_TRUE(hashFile.open(QIODevice::WriteOnly));
        // The closing newline is removed by trimmed() on reading; otherwise split() would give one
        // more, empty, entry than there are hashes.
        hashFile.write(hashes.join(u'\n').toUtf8() + '\n');
    } else {
        ASSERT_TRUE(hashFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(hashFile.readAll()).trimmed().split(u'\n'), hashes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, YLDesignDataGoldenTest,
    testing::Values(GoldenRow{"v168-frame-child", "v168-frame-child.sketch", true, "2025.2.1"},
                    GoldenRow{"v146-symbols-old-host", "design/design-symbols-v146.sketch", false, "101"},
                    GoldenRow{"v146-symbols-new-host", "design/design-symbols-v146.sketch", false, "2025.1.1"},
                    GoldenRow{"v105-text-styles", "v105-constructor-test.sketch", true, "2025.2.1"}),
    [](const testing::TestParamInfo<GoldenRow>& row) {
        std::string name = row.param.name;
        // GoogleTest accepts only letters, digits and underscores in these names, so
        // "v168-frame-child" becomes "v168_frame_child".
        for (char& c : name)
            if (c == '-' || c == '.')
                c = '_';
        return name;
    });

// The content hash is what the service compares to decide whether an artboard changed.
class YLDesignContentHashTest : public testing::Test
{
protected:
    // Pins the version, so that the hashes do not depend on what an earlier test had set.
    void SetUp() override { setTestHostVersion(QStringLiteral("2025.2.1")); }

    // Finds the artboard by name in the open document, then runs the parse through hashOfID(). An
    // unknown name gives an empty string.
    static QString hashOf(YLDesignParseFixture& fixture, const QString& artboardName)
    {
        const std::shared_ptr<MSLayer> artboard = fixture.layerNamed(artboardName);
        return artboard ? hashOfID(fixture, artboard->objectID()) : QString();
    }
    // Each call runs the fixture, so edits and parameters must be in place beforehand. A run that
    // does not finish, an unknown id and a missing hash all give an empty string, which callers
    // rule out by checking the length.
    static QString hashOfID(YLDesignParseFixture& fixture, const QString& artboardID)
    {
        if (fixture.run() != YLDesignParseFixture::Ending::Done)
            return {};
        for (const YLModelArtboardInfoPtr& info : fixture.data->artboardInfos) {
            if (info->artboardID == artboardID)
                return info->content_hash.value_or(QString());
        }
        return {};
    }
};

TEST_F(YLDesignContentHashTest, ALoadSaveRoundTripKeepsTheHash)
{
    const QString source = YLTestSupport::testDataPath(QStringLiteral("design/design-symbols-v146.sketch"));
    YLDesignParseFixture first(source);
    const QString before = hashOf(first, QStringLiteral("Home"));
    ASSERT_EQ(before.size(), 40);

    std::unique_ptr<MSDocument> document = MSDocument::readFromFile(source);
    ASSERT_TRUE(document);
    // Saved under the test home folder, so the source document that other tests read stays
    // unchanged.
    const QString saved = QDir(YLTestSupport::homePath()).filePath(QStringLiteral("design-symbols-v146.sketch"));
    ASSERT_TRUE(document->writeToFile(saved));
    YLDesignParseFixture second(saved);
    EXPECT_EQ(hashOf(second, QStringLiteral("Home")), before);
}

struct EditRow
{
    const char* name;
    // Changes the open document before it is parsed.
    std::function<void(YLDesignParseFixture&)> edit;
    friend void PrintTo(const EditRow& row, std::ostream* os) { *os << row.name; }
};

// Takes the parameter interface alone, because TestWithParam would bring in a second testing::Test
// base beside the one inherited with hashOf() and SetUp().
class YLDesignContentHashEditTest : public YLDesignContentHashTest, public testing::WithParamInterface<EditRow>
{
};

TEST_P(YLDesignContentHashEditTest, AnEditAnywhereInTheArtboardChangesTheHash)
{
    const QString source = YLTestSupport::testDataPath(QStringLiteral("design/design-symbols-v146.sketch"));
    YLDesignParseFixture original(source);
    const QString before = hashOf(original, QStringLiteral("Detail"));
    ASSERT_EQ(before.size(), 40);

    // A second fixture of the same file, so that the edit cannot reach the document behind the
    // first hash.
    YLDesignParseFixture edited(source);
    // The id is read before the edit, because one row renames "Detail" to "Details" and a lookup
    // by the old name would then fail.
    const QString detailID = edited.layerNamed(QStringLiteral("Detail"))->objectID();
    GetParam().edit(edited);
    const QString after = hashOfID(edited, detailID);
    // An empty result from a failed run would also differ from the first hash, so the length is
    // checked before the inequality.
    ASSERT_EQ(after.size(), 40);
    EXPECT_NE(after, before);
}

// The edits cover the artboard's own name, the frame of a layer inside it, and text at its end, so
// a hash that skipped one of these places would fail its row.
INSTANTIATE_TEST_SUITE_P(
    Edits, YLDesignContentHashEditTest,
    testing::Values(
        EditRow{"ArtboardName", [](YLDesignParseFixture& h) { h.layerNamed("Detail")->setName("Details"); }},
        EditRow{"FirstLayerMoved",
                [](YLDesignParseFixture& h) { h.layerNamed("Exported Button")->setFrame(QRectF(17, 16, 120, 40)); }},
        // The last layer of the artboard's text, in Chinese: a digest over a prefix of the UTF-8 text would miss it.
        EditRow{"LastChineseCharacter",
                [](YLDesignParseFixture& h) {
                    // Only text layers have setStringValue(), and the lookup returns the base
                    // type.
                    auto* footer = dynamic_cast<MSTextLayer*>(h.layerNamed("Footer").get());
                    footer->setStringValue(QStringLiteral("底部说明文本"));
                }}),
    [](const testing::TestParamInfo<EditRow>& row) { return std::string(row.param.name); });

TEST_F(YLDesignContentHashTest, ArtboardsThatDifferOnlyInIdsHashAlike)
{
    const QString source = YLTestSupport::testDataPath(QStringLiteral("design/design-symbols-v146.sketch"));
    YLDesignParseFixture first(source);
    const QString before = hashOf(first, QStringLiteral("Detail"));

    YLDesignParseFixture second(source);
    // Has to be set before hashOf(), which starts the run that reads it.
    second.param->identifyByName = true; // every id in the data changes
    EXPECT_EQ(hashOf(second, QStringLiteral("Detail")), before);
}

} // namespace
