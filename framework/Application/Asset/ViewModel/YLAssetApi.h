#pragma once

#include "Application/Common/YLRequest.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The asset window's client of the service's asset-library endpoints: it builds each path (ids
// percent-encoded per segment) and body and hands the callbacks through. It judges no reply:
// callers decide what a "code" means. Callbacks run on the main thread, and only while `context`
// (by default the client itself) lives. Parameter maps carry the keys each call names.
class YLAssetApi final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetApi)

public:
    using Success = YLRequest::Success;
    using Failure = YLRequest::Failure;

    explicit YLAssetApi(YLRequest& request, QObject* parent = nullptr);
    ~YLAssetApi() override;

    YLRequest& request() const { return m_request; }

    // GET "qv/all/<teamID>"
    void getAllLibrariesByTeam(const QString& teamID, QObject* context, Success success, Failure failure);
    // GET "qv/lib/single/new/<libID>"
    void getLibraryDetail(const QString& libID, QObject* context, Success success, Failure failure);
    // PUT "qv" with the body unchanged
    void createLibrary(const QVariantMap& body, QObject* context, Success success, Failure failure);
    // PUT "qv/lib/<libID>/add/<module>"
    void createGroup(const QVariantMap& params, QObject* context, Success success, Failure failure);
    // POST "qv/lib/<libID>/update/<module>/<collectionID>"
    void updateGroup(const QVariantMap& params, QObject* context, Success success, Failure failure);
    // DELETE "qv/lib/<libID>/remove/<module>/<collectionID>"
    void deleteGroup(const QVariantMap& params, QObject* context, Success success, Failure failure);
    // POST "qv/lib/<libID>/move/<groupID>"
    void sortGroup(const QVariantMap& params, QObject* context, Success success, Failure failure);
    // PUT "qv/lib/<libID>/addResources/<module>/<collectionID>"
    void addResources(const QVariantMap& params, QObject* context, Success success, Failure failure);
    // POST "qv/lib/<libID>/update/<module>/<collectionID>/<itemID>" with the resource itself as body
    void updateResource(const QVariantMap& params, QObject* context, Success success, Failure failure);
    // POST "qv/lib/<libID>/reorder-list/<module>/<collectionID>"
    void sortResource(const QVariantMap& params, QObject* context, Success success, Failure failure);
    // DELETE "qv/lib/<libID>/remove/<module>/<collectionID>/<itemID>"
    void deleteResource(const QVariantMap& params, QObject* context, Success success, Failure failure);
    // POST "qv/uploadBase64"
    void uploadBase64(const QString& data, const QString& type, QObject* context, Success success, Failure failure);

private:
    QObject* contextOr(QObject* context) { return context ? context : this; }

    YLRequest& m_request;
};
