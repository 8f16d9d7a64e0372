/*
 * Turns each asset-library operation into one HTTP call on the shared YLRequest. Ids and the
 * module name are taken out of the caller's parameter map as path segments, and the fields meant
 * for the service are copied by key into a body, so routing keys do not leak into it. The client
 * keeps no state between calls, so it imposes no order of its own: an operation depends on an
 * earlier one just through the ids the caller passes in.
 */
#include "Application/Asset/ViewModel/YLAssetApi.h"

#include "Application/Common/YLCommonApi.h"

using namespace Qt::StringLiterals;

namespace {

// A missing key gives an empty string and no error, so the caller has to supply every id that the
// path names. Ids held as numbers come out as text.
QString param(const QVariantMap& params, const QString& key)
{
    return params.value(key).toString();
}

} // namespace

// The request is kept as a reference, so it has to outlive this client.
YLAssetApi::YLAssetApi(YLRequest& request, QObject* parent) : QObject(parent), m_request(request) {}

YLAssetApi::~YLAssetApi() = default;

void YLAssetApi::getAllLibrariesByTeam(const QString& teamID, QObject* context, Success success, Failure failure)
{
    // The callbacks arrive by value and are moved on, so nothing of them stays in this object
    // after the call.
    m_request.get(YLCommonApi::pathOf({u"qv"_s, u"all"_s, teamID}), {}, {}, contextOr(context), std::move(success),
                  std::move(failure));
}

void YLAssetApi::getLibraryDetail(const QString& libID, QObject* context, Success success, Failure failure)
{
    m_request.get(YLCommonApi::pathOf({u"qv"_s, u"lib"_s, u"single"_s, u"new"_s, libID}), {}, {}, contextOr(context),
                  std::move(success), std::move(failure));
}

void YLAssetApi::createLibrary(const QVariantMap& body, QObject* context, Success success, Failure failure)
{
    m_request.put(u"qv"_s, body, {}, contextOr(context), std::move(success), std::move(failure));
}

void YLAssetApi::createGroup(const QVariantMap& params, QObject* context, Success success, Failure failure)
{
    // The new group's "collectionID" travels in the body here, as the path ends with the module. A
    // key the caller left out is still sent, with an invalid value.
    const QVariantMap body{{u"name"_s, params.value(u"name"_s)},
                           {u"collectionID"_s, params.value(u"collectionID"_s)},
                           {u"fromPlugin"_s, true}};
    m_request.put(
        YLCommonApi::pathOf({u"qv"_s, u"lib"_s, param(params, u"libID"_s), u"add"_s, param(params, u"module"_s)}), body,
        {}, contextOr(context), std::move(success), std::move(failure));
}

void YLAssetApi::updateGroup(const QVariantMap& params, QObject* context, Success success, Failure failure)
{
    // The id appears twice: in the path to pick the group, and again in the body beside the new
    // name and description.
    const QVariantMap body{{u"name"_s, params.value(u"name"_s)},
                           {u"desc"_s, params.value(u"desc"_s)},
                           {u"collectionID"_s, params.value(u"collectionID"_s)}};
    m_request.post(YLCommonApi::pathOf({u"qv"_s, u"lib"_s, param(params, u"libID"_s), u"update"_s,
                                        param(params, u"module"_s), param(params, u"collectionID"_s)}),
                   body, {}, contextOr(context), std::move(success), std::move(failure));
}

void YLAssetApi::deleteGroup(const QVariantMap& params, QObject* context, Success success, Failure failure)
{
    m_request.del(YLCommonApi::pathOf({u"qv"_s, u"lib"_s, param(params, u"libID"_s), u"remove"_s,
                                       param(params, u"module"_s), param(params, u"collectionID"_s)}),
                  {}, {}, contextOr(context), std::move(success), std::move(failure));
}

void YLAssetApi::sortGroup(const QVariantMap& params, QObject* context, Success success, Failure failure)
{
    // This path has no module segment, and the group is named by the key "groupID" where the
    // neighbouring calls read "collectionID".
    const QVariantMap body{{u"path"_s, params.value(u"path"_s)}, {u"sort"_s, params.value(u"sort"_s)}};
    m_request.post(
        YLCommonApi::pathOf({u"qv"_s, u"lib"_s, param(params, u"libID"_s), u"move"_s, param(params, u"groupID"_s)}),
        body, {}, contextOr(context), std::move(success), std::move(failure));
}

void YLAssetApi::addResources(const QVariantMap& params, QObject* context, Success success, Failure failure)
{
    // "fromPlugin" is set here as in createGroup, whatever the caller's map says about it.
    const QVariantMap body{{u"data"_s, params.value(u"data"_s)}, {u"fromPlugin"_s, true}};
    m_request.put(YLCommonApi::pathOf({u"qv"_s, u"lib"_s, param(params, u"libID"_s), u"addResources"_s,
                                       param(params, u"module"_s), param(params, u"collectionID"_s)}),
                  body, {}, contextOr(context), std::move(success), std::move(failure));
}

void YLAssetApi::updateResource(const QVariantMap& params, QObject* context, Success success, Failure failure)
{
    // The resource is unwrapped from "data" and becomes the whole body. A "data" value that is not
    // a map converts to an empty one, so the body is then empty.
    m_request.post(
        YLCommonApi::pathOf({u"qv"_s, u"lib"_s, param(params, u"libID"_s), u"update"_s, param(params, u"module"_s),
                             param(params, u"collectionID"_s), param(params, u"itemID"_s)}),
        params.value(u"data"_s).toMap(), {}, contextOr(context), std::move(success), std::move(failure));
}

void YLAssetApi::sortResource(const QVariantMap& params, QObject* context, Success success, Failure failure)
{
    // The new order is passed on as the caller built it; the path limits it to one group of one
    // module.
    const QVariantMap body{{u"orders"_s, params.value(u"orders"_s)}};
    m_request.post(YLCommonApi::pathOf({u"qv"_s, u"lib"_s, param(params, u"libID"_s), u"reorder-list"_s,
                                        param(params, u"module"_s), param(params, u"collectionID"_s)}),
                   body, {}, contextOr(context), std::move(success), std::move(failure));
}

void YLAssetApi::deleteResource(const QVariantMap& params, QObject* context, Success success, Failure failure)
{
    m_request.del(
        YLCommonApi::pathOf({u"qv"_s, u"lib"_s, param(params, u"libID"_s), u"remove"_s, param(params, u"module"_s),
                             param(params, u"collectionID"_s), param(params, u"itemID"_s)}),
        {}, {}, contextOr(context), std::move(success), std::move(failure));
}

void YLAssetApi::uploadBase64(const QString& data, const QString& type, QObject* context, Success success,
                              Failure failure)
{
    // The path below is a plain literal because it carries no id that would need encoding.
    const QVariantMap body{{u"data"_s, data}, {u"type"_s, type}};
    m_request.post(u"qv/uploadBase64"_s, body, {}, contextOr(context), std::move(success), std::move(failure));
}
