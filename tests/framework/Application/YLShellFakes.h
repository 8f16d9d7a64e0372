#pragma once

#include "YLCore/YLAlertPresenter.h"
#include "YLCore/YLBrowser.h"
#include "YLCore/YLStoryboard.h"
#include "YLCore/YLViewController.h"

#include <QList>
#include <QUrl>

// Records the alerts the shell shows and answers with the first button.
class YLFakeAlerts final : public YLAlertPresenter
{
public:
    YLFakeAlerts() { YLAlertPresenter::setInstance(this); }
    ~YLFakeAlerts() override { YLAlertPresenter::setInstance(nullptr); }
    int runModal(const YLAlert& alert) override
    {
        shown.append(alert);
        return 0;
    }
    QList<YLAlert> shown;
};

// Records the addresses the shell would open in the browser.
class YLFakeBrowser final : public YLBrowser
{
public:
    YLFakeBrowser() { YLBrowser::setInstance(this); }
    ~YLFakeBrowser() override { YLBrowser::setInstance(nullptr); }
    QList<QUrl> opened;

protected:
    bool open(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
};

// A page standing in for a scene that another module builds; it is named after its route.
class YLStandInPage final : public YLViewController
{
public:
    explicit YLStandInPage(const QString& path) { setObjectName(path); }
};

inline void registerStandInPage(const QString& storyboard, const QString& scene, const QString& path)
{
    YLStoryboard::registerScene(storyboard, scene, [path] { return new YLStandInPage(path); });
}

// The sign-in page and every module's home page, which other parts of the plug-in build.
inline void registerStandInPages()
{
    registerStandInPage(QStringLiteral("YLLoginView"), QStringLiteral("YLLoginOnlineViewController"),
                        QStringLiteral("/login/online"));
    registerStandInPage(QStringLiteral("YLDesignView"), QStringLiteral("YLDesignHomeViewController"),
                        QStringLiteral("/design/home"));
    registerStandInPage(QStringLiteral("YLLibraryView"), QStringLiteral("YLLibraryHomeViewController"),
                        QStringLiteral("/library/home"));
    registerStandInPage(QStringLiteral("YLAssetView"), QStringLiteral("YLAssetHomeViewController"),
                        QStringLiteral("/asset/home"));
    registerStandInPage(QStringLiteral("YLLintView"), QStringLiteral("YLLintHomeViewController"),
                        QStringLiteral("/lint/home"));
}
