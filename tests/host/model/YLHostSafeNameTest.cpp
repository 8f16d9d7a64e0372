#include "model/YLHostSafeName.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(YLHostSafeNameTest, FileNamesFromDocumentIds)
{
    struct Row
    {
        const char* name;
        QString input;
        std::optional<QString> expected;
    };
    const Row rows[] = {
        {"OrdinaryIdUnchanged", u"5F7F88DF-C4C3-4F3D-9881-904C36D70FA8"_s, u"5F7F88DF-C4C3-4F3D-9881-904C36D70FA8"_s},
        {"UnicodeKept", u"页面 1"_s, u"页面 1"_s},
        {"SeparatorsReplaced", u"../../etc/passwd"_s, u".._.._etc_passwd"_s},
        {"BackslashReplaced", u"a\\b"_s, u"a_b"_s},
        {"ControlAndNulReplaced", QString::fromUtf16(u"a\0b\nc", 5), u"a_b_c"_s},
        {"Empty", QString(), std::nullopt},
        {"Dot", u"."_s, std::nullopt},
        {"DotDot", u".."_s, std::nullopt},
        {"LongCut", QString(300, u'x'), QString(YLHostSafeName::kMaxNameLength, u'x')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(YLHostSafeName::fileName(row.input), row.expected);
    }
}

TEST(YLHostSafeNameTest, EntryPathsThatStayInsideTheirFolder)
{
    for (const QString& safe : {u"pages/ABC.json"_s, u"images/1a2b.png"_s, u"previews/"_s, u"document.json"_s})
        EXPECT_TRUE(YLHostSafeName::isSafeEntryPath(safe)) << safe.toStdString();
    for (const QString& unsafe : {u"../x"_s, u"pages/../../x"_s, u"/etc/passwd"_s, u"a\\b"_s, u"a//b"_s, u"./a"_s,
                                  u"C:/x"_s, QString(), u"a\nb"_s})
        EXPECT_FALSE(YLHostSafeName::isSafeEntryPath(unsafe)) << unsafe.toStdString();
}

} // namespace
