/*
 * Shows alerts in a blocking QMessageBox, and hands out that presenter unless another one is
 * installed.
 */
#include "YLCore/YLAlertPresenter.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

class MessageBoxPresenter final : public YLAlertPresenter
{
public:
    int runModal(const YLAlert& alert) override
    {
        QMessageBox box;
        // Without this, Qt's automatic detection could render markup in the message as rich text.
        box.setTextFormat(Qt::PlainText);
        box.setText(alert.messageText);
        box.setInformativeText(alert.informativeText);
        // The box offers no format for its informative text and would guess rich text from markup.
        if (auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            informative->setTextFormat(Qt::PlainText);
        QList<QPushButton*> buttons;
        for (const QString& title : alert.buttons)
            buttons.append(box.addButton(title, QMessageBox::AcceptRole));
        if (buttons.isEmpty())
            box.addButton(QMessageBox::Ok);
        box.exec();
        // Buttons are stored in the order of alert.buttons, so the second title gives 1. The Ok
        // button added for an empty list is not stored, so indexOf() yields -1 and the result is
        // 0.
        const int index = int(buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
        return index < 0 ? 0 : index;
    }
};

YLAlertPresenter* s_installed = nullptr;

} // namespace

YLAlertPresenter& YLAlertPresenter::instance()
{
    static MessageBoxPresenter messageBox;
    return s_installed ? *s_installed : messageBox;
}

void YLAlertPresenter::setInstance(YLAlertPresenter* presenter)
{
    s_installed = presenter;
}
