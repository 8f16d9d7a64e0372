#include "Application/Common/YLAtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using Writer = YLResult<void> (*)(const QString&, const QByteArray&);

// Both ways of writing: the whole bytes where asked, over an older file, and on a failure an error
// with the system's number and nothing left in the folder.
TEST(YLAtomicFileWriterTest, WritesWholeFilesOrNothing)
{
    const struct
    {
        const char* name;
        Writer write;
    } writers[] = {{"beside, then renamed", &YLAtomicFileWriter::write},
                   {"in place", &YLAtomicFileWriter::writeUnread}};
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(u"image.svg"_s);
        ASSERT_TRUE(writer.write(path, "a longer first text"));
        ASSERT_TRUE(writer.write(path, "second"));
        EXPECT_EQ(contents(path), "second");
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{u"image.svg"_s});

        const YLResult<void> missing = writer.write(folder.filePath(u"gone/image.svg"_s), "text");
        ASSERT_FALSE(missing);
        EXPECT_EQ(missing.error().code, ENOENT);

        // A link put where the file goes is replaced or refused, never written through.
        const QString elsewhere = folder.filePath(u"elsewhere"_s);
        ASSERT_TRUE(writer.write(elsewhere, "kept"));
        const QString link = folder.filePath(u"link.svg"_s);
        ASSERT_TRUE(QFile::link(elsewhere, link));
        (void)writer.write(link, "through");
        EXPECT_EQ(contents(elsewhere), "kept");
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::System).size(), 3);
    }
}

} // namespace
