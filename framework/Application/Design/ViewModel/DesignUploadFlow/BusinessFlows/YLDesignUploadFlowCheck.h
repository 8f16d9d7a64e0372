#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowCheckDelegate.h"

#include "Application/Common/YLResult.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowApi.h"
#include "YLCore/YLWeakDelegate.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

struct YLDesignUploadData;
struct YLDesignUploadParam;

// The check steps of a design upload, each done by a fresh worker through the run's client on the main
// thread: before the copy, how many chosen artboards are new to the app and whether the team's plan
// allows the upload; after the parse, which artboards changed (with their export plan), which state of a
// single artboard's page to cover, and whether cloud artboards missing locally are deleted.
//
// Made with std::make_shared: a pending request keeps the worker alive while the client lives.
class YLDesignUploadFlowCheck : public std::enable_shared_from_this<YLDesignUploadFlowCheck>
{
public:
    using Callback = std::function<void()>;

    YLDesignUploadFlowCheck(std::shared_ptr<YLDesignUploadData> data, std::shared_ptr<YLDesignUploadParam> param);
    ~YLDesignUploadFlowCheck();
    YLDesignUploadFlowCheck(const YLDesignUploadFlowCheck&) = delete;
    YLDesignUploadFlowCheck& operator=(const YLDesignUploadFlowCheck&) = delete;

    // Neither is owned; nothing is reported once a delegate that is a QObject has gone.
    void setDelegate(YLDesignUploadFlowCheckDelegate* delegate);
    void setUploadFlowApi(YLDesignUploadFlowApi* api) { m_api = api; }

    // Counts the chosen artboards new to the app.
    void checkAddUploadNumber(Callback callback);
    // Asks whether the plan allows the upload (online accounts only).
    void checkUploadLimit(Callback callback);
    // Asks which artboards changed and plans their images.
    void checkNeedUpload(Callback callback);
    // For a single changed artboard of the selection, asks which state of its page to cover.
    void checkUploadState(Callback callback);
    // Counts the cloud artboards missing locally and decides, or asks, whether to delete them.
    void checkDeletedArtboard(Callback callback);
    // Has the service delete them when that was decided.
    void syncLocalToCloud(Callback callback);

    // The client id of an artboard of the run's document.
    QString clientIDOf(const QString& artboardID) const;

private:
    bool isCancelled() const;
    void reportRequestFailure(const QString& logFormat, const YLError& error);
    // Plans one artboard: appends it and its export jobs to the run's lists.
    void planArtboard(const std::shared_ptr<struct YLModelArtboardInfo>& info);

    std::shared_ptr<YLDesignUploadData> m_data;
    std::shared_ptr<YLDesignUploadParam> m_param;
    YLWeakDelegate<YLDesignUploadFlowCheckDelegate> m_delegate;
    QPointer<YLDesignUploadFlowApi> m_api;
};
