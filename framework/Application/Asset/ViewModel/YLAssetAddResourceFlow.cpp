/*
 * Takes resources from the host and adds them to the selected group on the server and in the tree.
 * handleAddResource reads them and either opens a dialog, shows a toast or passes them to
 * uploadAndAdd. That converts the data, creates a group first when the selection has no id, and
 * ends in addResourceToGroup. One add runs at a time, guarded by m_busy, and finish() releases it
 * and reports the outcome.
 */
#include "Application/Asset/ViewModel/YLAssetAddResourceFlow.h"

#include "Application/Asset/Model/YLAssetHelper.h"
#include "Application/Asset/ViewModel/YLAssetApi.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "Application/Asset/ViewModel/YLAssetPageRequest.h"
#include "Application/Asset/ViewModel/YLAssetResourceManager.h"
#include "Application/Asset/ViewModel/YLAssetTreeEditing.h"
#include "Application/Common/YLReplyEnvelope.h"
#include "YLCore/YLI18n.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

YLAssetAddResourceFlow::ReadResult readFromHost(quint64 type)
{
    const std::optional<YLAssetGetResourceResult> read = YLAssetResourceManager::getResourceBySketch(type);
    if (!read)
        return {};
    return {read->code, read->data, read->message};
}

YLAssetAddResourceFlow::Reader& installedReader()
{
    // One reader is shared by all flows, so setReader affects every flow, including those already
    // made.
    static YLAssetAddResourceFlow::Reader reader = readFromHost;
    return reader;
}

} // namespace

void YLAssetAddResourceFlow::setReader(Reader reader)
{
    // An empty reader restores the default that asks the host.
    installedReader() = reader ? std::move(reader) : Reader(readFromHost);
}

YLAssetAddResourceFlow::YLAssetAddResourceFlow(YLAssetHomeViewModel& model, QObject* parent)
    : QObject(parent), m_model(model), m_api(new YLAssetApi(model.request(), this))
{
    // Each add remembers the count at its start and compares it later. A counter, unlike a flag,
    // needs no reset: an add begun after one sign-out holds 1 and is stopped only by the next.
    connect(&model.request(), &YLRequest::sessionEnded, this, [this] { ++m_sessionEnds; });
}

YLAssetAddResourceFlow::~YLAssetAddResourceFlow() = default;

void YLAssetAddResourceFlow::handleAddResource(quint64 type, bool checkExisting)
{
    if (m_busy || !m_model.selectedGroup())
        return;
    const ReadResult read = installedReader() ? installedReader()(type) : ReadResult{};
    // A nonzero code ends the add with a dialog that shows the first item's name, or an empty name
    // when no item came back.
    if (read.code != 0) {
        const QString name = read.data.isEmpty() ? QString() : read.data.first().toMap().value(u"name"_s).toString();
        YLAssetPageRequest::openDialog(m_model, u"YLAssetUpdateSharedStyleTipsViewController"_s, name);
        return;
    }
    // Only the first item read is compared with the group. Components match by symbolId and the
    // two style types by sharedStyleID; an empty id counts as no match, so items without an id are
    // not taken for duplicates.
    if (checkExisting && !read.data.isEmpty() &&
        (type == YLAssetTypeFontStyle || type == YLAssetTypeLayerStyle || type == YLAssetTypeComponent)) {
        const QString key = type == YLAssetTypeComponent ? u"symbolId"_s : u"sharedStyleID"_s;
        const QVariantMap first = read.data.first().toMap();
        const QString value = first.value(key).toString();
        if (!value.isEmpty()) {
            for (const QVariantMap& item : *m_model.selectedGroup()->items) {
                if (item.value(key).toString() == value) {
                    YLAssetPageRequest::openDialog(m_model, u"YLAssetCoverResourceViewController"_s,
                                                   QVariantMap{{u"oldData"_s, item}, {u"coverData"_s, first}});
                    return;
                }
            }
        }
    }
    if (read.data.isEmpty()) {
        YLAssetPageRequest::toast(m_model, YLI18n::localizedString(u"asset_tips_not_resource"_s));
        return;
    }
    // Two or more colours go to a dialog together with the group they are meant for; a single
    // colour is uploaded directly.
    if ((type == YLAssetTypeColor || type == YLAssetTypeAllColor) && read.data.size() >= 2) {
        QVariantMap param = YLAssetTreeEditing::baseParams(m_model);
        param.insert(u"collectionID"_s, YLAssetTreeEditing::selectedGroupID(m_model));
        param.insert(u"groupName"_s, m_model.selectedGroup()->data.value(u"name"_s));
        param.insert(u"data"_s, read.data);
        YLAssetPageRequest::openDialog(m_model, u"YLAssetAddResourceViewController"_s, param);
        return;
    }
    // Busy, UploadFailed and Added show no toast from here.
    uploadAndAdd(type, read.data, [this](Outcome outcome) {
        switch (outcome) {
        case Outcome::Refused:
        case Outcome::CreateRefused:
            YLAssetPageRequest::toast(m_model, YLI18n::localizedString(u"asset_tips_no_auth"_s));
            break;
        case Outcome::Failed:
        case Outcome::CreateFailed:
            YLAssetPageRequest::toast(m_model, YLI18n::localizedString(u"common_http_error_request_desc"_s));
            break;
        default:
            break;
        }
    });
}

