#include "YLCore/UIComponent/YLDialog.h"

#include "Application/Common/YLLog.h"
#include "YLCore/YLAppWindow.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLStoryboard.h"
#include "YLCore/YLViewController.h"

#include <QDialog>
#include <QEvent>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The sheet that holds a dialog's page while it is presented; it owns the page. It closes with the
// window it is presented over: a window of its own would otherwise outlive it on screen.
class SheetFrame final : public QDialog
{
public:
    SheetFrame(YLViewController* page, QWidget* parent) : QDialog(parent, Qt::Sheet)
    {
        setWindowModality(Qt::WindowModal);
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        setObjectName(u"dialogSheet"_s);
        if (parent)
            parent->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A window that closes is hidden; one the user minimises gets a spontaneous hide and keeps its sheet.
        if (watched == parentWidget() && event->type() == QEvent::Hide && !event->spontaneous() && isVisible())
            close();
        return QDialog::eventFilter(watched, event);
    }
};

} // namespace

YLViewController* YLDialog::openDialog(YLViewController* opener, const QString& storyboardName,
                                       const QString& viewControllerID, const QVariant& param)
{
    if (!opener)
        return nullptr;
    const auto scene = YLStoryboard::instantiateController(storyboardName, viewControllerID);
    if (!scene) {
        YL_LOG(scene.error().code == YLStoryboard::StoryboardMissing ? u"storyboard is not found!"_s
                                                                     : u"view controller is not found!"_s);
        return nullptr;
    }
    auto* controller = qobject_cast<YLViewController*>(*scene);
    if (!controller) {
        delete *scene;
        YL_LOG(u"view controller is not found!"_s);
        return nullptr;
    }
    controller->setIsDialogView(true);
    controller->setDelegate(opener);
    if (param.isValid())
        controller->setViewRouterParams(QVariantMap{{u"dialogParam"_s, param}});
    controller->setWindow(opener->window());

    QWidget* sheetParent = opener->window() && opener->window()->window()
                               ? static_cast<QWidget*>(opener->window()->window())
                               : opener->topLevelWidget();
    auto* sheet = new SheetFrame(controller, sheetParent);
    controller->loadViewIfNeeded(); // the dialog reads its parameter while it is presented
    sheet->open();
    return controller;
}

void YLDialog::closeDialog(YLViewController* controller)
{
    if (!controller)
        return;
    if (auto* sheet = dynamic_cast<SheetFrame*>(controller->parentWidget()))
        sheet->close();
}
