/*
 * Maps library operations onto single calls of the request layer. A call lists its path segments,
 * with the caller's ids as segments of their own, and moves both callbacks into the request, so
 * nothing about it is kept here afterwards. The download differs: it takes a full address instead
 * of segments and returns a task to its caller.
 */
#include "Application/Library/ViewModel/YLLibraryApi.h"

#include "Application/Common/YLCommonApi.h"

using namespace Qt::StringLiterals;

// The request layer is held by reference and not owned, so it must outlive this client; the parent
// owns the client alone.
YLLibraryApi::YLLibraryApi(YLRequest& request, QObject* parent) : QObject(parent), m_request(request) {}

YLLibraryApi::~YLLibraryApi() = default;

void YLLibraryApi::getAllLibrariesByTeam(const QString& teamID, QObject* context, Success success, Failure failure)
{
    m_request.get(YLCommonApi::pathOf({u"qv"_s, u"lib"_s, u"teamSketchLibs"_s, teamID}), {}, {}, contextOr(context),
                  std::move(success), std::move(failure));
}

void YLLibraryApi::getLibraryDetail(const QString& libID, QObject* context, Success success, Failure failure)
{
    m_request.get(YLCommonApi::pathOf({u"qv"_s, u"lib"_s, u"single"_s, u"new"_s, libID}), {}, {}, contextOr(context),
                  std::move(success), std::move(failure));
}

void YLLibraryApi::createLibrary(const QVariantMap& body, QObject* context, Success success, Failure failure)
{
    // There is no id to put in yet, so the path is a constant and needs no pathOf.
    m_request.put(u"qv"_s, body, {}, contextOr(context), std::move(success), std::move(failure));
}

void YLLibraryApi::updateLibrary(const QVariantMap& body, const QString& libID, QObject* context, Success success,
                                 Failure failure)
{
    m_request.put(YLCommonApi::pathOf({u"qv"_s, u"lib"_s, libID, u"sketch"_s}), body, {}, contextOr(context),
                  std::move(success), std::move(failure));
}

void YLLibraryApi::deleteLibrary(const QString& libID, QObject* context, Success success, Failure failure)
{
    m_request.del(YLCommonApi::pathOf({u"qv"_s, libID}), {}, {}, contextOr(context), std::move(success),
                  std::move(failure));
}

void YLLibraryApi::uploadLibraryParseData(const QVariantMap& body, const QString& libID, const QString& type,
                                          QObject* context, Success success, Failure failure)
{
    // The type is the last path segment and not a body field: libID "12" with type "x" posts to
    // qv/lib/12/sketchAddResources/x.
    m_request.post(YLCommonApi::pathOf({u"qv"_s, u"lib"_s, libID, u"sketchAddResources"_s, type}), body, {},
                   contextOr(context), std::move(success), std::move(failure));
}

YLRequestTask YLLibraryApi::importLibrary(const QString& url, const QString& path, QObject* context, Progress progress,
                                          Success success, Failure failure)
{
    return m_request.downLoadFileWithUrl(url, path, contextOr(context), std::move(progress), std::move(success),
                                         std::move(failure));
}
