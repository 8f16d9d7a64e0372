/*
 * Checks how text from outside becomes a single file name and which archive entry paths are
 * accepted. An ordinary name passes unchanged; one that has to be altered or shortened gets a
 * digest of its original text before the extension, so that two inputs do not end up with the same
 * name. The expected values are built with digestOf, which repeats that digest independently of
 * the code under test.
 */
#include "model/YLHostSafeName.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// "~" and the digest that a changed name carries before its extension.
QString digestOf(const QString& text)
{
    // Hashes the UTF-16 units, two bytes each, rather than UTF-8. An unpaired surrogate has no
    // valid UTF-8 form, and a conversion could make different inputs hash alike.
    const QByteArrayView units(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return u'~' +
           QString::fromLatin1(
               QCryptographicHash::hash(units, QCryptographicHash::Sha256).toHex().left(YLHostSafeName::DigestLength));
}

qsizetype bytes(const QString& name)
{
    // Measures the name as the file system receives it, since the cap is in bytes and not in
    // characters.
    return QFile::encodeName(name).size();
}

TEST(YLHostSafeNameTest, FileNamesFromOutsideText)
{
    // The length is passed explicitly because the text contains a NUL, which would otherwise end
    // it after the first letter.
    const QString nul = QString::fromUtf16(u"a\0b\nc", 5);
    const QString rtl = u"invoice\u202Egpj.exe"_s;
    const QString isolate = u"a\u2066b\u2069"_s;
    const QString longName = QString(300, u'x');
    const QString longJson = QString(300, u'y') + u".json"_s;
    const QString chinese = QString(100, QChar(0x6587)); // 300 bytes in UTF-8
    // Its four bytes would cross the cap.
    const QString emoji = QString(187, u'a') + QString::fromUtf16(u"\U0001F600") + QString(200, u'b');
    // Already has the form of a changed name. It gets a digest of its own, so it cannot pass for
    // the result of changing some other name.
    const QString marked = u"Kit~0123456789"_s;
    const QString lone = QString(QChar(0xD800)) + u"x"_s;
    struct Row
    {
        const char* name;
        QString input;
        std::optional<QString> expected;
    };
    const Row rows[] = {
        {"OrdinaryIdUnchanged", u"5F7F88DF-C4C3-4F3D-9881-904C36D70FA8"_s, u"5F7F88DF-C4C3-4F3D-9881-904C36D70FA8"_s},
        {"UnicodeKept", u"页面 1"_s, u"页面 1"_s},
        {"OrdinaryWithExtensionKept", u"A.json"_s, u"A.json"_s},
        {"SeparatorsReplaced", u"../../etc/passwd"_s, u".._.._etc_passwd"_s + digestOf(u"../../etc/passwd"_s)},
        {"BackslashReplaced", u"a\\b"_s, u"a_b"_s + digestOf(u"a\\b"_s)},
        {"ControlAndNulReplaced", nul, u"a_b_c"_s + digestOf(nul)},
        {"BidirectionalOverrideReplaced", rtl, u"invoice_gpj"_s + digestOf(rtl) + u".exe"_s},
        {"BidirectionalIsolatesReplaced", isolate, u"a_b_"_s + digestOf(isolate)},
        {"SlashBeforeExtension", u"Kit/A.sketch"_s, u"Kit_A"_s + digestOf(u"Kit/A.sketch"_s) + u".sketch"_s},
        {"OrdinaryNameThatLooksChanged", marked, marked + digestOf(marked)},
        {"UnpairedSurrogateReplaced", lone, u"_x"_s + digestOf(lone)},
        {"Empty", QString(), std::nullopt},
        {"Dot", u"."_s, std::nullopt},
        {"DotDot", u".."_s, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(YLHostSafeName::fileName(row.input), row.expected);
    }

    // Long names are cut in bytes on a character boundary, keep their extension and stay apart.
    const struct
    {
        const char* name;
        QString input;
        QString kept;
        QString extension;
    } cuts[] = {
        {"Latin", longName, QString(189, u'x'), QString()},
        {"KeepsExtension", longJson, QString(184, u'y'), u".json"_s},
        {"ThreeByteCharacters", chinese, QString(63, QChar(0x6587)), QString()},
        {"NoHalfOfASurrogatePair", emoji, QString(187, u'a'), QString()},
    };
    for (const auto& row : cuts) {
        SCOPED_TRACE(row.name);
        const std::optional<QString> name = YLHostSafeName::fileName(row.input);
        ASSERT_TRUE(name);
        EXPECT_EQ(*name, row.kept + digestOf(row.input) + row.extension);
        EXPECT_LE(bytes(*name), YLHostSafeName::MaxNameBytes);
    }
    // Both names are cut to the same 189 letters; the digests of the full inputs keep them apart.
    EXPECT_NE(YLHostSafeName::fileName(longName), YLHostSafeName::fileName(longName + u"z"_s));
    EXPECT_NE(YLHostSafeName::fileName(u"Kit/A"_s), YLHostSafeName::fileName(u"Kit_A"_s));
    // A name of exactly the cap is ordinary.
    EXPECT_EQ(YLHostSafeName::fileName(QString(YLHostSafeName::MaxNameBytes, u'x')),
              QString(YLHostSafeName::MaxNameBytes, u'x'));
}

TEST(YLHostSafeNameTest, EntryPathsThatStayInsideTheirFolder)
{
    for (const QString& safe : {u"pages/ABC.json"_s, u"images/1a2b.png"_s, u"previews/"_s, u"document.json"_s})
        EXPECT_TRUE(YLHostSafeName::isSafeEntryPath(safe)) << safe.toStdString();
    // Covers parent steps, absolute and drive paths, backslashes, empty and "." components, the
    // empty path and control characters.
    for (const QString& unsafe : {u"../x"_s, u"pages/../../x"_s, u"/etc/passwd"_s, u"a\\b"_s, u"a//b"_s, u"./a"_s,
                                  u"C:/x"_s, QString(), u"a\nb"_s})
        EXPECT_FALSE(YLHostSafeName::isSafeEntryPath(unsafe)) << unsafe.toStdString();
}

} // namespace
