/*
 * Turns each call of an upload run into one request: it builds the path and the body, then hands
 * both to the shared YLRequest with this object as context and the callbacks moved through
 * unchanged. Replies are neither read nor kept here, so judging them is left to the caller.
 * Storage clients take another route, through the credentials object that lives as a child of this
 * one.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowApi.h"

#include "Application/Common/YLCommonApi.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

// The request layer is held by reference and has to outlive this object. The credentials use the
// same one, so both work in the same session.
YLDesignUploadFlowApi::YLDesignUploadFlowApi(YLRequest& request, QObject* parent)
    : QObject(parent), m_request(request), m_credentials(new YLOSSCredentials(request, CredentialLifetimeSeconds, this))
{
}

// Nothing is deleted by hand: the credentials object is a child and goes with QObject's own
// destructor.
YLDesignUploadFlowApi::~YLDesignUploadFlowApi() = default;

// Passed along by uploadPages() and asyncSourceFilePath(); the other requests here add no headers
// of their own.
YLRequest::Headers YLDesignUploadFlowApi::jsonHeader()
{
    return {{u"Content-Type"_s, u"application/json;charset=UTF-8"_s}};
}

void YLDesignUploadFlowApi::getArtboardInfo(const QString& teamID, const QString& appID, const QString& clientID,
                                            Success success, Failure failure)
{
    // The ids travel in the body, so this path is a plain literal and needs no encoding.
    m_request.post(u"plugin/page/multiple/checkInArtboard"_s,
                   {{u"teamID"_s, teamID}, {u"appID"_s, appID}, {u"clientID"_s, clientID}}, {}, this,
                   std::move(success), std::move(failure));
}

void YLDesignUploadFlowApi::checkUploadLimit(const QString& teamID, const QString& appID,
                                             const QStringList& pageClients, Success success, Failure failure)
{
    // pathOf() takes the segments one by one, so a team id containing a slash stays a single
    // segment. Joining the text by hand would lose that.
    m_request.post(YLCommonApi::pathOf({u"plugin"_s, u"page"_s, teamID, u"priceStrategy"_s, u"auth"_s}),
                   {{u"appID"_s, appID}, {u"pageClients"_s, pageClients}}, {}, this, std::move(success),
                   std::move(failure));
}

void YLDesignUploadFlowApi::checkNeedUpload(const QString& appID, const QVariantList& artboards, Success success,
                                            Failure failure)
{
    // The artboard list is sent as it comes, under the key "pages"; its entries are not checked
    // here.
    m_request.post(u"page/multiple/checkInDir"_s, {{u"appID"_s, appID}, {u"pages"_s, artboards}}, {}, this,
                   std::move(success), std::move(failure));
}

void YLDesignUploadFlowApi::getAllStateOfPage(const QString& appID, const QString& clientID, const QString& groupID,
                                              Success success, Failure failure)
{
    // All three ids are part of the path, so their order matters: app, then client, then group.
    // Query and headers stay empty.
    m_request.get(YLCommonApi::pathOf({u"page"_s, appID, u"pageCopiesInDir"_s, u"design"_s, clientID, groupID}), {}, {},
                  this, std::move(success), std::move(failure));
}

void YLDesignUploadFlowApi::getCloudDeletedArtboardCount(const QString& appID, const QStringList& clientIDArr,
                                                         const QString& groupID, Success success, Failure failure)
{
    // The group id is sent under the name "specifiedID", as in syncLocalToCloud(), and the source
    // is fixed to "sketch".
    m_request.post(YLCommonApi::pathOf({u"page"_s, u"plugin"_s, u"getOtherPagesCountInApp"_s, appID}),
                   {{u"clientIDArr"_s, clientIDArr}, {u"specifiedID"_s, groupID}, {u"source"_s, u"sketch"_s}}, {}, this,
                   std::move(success), std::move(failure));
}

// The list names the artboards that stay, not those to delete. It should match the list and group
// given to getCloudDeletedArtboardCount(), or the count shown to the user would not fit what is
// removed.
void YLDesignUploadFlowApi::syncLocalToCloud(const QString& appID, const QString& groupID,
                                             const QStringList& clientIDArr, Success success, Failure failure)
{
    m_request.post(u"page/plugin/synchronous"_s,
                   {{u"appID"_s, appID}, {u"clientIDArr"_s, clientIDArr}, {u"specifiedID"_s, groupID}}, {}, this,
                   std::move(success), std::move(failure));
}

void YLDesignUploadFlowApi::getSketchGroup(const QString& appID, Success success, Failure failure)
{
    // The app id is sent twice, once in the path and once as a query parameter.
    m_request.get(YLCommonApi::pathOf({u"doc"_s, u"sketchGroup"_s, appID}), {{u"appID"_s, appID}}, {}, this,
                  std::move(success), std::move(failure));
}

void YLDesignUploadFlowApi::createGroup(const QString& appID, const QString& parentID, const QString& name,
                                        const QString& moduleID, const std::optional<QString>& dirID, Success success,
                                        Failure failure)
{
    QVariantMap body{{u"appID"_s, appID}, {u"name"_s, name}, {u"parentID"_s, parentID}, {u"moduleID"_s, moduleID}};
    // Only an unset optional leaves the key out; a set but empty id is still sent as an empty
    // "dirID".
    if (dirID)
        body.insert(u"dirID"_s, *dirID);
    m_request.put(u"group"_s, body, {}, this, std::move(success), std::move(failure));
}

void YLDesignUploadFlowApi::uploadPages(const QVariantMap& body, Success success, Failure failure)
{
    // The body is passed through whole, so the caller is responsible for every key in it.
    m_request.put(u"page/multiple/uploadto"_s, body, jsonHeader(), this, std::move(success), std::move(failure));
}

void YLDesignUploadFlowApi::coverStateOfPage(const QString& pageID, const QVariantMap& params, Success success,
                                             Failure failure)
{
    // The page id appears only in the path and is not added to the parameters.
    m_request.patch(YLCommonApi::pathOf({u"page"_s, u"coverCopyInDir"_s, pageID}), params, {}, this, std::move(success),
                    std::move(failure));
}

void YLDesignUploadFlowApi::createStateOfPage(const QString& appID, const QVariantMap& params, Success success,
                                              Failure failure)
{
    // Works on a copy because the caller's map is const. With "a1" in the map and "b2" as the
    // argument, "b2" is sent.
    QVariantMap body = params;
    body.insert(u"appID"_s, appID);
    m_request.put(u"page/uploadPageCopyInDir"_s, body, {}, this, std::move(success), std::move(failure));
}

void YLDesignUploadFlowApi::asyncSourceFilePath(const QString& appID, const QString& groupID, const QVariantMap& params,
                                                Success success, Failure failure)
{
    // App and group are named by the path alone; the parameters go out unchanged.
    m_request.put(YLCommonApi::pathOf({u"doc"_s, u"new"_s, appID, u"group"_s, groupID}), params, jsonHeader(), this,
                  std::move(success), std::move(failure));
}

void YLDesignUploadFlowApi::checkNetwork(Success success, Failure failure)
{
    // Sends no data, so the answer lies in which of the two callbacks runs.
    m_request.get(u"utils/foo"_s, {}, {}, this, std::move(success), std::move(failure));
}

void YLDesignUploadFlowApi::getOSSClient(ClientSuccess success, Failure failure)
{
    // Passes this object as the context, so a waiting caller is tied to the life of this client.
    m_credentials->getOSSClient(this, std::move(success), std::move(failure));
}
