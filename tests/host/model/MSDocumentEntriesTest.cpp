// Other entries (images) read from the document's one open archive, within their caps; pages inflated
// side by side within their budget.
#include "support/YLSketchFileBuilder.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "model/YLHostVersion.h"

#include "support/YLTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class MSDocumentEntriesTest : public testing::Test
{
protected:
    void SetUp() override { YLHostVersion::setCurrent(QString::fromLatin1(YLHostVersion::kDefault)); }
};

QByteArray imageBytes(int index, int size)
{
    QByteArray bytes = QByteArray::number(index) + ':';
    while (bytes.size() < size)
        bytes += QByteArray::number(bytes.size() * 7919 + index);
    return bytes.left(size);
}

TEST_F(MSDocumentEntriesTest, AnImageOverItsCapIsLeftOutWithAWarningAndKeptWhenSaving)
{
    const QByteArray small = imageBytes(1, 100);
    const QByteArray big = imageBytes(2, 4096);
    const QString path = YLSketchFileBuilder::minimalDocument(146, {})
                             .add(u"images/small.png"_s, small)
                             .add(u"images/big.png"_s, big)
                             .writeTo(u"images.sketch"_s);
    YLHostReadOptions options;
    options.maxImageSize = 1024;
    YLHostReadError error;
    const auto document = MSDocument::readFromFile(path, &error, options);
    ASSERT_TRUE(document) << error.message.toStdString();
    EXPECT_EQ(document->documentData()->dataForEntry(u"images/small.png"_s), small);
    EXPECT_TRUE(document->documentData()->dataForEntry(u"images/big.png"_s).isEmpty());
    const QString warnings = document->warnings().join(u'\n');
    EXPECT_TRUE(warnings.contains(u"images/big.png"_s)) << warnings.toStdString();
    EXPECT_FALSE(warnings.contains(u"images/small.png"_s)) << warnings.toStdString();

    const QString saved = QDir(YLTestSupport::homePath()).filePath(u"saved.sketch"_s);
    QString saveError;
    ASSERT_TRUE(document->writeToFile(saved, &saveError)) << saveError.toStdString();
    const auto reread = MSDocument::readFromFile(saved);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->documentData()->dataForEntry(u"images/big.png"_s), big);
}

TEST_F(MSDocumentEntriesTest, EntriesComeFromTheArchiveOpenedOnceEvenFromManyThreads)
{
    constexpr int kImages = 40;
    YLSketchFileBuilder builder = YLSketchFileBuilder::minimalDocument(146, {});
    for (int i = 0; i < kImages; ++i)
        builder.add(u"images/%1.png"_s.arg(i), imageBytes(i, 3000 + i * 37));
    const QString path = builder.writeTo(u"shared.sketch"_s);
    const auto document = MSDocument::readFromFile(path);
    ASSERT_TRUE(document);
    // The file the document was read from may go away or be replaced; its entries stay readable.
    ASSERT_TRUE(QFile::remove(path));

    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                const int i = (t * 7 + round) % kImages;
                if (document->documentData()->dataForEntry(u"images/%1.png"_s.arg(i)) != imageBytes(i, 3000 + i * 37))
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Pages of `size` bytes each; page `bad` (when >= 0) is not JSON.
YLSketchFileBuilder documentWithPages(int count, int size, int bad = -1)
{
    YLSketchFileBuilder builder = YLSketchFileBuilder::minimalDocument(146, {});
    QJsonArray references;
    for (int i = 0; i < count; ++i) {
        const QString id = u"00000000-0000-0000-0000-%1"_s.arg(i, 12, 10, QLatin1Char('0'));
        references.append(QJsonObject{{u"_class"_s, u"MSJSONFileReference"_s},
                                      {u"_ref_class"_s, u"MSImmutablePage"_s},
                                      {u"_ref"_s, u"pages/"_s + id}});
        QByteArray page = "{\"_class\":\"page\",\"do_objectID\":\"" + id.toUtf8() + "\",\"name\":\"P" +
                          QByteArray::number(i) + "\",\"layers\":[]";
        page += QByteArray(size - page.size() - 1, ' ') + '}';
        if (i == bad)
            page[0] = '!';
        builder.add(u"pages/"_s + id + u".json"_s, page);
    }
    builder.remove(u"pages/"_s + YLSketchFileBuilder::pageId() + u".json"_s);
    builder.addJson(u"document.json"_s,
                    QJsonObject{{u"_class"_s, u"document"_s}, {u"do_objectID"_s, u"D1"_s}, {u"pages"_s, references}});
    return builder;
}

TEST_F(MSDocumentEntriesTest, PagesAreReadWithinTheirInflationBudget)
{
    struct Row
    {
        const char* name;
        qint64 budget;
        int threads;
    };
    const Row rows[] = {
        {"a page over the budget still goes, alone", 100 << 10, 4},
        {"two pages at a time", 600 << 10, 4},
        {"no limit in practice", qint64(1) << 40, 8},
        {"one thread", 100 << 10, 1},
    };
    const QByteArray bytes = documentWithPages(9, 300 << 10).build();
    for (const Row& row : rows) {
        YLHostReadOptions options;
        options.maxInflatingPageBytes = row.budget;
        options.threads = row.threads;
        YLHostReadError error;
        const auto document = MSDocument::readFromData(bytes, &error, options);
        ASSERT_TRUE(document) << row.name << ": " << error.message.toStdString();
        const auto pages = document->pages();
        ASSERT_EQ(pages.size(), 9) << row.name;
        for (int i = 0; i < pages.size(); ++i)
            EXPECT_EQ(pages[i]->name(), u"P%1"_s.arg(i)) << row.name;
    }
}

TEST_F(MSDocumentEntriesTest, ARefusedPageRefusesTheDocumentWhicheverThreadMetIt)
{
    for (int bad : {0, 4, 8}) {
        YLHostReadOptions options;
        options.maxInflatingPageBytes = 600 << 10;
        options.threads = 4;
        YLHostReadError error;
        EXPECT_FALSE(MSDocument::readFromData(documentWithPages(9, 300 << 10, bad).build(), &error, options));
        EXPECT_EQ(error.code, YLHostReadError::Code::MalformedJson) << bad;
        EXPECT_TRUE(error.message.contains(u"-%1.json"_s.arg(bad, 12, 10, QLatin1Char('0'))))
            << error.message.toStdString();
    }
}

} // namespace
