#include "YLCore/YLAlertPresenter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Both texts may come from the service or a document: markup in them is shown as it stands.
TEST(YLAlertPresenterTest, TheMessageBoxShowsBothTextsAsPlainText)
{
    const YLAlert alert{u"<b>Title</b>"_s, u"<a href=\"x\">link</a> <i>more</i>"_s, {u"One"_s, u"Two"_s}};
    QList<Qt::TextFormat> formats;
    QStringList texts;
    QTimer poll;
    // The box runs its own loop: look inside once it is up, then press the second button.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text() == alert.messageText || label->text() == alert.informativeText) {
                texts << label->text();
                formats << label->textFormat();
            }
        }
        for (QAbstractButton* button : box->buttons())
            if (button->text() == u"Two"_s)
                button->click();
    });
    poll.start(10);
    EXPECT_EQ(YLAlertPresenter::instance().runModal(alert), 1);
    EXPECT_EQ(texts.size(), 2) << texts.join(u'|').toStdString();
    for (Qt::TextFormat format : formats)
        EXPECT_EQ(format, Qt::PlainText);
}

} // namespace
