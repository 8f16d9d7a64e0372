#pragma once

#include "YLBuildPaths.h"
#include "Application/Common/YLPropertyList.h"
#include "Application/Common/YLRequest.h"
#include "Application/Common/YLRequestConfig.h"
#include "Application/Login/View/Dialog/YLLoginStateCheckDelegate.h"
#include "Application/Login/View/Dialog/YLLoginTimeoutDelegate.h"
#include "YLCore/YLBrowser.h"
#include "YLCore/YLBundle.h"
#include "YLCore/YLTimings.h"
#include "YLCore/YLViewController.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QUrl>

#include <QTest>

#include <gtest/gtest.h>

// Runs the event loop until a condition holds; a test failure when it does not within the time.
// (QtTest's QTRY_ macros only return from the test on failure, which GoogleTest does not see.)
#define YL_WAIT_UNTIL_FOR(condition, milliseconds)                                                                     \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, milliseconds)) << "waited for: " #condition
#define YL_WAIT_UNTIL(condition) YL_WAIT_UNTIL_FOR(condition, 5000)

// A browser that does what a person's browser would: it loads the page it is given.
class YLFetchingBrowser final : public YLBrowser
{
public:
    struct Visit
    {
        QUrl url;
        int status = 0;
        QByteArray body;
        bool finished = false;
    };

    YLFetchingBrowser() { YLBrowser::setInstance(this); }
    ~YLFetchingBrowser() override { YLBrowser::setInstance(nullptr); }

    // When false, addresses are only recorded, as if the user never finished in the browser.
    bool loadsPages = true;
    QList<Visit> visits;

    int finishedVisits() const
    {
        return int(std::count_if(visits.cbegin(), visits.cend(), [](const Visit& visit) { return visit.finished; }));
    }

    // Loads a page that was only recorded, as a user who finishes in the browser later.
    void load(qsizetype index)
    {
        QNetworkReply* reply = m_network.get(QNetworkRequest(visits[index].url));
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, index] {
            Visit& visit = visits[index];
            visit.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            visit.body = reply->readAll();
            visit.finished = true;
            reply->deleteLater();
        });
    }

protected:
    bool open(const QUrl& url) override
    {
        visits.append({url, 0, {}, false});
        if (loadsPages)
            load(visits.size() - 1);
        return true;
    }

private:
    QNetworkAccessManager m_network;
};

// A private copy of the framework's resources (texts, images, settings file), whose settings a
// test may change.
class YLLoginTestResources
{
public:
    YLLoginTestResources()
    {
        const QString source = QStringLiteral(YL_RESOURCES_SOURCE_DIR);
        QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString target = m_dir.filePath(QDir(source).relativeFilePath(path));
            QDir().mkpath(QFileInfo(target).path());
            QFile::copy(path, target);
        }
        YLBundle::setResourcesPathForTesting(m_dir.path());
    }
    ~YLLoginTestResources() { YLBundle::setResourcesPathForTesting(QStringLiteral(YL_RESOURCES_SOURCE_DIR)); }
    YLLoginTestResources(const YLLoginTestResources&) = delete;
    YLLoginTestResources& operator=(const YLLoginTestResources&) = delete;

    // Changes some keys of the settings file, keeping the others.
    void setConfigs(const QVariantMap& changes) const
    {
        const QString path = m_dir.filePath(QStringLiteral("plugin_configs.plist"));
        QVariantMap configs = YLPropertyList::readFile(path).value_or(QVariant()).toMap();
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            configs.insert(it.key(), it.value());
        ASSERT_TRUE(YLPropertyList::writeFile(path, configs));
    }

private:
    QTemporaryDir m_dir;
};

// Shortens the sign-in timers for one test and puts them back afterwards.
class YLShortLoginTimings
{
public:
    explicit YLShortLoginTimings(int poll = 100, int timeout = 1200, int noLoginReturn = 150, int transfer = 15000)
        : m_saved(YLTimings::current())
    {
        YLTimings& timings = YLTimings::current();
        timings.loginPoll = poll;
        timings.loginTimeout = timeout;
        timings.loginNoLoginReturn = noLoginReturn;
        timings.loginTransferTimeout = transfer;
    }
    ~YLShortLoginTimings() { YLTimings::current() = m_saved; }
    YLShortLoginTimings(const YLShortLoginTimings&) = delete;
    YLShortLoginTimings& operator=(const YLShortLoginTimings&) = delete;

private:
    YLTimings m_saved;
};

// A page that opens the sign-in dialogs and counts what they report.
class YLLoginOpenerPage final : public YLViewController, public YLLoginStateCheckDelegate, public YLLoginTimeoutDelegate
{
public:
    int successes = 0;
    int timeouts = 0;
    int retries = 0;
    // Run inside the report, while the dialog that reports still lives.
    std::function<void()> onSuccess;
    std::function<void()> onTimeout;

    void loginSuccess() override
    {
        ++successes;
        if (onSuccess)
            onSuccess();
    }
    void loginTimeout() override
    {
        ++timeouts;
        if (onTimeout)
            onTimeout();
    }
    void retryLogin() override { ++retries; }
    int reports() const { return successes + timeouts; }
};

// Points a request layer at an API server, as start-up does.
inline void configureRequestLayer(YLRequest& request, const QString& domain, bool isOnline, bool isDebug,
                                  const std::optional<QString>& token = std::nullopt)
{
    YLRequestConfig config;
    config.version = QStringLiteral("5.0.0");
    config.platform = QStringLiteral("linux");
    config.domain = domain;
    config.token = token;
    request.updateConfig(config, isOnline, isDebug);
}

// The same for the process's request layer, which the windows the application opens hold.
inline void configureRequestLayer(const QString& domain, bool isOnline, bool isDebug,
                                  const std::optional<QString>& token = std::nullopt)
{
    configureRequestLayer(YLRequest::instance(), domain, isOnline, isDebug, token);
}
