#pragma once

#include "Application/Common/YLRequest.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

class QObject;

// The design window's service calls on apps, app sets, page groups and the source-file right.
// Replies and transport errors go to the callbacks unchanged, on the main thread, and only while
// `context` lives; the caller judges "code".
class YLDesignApi
{
public:
    explicit YLDesignApi(YLRequest& request) : m_request(request) {}

    YLRequest& request() const { return m_request; }

    // GET "app/allAppAndAppSet/<teamID>?needAppSet=true": "payload" then "apps".
    void getAllApps(const QString& teamID, QObject* context, YLRequest::Success success, YLRequest::Failure failure);
    // GET "app/module/<appID>/design": "payload" then "pages".
    void getAllGroups(const QString& appID, QObject* context, YLRequest::Success success, YLRequest::Failure failure);
    // GET "app/info/<appID>": the user's rights in the app, by "code".
    void getAppInfo(const QString& appID, QObject* context, YLRequest::Success success, YLRequest::Failure failure);
    // PUT "app" with the caller's body.
    void createApp(const QVariantMap& body, QObject* context, YLRequest::Success success, YLRequest::Failure failure);
    // PUT "group" with the caller's body.
    void createGroup(const QVariantMap& body, QObject* context, YLRequest::Success success, YLRequest::Failure failure);
    // GET "doc/verifySketchUpload/<appID>": "payload" then "state", 0 when the source file may go up.
    void getVerifySketchUpload(const QString& appID, QObject* context, YLRequest::Success success,
                               YLRequest::Failure failure);
    // GET "app/allAppSet/<teamID>".
    void getAllAppSets(const QString& teamID, QObject* context, YLRequest::Success success, YLRequest::Failure failure);
    // POST "plugin/page/getLastApp/<id>" with {"clientIDs": the list}.
    void getLastApp(const QString& id, const QStringList& clientIDs, QObject* context, YLRequest::Success success,
                    YLRequest::Failure failure);

private:
    YLRequest& m_request;
};
