#pragma once

#include "Application/Common/YLRequest.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

// The library window's client of the service's design-system endpoints: a thin layer over the
// request layer that builds each path (ids percent-encoded per segment) and hands the body and the
// callbacks through. It judges no reply: callers decide what a "code" means. Callbacks run on the
// main thread, and only while `context` (by default the client itself) lives.
class YLLibraryApi final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLibraryApi)

public:
    using Success = YLRequest::Success;
    using Failure = YLRequest::Failure;
    using Progress = YLRequest::Progress;

    explicit YLLibraryApi(YLRequest& request, QObject* parent = nullptr);
    ~YLLibraryApi() override;

    YLRequest& request() const { return m_request; }

    // GET "qv/lib/teamSketchLibs/<teamID>"
    void getAllLibrariesByTeam(const QString& teamID, QObject* context, Success success, Failure failure);
    // GET "qv/lib/single/new/<libID>"
    void getLibraryDetail(const QString& libID, QObject* context, Success success, Failure failure);
    // PUT "qv"
    void createLibrary(const QVariantMap& body, QObject* context, Success success, Failure failure);
    // PUT "qv/lib/<libID>/sketch"
    void updateLibrary(const QVariantMap& body, const QString& libID, QObject* context, Success success,
                       Failure failure);
    // DELETE "qv/<libID>"
    void deleteLibrary(const QString& libID, QObject* context, Success success, Failure failure);
    // POST "qv/lib/<libID>/sketchAddResources/<type>"
    void uploadLibraryParseData(const QVariantMap& body, const QString& libID, const QString& type, QObject* context,
                                Success success, Failure failure);
    // Downloads the library file at `url` into `path`; the task may be cancelled. An empty address
    // starts nothing.
    YLRequestTask importLibrary(const QString& url, const QString& path, QObject* context, Progress progress,
                                Success success, Failure failure);

private:
    QObject* contextOr(QObject* context) { return context ? context : this; }

    YLRequest& m_request;
};