void YLAssetAddResourceFlow::uploadAndAdd(quint64 type, const QVariantList& items, Done done)
{
    if (m_busy) {
        if (done)
            done(Outcome::Busy);
        return;
    }
    // From here on each path must end in finish(), or later adds would be turned away as busy.
    m_busy = true;
    // Ids come from the selection as it stands now; the reply still goes to this group.
    const YLAssetTreeNodePtr target = m_model.selectedGroup();
    const QString groupID = YLAssetTreeEditing::selectedGroupID(m_model);
    const QString groupName = target ? target->data.value(u"name"_s).toString() : QString();
    QVariantMap params = YLAssetTreeEditing::baseParams(m_model);
    // Conversion may answer after the flow is destroyed. The handler then returns without calling
    // done.
    QPointer<YLAssetAddResourceFlow> self(this);
    const quint64 session = m_sessionEnds;
    YLAssetResourceManager::handleResourceData(
        type, items,
        [self, params, target, groupID, groupName, done,
         session](const YLResult<QList<QVariantMap>>& converted) mutable {
            if (!self)
                return;
            // Signed out or another token meanwhile: the add is not sent.
            if (!converted || self->m_sessionEnds != session) {
                self->finish(done, Outcome::UploadFailed);
                return;
            }
            QVariantList list;
            for (const QVariantMap& item : *converted)
                list.append(item);
            params.insert(u"data"_s, list);
            // An empty id means there is no group on the server to add to, so one is created below
            // with the selection's name before the resources are sent.
            if (!groupID.isEmpty()) {
                params.insert(u"collectionID"_s, groupID);
                self->addResourceToGroup(params, target, done);
                return;
            }
            QVariantMap create{{u"libID"_s, params.value(u"libID"_s)},
                               {u"module"_s, params.value(u"module"_s)},
                               {u"collectionID"_s, QString()},
                               {u"name"_s, groupName}};
            self->m_api->createGroup(
                create, self,
                [self, params, done, session](const QJsonValue& reply) mutable {
                    // Checked a second time because the session can also end while the create
                    // request is under way.
                    if (self->m_sessionEnds != session) {
                        self->finish(done, Outcome::UploadFailed);
                        return;
                    }
                    const QJsonObject object = reply.toObject();
                    const QVariantMap record = object.value(u"payload"_s).toObject().toVariantMap();
                    // A reply that reports success but carries no _id is treated as refused, since
                    // the resources need that id.
                    if (!YLReplyEnvelope(object).isSuccess() || record.value(u"_id"_s).toString().isEmpty()) {
                        self->finish(done, Outcome::CreateRefused);
                        return;
                    }
                    params.insert(u"collectionID"_s, record.value(u"_id"_s));
                    // The insert comes before selectedGroup() is read again, so the add targets
                    // the selection as it stands after the new group is in the tree, not the node
                    // captured at the start.
                    YLAssetTreeEditing::insertCreatedGroup(self->m_model, record);
                    self->addResourceToGroup(params, self->m_model.selectedGroup(), done);
                },
                [self, done](const YLError&) { self->finish(done, Outcome::CreateFailed); });
        },
        m_model.request());
}

void YLAssetAddResourceFlow::addResourceToGroup(const QVariantMap& params, const YLAssetTreeNodePtr& target, Done done)
{
    m_api->addResources(
        params, this,
        [this, target, done](const QJsonValue& reply) {
            const QJsonObject object = reply.toObject();
            if (!YLReplyEnvelope(object).isSuccess()) {
                finish(done, Outcome::Refused);
                return;
            }
            // Without a target the tree stays as it is, but the list is still redrawn and the
            // outcome is Added.
            if (target) {
                // A node holds its items twice, in the items list and in its data record. Both get
                // the created entries: if each has 5 and the server returns 2, each ends with 7.
                QVariantList recordItems = target->data.value(u"items"_s).toList();
                for (const QJsonValue& created : object.value(u"payload"_s).toArray()) {
                    target->items->append(created.toObject().toVariantMap());
                    recordItems.append(created.toObject().toVariantMap());
                }
                target->data.insert(u"items"_s, recordItems);
                // A type node shares its first group's list; keep its record's copy in step too.
                for (const YLAssetTreeNodePtr& typeNode : m_model.treeData()) {
                    // Nodes are matched by list pointer, not by content. Their list already has
                    // the new entries, so only the record is replaced; appending again would
                    // double them.
                    if (typeNode && typeNode->items == target->items && typeNode != target)
                        typeNode->data.insert(u"items"_s, recordItems);
                }
            }
            emit m_model.updateView(ASSET_UPDATE_VIEW_HOME_LIST, {});
            finish(done, Outcome::Added);
        },
        [this, done](const YLError&) { finish(done, Outcome::Failed); });
}

void YLAssetAddResourceFlow::finish(const Done& done, Outcome outcome)
{
    // Cleared before the callback so that done can start another add straight away. In that case
    // finished for this add is emitted after the new one has begun.
    m_busy = false;
    if (done)
        done(outcome);
    emit finished(outcome);
}
