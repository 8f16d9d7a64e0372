#include "YLCore/YLPlainText.h"

#include <QKeySequence>
#include <QPushButton>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(YLPlainTextTest, NamesReadAsTypedOnButtonsAndInToolTips)
{
    const QString names[] = {
        u"R&D"_s, u"A && B"_s, u"Q&"_s, u"<b>Lab</b>"_s, u"a < b & c > d"_s, u"two  spaces\nand a line"_s, u"&amp;"_s};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QPushButton button;
        YLPlainText::setButtonText(&button, name);
        // No shortcut is made of the name, and the button draws it unchanged.
        EXPECT_TRUE(QKeySequence::mnemonic(button.text()).isEmpty());
        EXPECT_EQ(QString(button.text()).replace(u"&&"_s, u"&"_s), name);

        // The tip is markup whose text is the name itself.
        QTextDocument shown;
        shown.setHtml(YLPlainText::toolTip(name));
        EXPECT_EQ(shown.toPlainText(), name);
    }
    EXPECT_TRUE(YLPlainText::toolTip(QString()).isEmpty());
}
