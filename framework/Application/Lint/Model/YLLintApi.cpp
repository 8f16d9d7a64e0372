#include "Application/Lint/Model/YLLintApi.h"

#include "Application/Common/YLCommonApi.h"

using namespace Qt::StringLiterals;

// Ids go into the path one encoded segment each, so an id cannot reach another endpoint.
void YLLintApi::getAllLibrariesByTeam(const QString& teamID, QObject* context, YLRequest::Success success,
                                      YLRequest::Failure failure)
{
    m_request.get(YLCommonApi::pathOf({u"qv"_s, u"all"_s, teamID}), {{u"platform"_s, u"web"_s}}, {}, context,
                  std::move(success), std::move(failure));
}

void YLLintApi::getLibraryDetail(const QString& libID, QObject* context, YLRequest::Success success,
                                 YLRequest::Failure failure)
{
    m_request.get(YLCommonApi::pathOf({u"qv"_s, u"lib"_s, u"single"_s, u"new"_s, libID}), {}, {}, context,
                  std::move(success), std::move(failure));
}
