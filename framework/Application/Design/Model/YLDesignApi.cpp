#include "Application/Design/Model/YLDesignApi.h"

#include "Application/Common/YLCommonApi.h"

using namespace Qt::StringLiterals;

// Ids go into the path one encoded segment each, so an id cannot reach another endpoint.
void YLDesignApi::getAllApps(const QString& teamID, QObject* context, YLRequest::Success success,
                             YLRequest::Failure failure)
{
    m_request.get(YLCommonApi::pathOf({u"app"_s, u"allAppAndAppSet"_s, teamID}), {{u"needAppSet"_s, u"true"_s}}, {},
                  context, std::move(success), std::move(failure));
}

void YLDesignApi::getAllGroups(const QString& appID, QObject* context, YLRequest::Success success,
                               YLRequest::Failure failure)
{
    m_request.get(YLCommonApi::pathOf({u"app"_s, u"module"_s, appID, u"design"_s}), {}, {}, context, std::move(success),
                  std::move(failure));
}

void YLDesignApi::getAppInfo(const QString& appID, QObject* context, YLRequest::Success success,
                             YLRequest::Failure failure)
{
    m_request.get(YLCommonApi::pathOf({u"app"_s, u"info"_s, appID}), {}, {}, context, std::move(success),
                  std::move(failure));
}

void YLDesignApi::createApp(const QVariantMap& body, QObject* context, YLRequest::Success success,
                            YLRequest::Failure failure)
{
    m_request.put(u"app"_s, body, {}, context, std::move(success), std::move(failure));
}

void YLDesignApi::createGroup(const QVariantMap& body, QObject* context, YLRequest::Success success,
                              YLRequest::Failure failure)
{
    m_request.put(u"group"_s, body, {}, context, std::move(success), std::move(failure));
}

void YLDesignApi::getVerifySketchUpload(const QString& appID, QObject* context, YLRequest::Success success,
                                        YLRequest::Failure failure)
{
    m_request.get(YLCommonApi::pathOf({u"doc"_s, u"verifySketchUpload"_s, appID}), {}, {}, context, std::move(success),
                  std::move(failure));
}

void YLDesignApi::getAllAppSets(const QString& teamID, QObject* context, YLRequest::Success success,
                                YLRequest::Failure failure)
{
    m_request.get(YLCommonApi::pathOf({u"app"_s, u"allAppSet"_s, teamID}), {}, {}, context, std::move(success),
                  std::move(failure));
}

void YLDesignApi::getLastApp(const QString& id, const QStringList& clientIDs, QObject* context,
                             YLRequest::Success success, YLRequest::Failure failure)
{
    m_request.post(YLCommonApi::pathOf({u"plugin"_s, u"page"_s, u"getLastApp"_s, id}), {{u"clientIDs"_s, clientIDs}},
                   {}, context, std::move(success), std::move(failure));
}
