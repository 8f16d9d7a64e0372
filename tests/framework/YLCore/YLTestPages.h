/*
 * Supplies the pages, window and scene registrations that the view tests share. A route leads from
 * a name or path to a storyboard scene, whose registered factory builds a recording page, and that
 * page notes its window, router and parameters while its view loads. The scenes have to be
 * registered before initWindow, which presents the image scene at once. The registry is global, so
 * a test that fills it also has to clear it.
 */
#pragma once

#include "YLCore/UIComponent/YLAssetsViewController.h"
#include "YLCore/YLAppWindow.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLStoryboard.h"
#include "YLCore/YLViewController.h"
#include "YLCore/YLViewRouter.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <optional>

// A page that records what it was handed when its view loaded.
class YLRecordingPage : public YLViewController
{
public:
    // Filled in once while the view loads, so later changes to the page do not show here. params
    // keeps the difference between no parameters and an empty map.
    struct Seen
    {
        bool hadWindow = false;
        bool hadRouter = false;
        YLRouteParams params;
        bool wasDialog = false;
        bool hadDelegate = false;
    };

    // The name is also the object name, by which a test tells which page is on show.
    explicit YLRecordingPage(QString name = {}) : m_name(std::move(name)) { setObjectName(m_name); }

    Seen seen;
    int localizedTimes = 0;
    QStringList events;

    void updateLocalizedString() override { ++localizedTimes; }
    void onDocumentEvent(const QVariant& param)
    {
        // An event without a value is noted as "-", so it still takes its place in the order of
        // events.
        events.append(param.isValid() ? param.toString() : QStringLiteral("-"));
    }

protected:
    void viewDidLoad() override
    {
        // Recorded before the base class runs, so it holds what was in place when loading began
        // and nothing that the base sets up in its own viewDidLoad.
        seen = Seen{window() != nullptr, viewRouter() != nullptr, viewRouterParams(), isDialogView(),
                    delegate() != nullptr};
        YLViewController::viewDidLoad();
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(m_name.isEmpty() ? QStringLiteral("page") : m_name, this);
        label->setObjectName(QStringLiteral("pageLabel"));
        layout->addWidget(label);
    }

private:
    QString m_name;
};

// A window with the base's panel and a route table for the tests' scenes.
class YLTestWindow final : public YLAppWindow
{
public:
    YLAppWindow* initWindow() override
    {
        YLAppWindow::initWindow();
        setUpPanel(QStringLiteral("design_window_title"), QSize(300, 473));
        // The first two routes lead to registered scenes. noScene names a known board with an
        // unregistered scene and noBoard an unregistered board, so both lookups succeed in the
        // route table and fail afterwards, each in its own way.
        viewRouter()->addRoutes({
            YLViewRoute{QStringLiteral("home"),
                        QStringLiteral("/test/home"),
                        {},
                        QStringLiteral("YLTestView"),
                        QStringLiteral("YLTestHomeViewController"),
                        {}},
            YLViewRoute{QStringLiteral("other"),
                        QStringLiteral("/test/other"),
                        {},
                        QStringLiteral("YLTestView"),
                        QStringLiteral("YLTestOtherViewController"),
                        {}},
            YLViewRoute{QStringLiteral("noScene"),
                        QStringLiteral("/test/noscene"),
                        {},
                        QStringLiteral("YLTestView"),
                        QStringLiteral("YLMissingViewController"),
                        {}},
            YLViewRoute{QStringLiteral("noBoard"),
                        QStringLiteral("/test/noboard"),
                        {},
                        QStringLiteral("YLMissingView"),
                        QStringLiteral("YLTestHomeViewController"),
                        {}},
        });
        // Comes last, when the panel that shows the scene has been set up.
        presentAssetsScene();
        return this;
    }
    using YLAppWindow::setUpPanel;
};

// The test pages, and the image scene every window loads first, as the application registers it.
inline void registerTestScenes()
{
    using namespace Qt::Literals::StringLiterals;
    YLStoryboard::registerScene(u"CommonAssets"_s, u"YLAssetsViewController"_s,
                                [] { return new YLAssetsViewController; });
    YLStoryboard::registerScene(QStringLiteral("YLTestView"), QStringLiteral("YLTestHomeViewController"),
                                [] { return new YLRecordingPage(QStringLiteral("home")); });
    YLStoryboard::registerScene(QStringLiteral("YLTestView"), QStringLiteral("YLTestOtherViewController"),
                                [] { return new YLRecordingPage(QStringLiteral("other")); });
    // No route of YLTestWindow leads here; a test opens this scene as a dialog by its storyboard
    // and scene names.
    YLStoryboard::registerScene(QStringLiteral("YLTestView"), QStringLiteral("YLTestDialogViewController"),
                                [] { return new YLRecordingPage(QStringLiteral("dialog")); });
}

// Gives null when the window shows no page or one of another class, such as the image scene right
// after initWindow, so callers check the result before using it.
inline YLRecordingPage* currentPage(YLAppWindow& window)
{
    return dynamic_cast<YLRecordingPage*>(window.window()->contentViewController());
}
