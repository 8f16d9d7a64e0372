/*
 * Writes through YLLog while standard error is captured, then checks how long messages are
 * shortened and how registered secrets are masked. Each capture has to exist before the write it
 * observes.
 */
#include "Application/Common/YLLog.h"

#include "support/YLLogCapture.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(YLLogTest, CutsALongMessageAndNotesItsLength)
{
    const struct
    {
        const char* name;
        QString message;
        bool cut;
    } cases[] = {
        {"short", u"service said: team is full"_s, false},
        {"at the cap", QString(YLLog::MessageCap, u'a'), false},
        {"one over the cap", QString(YLLog::MessageCap + 1, u'b'), true},
        {"a megabyte", QString(1 << 20, u'c'), true},
        // A character outside the basic plane across the cut is never split in half.
        {"pair across the cut", QString(YLLog::MessageCap - 1, u'd') + u"😀😀"_s, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        YLLogCapture capture;
        YLLog::write("fetchTeams", "/src/YLCommonApi.cpp", 12, row.message);
        const QString text = capture.text();
        const QString prefix = u"fetchTeams[YLCommonApi.cpp:12] "_s;
        ASSERT_TRUE(text.startsWith(prefix));
        // Drops the prefix and the one character that the log puts after the message.
        const QString logged = text.mid(prefix.size()).chopped(1);
        if (!row.cut) {
            EXPECT_EQ(logged, row.message);
            continue;
        }
        EXPECT_LE(logged.size(), YLLog::MessageCap + 64);
        // Compares one character less than the cap, because a surrogate pair lying across the cut
        // may be left out whole.
        EXPECT_TRUE(row.message.startsWith(logged.left(YLLog::MessageCap - 1)));
        EXPECT_TRUE(logged.endsWith(u"(cut, %1 characters in all)"_s.arg(row.message.size())))
            << logged.right(80).toStdString();
        EXPECT_FALSE(text.toUtf8().contains("\xef\xbf\xbd")) << "no broken character";
    }
}

TEST(YLLogTest, ASecretAcrossTheCutIsMaskedWhole)
{
    const QString secret = u"sk-9f8e7d6c5b4a"_s;
    YLLog::addSecret(secret);
    YLLogCapture capture;
    // The secret starts four characters before the cap, so a plain cut would leave sk-9 in the
    // line. Masking after such a cut would no longer recognize that piece.
    YLLog::write("f", "f.cpp", 1, QString(YLLog::MessageCap - 4, u'x') + secret + QString(100, u'y'));
    const QString text = capture.text();
    YLLog::removeSecret(secret);
    EXPECT_FALSE(text.contains(u"sk-9"_s)) << text.right(80).toStdString();
    EXPECT_TRUE(text.contains(u"***"_s));
}
