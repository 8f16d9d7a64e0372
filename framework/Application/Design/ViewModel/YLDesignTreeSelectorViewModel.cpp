/*
 * Works on the record trees held by the home view model, through a pointer that can turn null, so
 * the methods test it before use. A load replaces the whole app or group list and then emits
 * updateView(), after which selector nodes can be built from the new records. Creating is split in
 * two: createAppOrGroup() sends the request and hands the record to its callback, and
 * updateDataToTreeData() separately puts such a record into the tree. The app list keeps app sets
 * before plain apps, an order that both loading and inserting uphold.
 */
#include "Application/Design/ViewModel/YLDesignTreeSelectorViewModel.h"

#include "Application/Common/YLCommonApi.h"
#include "Application/Common/YLReplyEnvelope.h"
#include "Application/Design/Model/YLDesignCache.h"
#include "Application/Design/Model/YLDesignJson.h"
#include "Application/Design/ViewModel/YLDesignHomeViewModel.h"
#include "YLCore/YLI18n.h"

#include <QJsonArray>

#include <algorithm>
#include <deque>

using namespace Qt::StringLiterals;

namespace {

const QString kTypeApp = u"app"_s;
const QString kTypeGroup = u"group"_s;

QString rootText()
{
    return YLI18n::localizedString(u"design_view_home_group_root_text"_s);
}

// Strings and numbers count as present; a missing, null, boolean, array or object value gives
// nullopt, which the searches treat as no match. An empty string is still a present value and is
// searched for like any other id.
std::optional<QString> optionalText(const QJsonObject& json, const QString& key)
{
    const QJsonValue value = json.value(key);
    if (!value.isString() && !value.isDouble())
        return std::nullopt;
    return YLDesignJson::text(value);
}

// A reply that cannot stand for the created record: no object payload, or one without an id.
bool holdsRecord(const QJsonObject& payload)
{
    return !YLDesignJson::text(payload.value(u"_id"_s)).isEmpty();
}

// Stands for a reply that arrived but cannot be used, so callers handle it in the same way as a
// transport error.
YLError invalidReply()
{
    return {YLCommonApi::InvalidReplyCode, u"the service's reply holds no created record"_s};
}

template <typename Record> using Path = std::pair<std::shared_ptr<Record>, QString>;

// Breadth first over records paired with their path texts.
template <typename Record> QString findPath(std::deque<Path<Record>> queue, const QString& id)
{
    while (!queue.empty()) {
        // Copied, not referenced: pop_front() destroys the front element while its record and path
        // are still needed below.
        const auto [record, path] = queue.front();
        queue.pop_front();
        if (record->_id == id)
            return path;
        // Each child's path grows from its parent's: under "Root/A" a child "B" gets "Root/A/B".
        // Both texts go into one arg() call, so a "%1" inside a name is not taken for a
        // placeholder.
        for (const auto& child : record->children)
            queue.emplace_back(child, u"%1/%2"_s.arg(path, child->name));
    }
    // Reached when the id is in no record, and at once when the queue started empty.
    return rootText();
}

template <typename Record>
std::shared_ptr<Record> findBreadthFirst(const QList<std::shared_ptr<Record>>& records,
                                         const std::optional<QString>& id)
{
    if (!id)
        return nullptr;
    // Goes level by level, so of two records with the same id the one nearer the top wins, and
    // within a level the earlier one. The result is the shared record itself: changing it changes
    // the tree it came from.
    QList<std::shared_ptr<Record>> level = records;
    while (!level.isEmpty()) {
        QList<std::shared_ptr<Record>> next;
        for (const auto& record : level) {
            if (record->_id == *id)
                return record;
            next.append(record->children);
        }
        level = next;
    }
    return nullptr;
}

// Just before the first plain app (after every app set), or at the end.
void insertApp(QList<YLDesignAppInfoPtr>& apps, const YLDesignAppInfoPtr& app)
{
    // With sets S1, S2 and app A1 a new app lands between S2 and A1, so it becomes the first plain
    // app whatever its index. With sets alone the search ends at end() and the app is appended.
    const auto firstApp =
        std::find_if(apps.begin(), apps.end(), [](const YLDesignAppInfoPtr& record) { return !record->isAppSet; });
    apps.insert(firstApp, app);
}

} // namespace

YLDesignTreeSelectorViewModel::YLDesignTreeSelectorViewModel(YLRequest& request, YLDesignHomeViewModel* homeViewModel,
                                                             QObject* parent)
    : YLPageViewModel(request, parent), m_homeViewModel(homeViewModel), m_designApi(request)
{
}

YLDesignTreeSelectorViewModel::~YLDesignTreeSelectorViewModel() = default;

void YLDesignTreeSelectorViewModel::getAppsAndAppSets()
{
    if (!m_homeViewModel || !m_homeViewModel->selectedTeamInfo())
        return;
    // Copied into the reply handler, because the selected team can change or vanish while the
    // request is under way.
    const QString teamID = m_homeViewModel->selectedTeamInfo()->id;
    setLoading(true);
    m_designApi.getAllApps(
        teamID, this,
        [this, teamID](const QJsonValue& reply) {
            // Apps of a team that is no longer the choice would pair it with another team's apps.
            if (m_homeViewModel && m_homeViewModel->selectedTeamInfo() &&
                m_homeViewModel->selectedTeamInfo()->id == teamID) {
                const QJsonObject payload = reply.toObject().value(u"payload"_s).toObject();
                m_homeViewModel->setAppInfos(buildAppTreeData(payload.value(u"apps"_s).toArray()));
            }
            // Sent even when the reply was dropped for another team, so the picker rebuilds from
            // what the home view model holds now. Loading is ended on the failure path too.
            emit updateView(QString(), {});
            setLoading(false);
        },
        [this](const YLError&) {
            emit updateView(DESIGN_TREE_SELECTOR_NETWORK_ERROR, {});
            setLoading(false);
        });
}

void YLDesignTreeSelectorViewModel::getAllGroups()
{
    if (!m_homeViewModel || !m_homeViewModel->selectedAppInfo())
        return;
    // The shared pointer is kept so that the reply can be matched by identity: if the selection is
    // by then another record, even one with the same id, the groups are not stored.
    const YLDesignAppInfoPtr app = m_homeViewModel->selectedAppInfo();
    setLoading(true);
    m_designApi.getAllGroups(
        app->_id, this,
        [this, app](const QJsonValue& reply) {
            if (m_homeViewModel && m_homeViewModel->selectedAppInfo() == app) {
                const QJsonObject payload = reply.toObject().value(u"payload"_s).toObject();
                // The pages are wrapped in a single root group, so the stored list has one top
                // entry. Path building and the fallback parent for a new group build on that.
                m_homeViewModel->setGroupInfos(
                    {YLDesignGroupInfo::makeRoot(buildGroupTreeData(payload.value(u"pages"_s).toArray()))});
            }
            emit updateView(QString(), {});
            setLoading(false);
        },
        [this](const YLError&) {
            emit updateView(DESIGN_TREE_SELECTOR_NETWORK_ERROR, {});
            setLoading(false);
        });
}

// Recurses into the children of app sets only. A set with index 5 and apps with indexes 1 and 0
// come out as set 5, app 0, app 1, since sets and apps are sorted apart and then joined. The
// stable sort keeps the reply's order for equal indexes.
QList<YLDesignAppInfoPtr> YLDesignTreeSelectorViewModel::buildAppTreeData(const QJsonArray& list)
{
    QList<YLDesignAppInfoPtr> sets;
    QList<YLDesignAppInfoPtr> apps;
    for (const QJsonValue& value : list) {
        const QJsonObject json = value.toObject();
        YLDesignAppInfoPtr app = YLDesignAppInfo::fromJson(json);
        app->index = YLDesignJson::integer(json.value(u"index"_s));
        if (app->isAppSet) {
            app->children = buildAppTreeData(json.value(u"children"_s).toArray());
            sets.append(app);
        } else {
            apps.append(app);
        }
    }
    const auto byIndex = [](const YLDesignAppInfoPtr& left, const YLDesignAppInfoPtr& right) {
        return left->index < right->index;
    };
    std::stable_sort(sets.begin(), sets.end(), byIndex);
    std::stable_sort(apps.begin(), apps.end(), byIndex);
    return sets + apps;
}

QList<YLDesignGroupInfoPtr> YLDesignTreeSelectorViewModel::buildGroupTreeData(const QJsonArray& list)
{
    return YLDesignGroupInfo::buildGroupTreeData(list);
}

// Builds one node per record and recurses with level + 1 for the children of a set. The nodes are
// built afresh on each call, so a later change to the records shows only after another call.
QList<YLDesignSelectorTreeNodePtr>
YLDesignTreeSelectorViewModel::buildTreeDataByApp(const QList<YLDesignAppInfoPtr>& apps, int level) const
{
    const YLDesignAppInfoPtr selected = m_homeViewModel ? m_homeViewModel->selectedAppInfo() : nullptr;
    QList<YLDesignSelectorTreeNodePtr> nodes;
    for (const YLDesignAppInfoPtr& app : apps) {
        auto node = std::make_shared<YLDesignSelectorTreeNode>();
        node->nodeID = app->_id;
        node->label = app->name;
        node->data = QVariant::fromValue(app);
        node->level = level;
        // Compared by id rather than by pointer, so the mark survives a reload that replaces the
        // records.
        node->isSelected = selected && selected->_id == app->_id;
        node->icon = app->isAppSet ? u"yl_icon_folder"_s : u"yl_icon_project"_s;
        node->isLeaf = !app->isAppSet;
        // A set acts as a folder: it expands and offers the add icon even when it is empty, but
        // cannot be chosen itself. A plain app is the reverse.
        node->expandable = app->isAppSet;
        node->selectable = !app->isAppSet;
        node->showAddIcon = app->isAppSet;
        if (app->isAppSet && !app->children.isEmpty()) {
            for (const YLDesignSelectorTreeNodePtr& child : buildTreeDataByApp(app->children, level + 1)) {
                // The recursive call returns its top nodes without a parent, so the link is made
                // here, where the parent node is known.
                child->parent = node;
                node->children.append(child);
            }
        }
        nodes.append(node);
    }
    return nodes;
}

// Unlike apps, every group can be chosen and can take a new child, so a group without children is
// a leaf yet still shows the add icon. The selection is again matched by id.
QList<YLDesignSelectorTreeNodePtr>
YLDesignTreeSelectorViewModel::buildTreeDataByGroup(const QList<YLDesignGroupInfoPtr>& groups, int level) const
{
    const YLDesignGroupInfoPtr selected = m_homeViewModel ? m_homeViewModel->selectedGroupInfo() : nullptr;
    QList<YLDesignSelectorTreeNodePtr> nodes;
    for (const YLDesignGroupInfoPtr& group : groups) {
        auto node = std::make_shared<YLDesignSelectorTreeNode>();
        node->nodeID = group->_id;
        node->label = group->name;
        node->data = QVariant::fromValue(group);
        node->level = level;
        node->isSelected = selected && selected->_id == group->_id;
        node->icon = u"yl_icon_group"_s;
        node->isLeaf = group->children.isEmpty();
        node->expandable = !group->children.isEmpty();
        node->selectable = true;
        node->showAddIcon = true;
        for (const YLDesignSelectorTreeNodePtr& child : buildTreeDataByGroup(group->children, level + 1)) {
            child->parent = node;
            node->children.append(child);
        }
        nodes.append(node);
    }
    return nodes;
}

// The app list has no root record, so the root text is put in front of each top entry here.
QString YLDesignTreeSelectorViewModel::findPathByApps(const QString& appID) const
{
    std::deque<Path<YLDesignAppInfo>> start;
    if (m_homeViewModel) {
        for (const YLDesignAppInfoPtr& app : m_homeViewModel->appInfos())
            start.emplace_back(app, u"%1/%2"_s.arg(rootText(), app->name));
    }
    return findPath(std::move(start), appID);
}

// The top entries start with their own names alone, as the loaded list already begins with a root
// group.
QString YLDesignTreeSelectorViewModel::findPathByGroups(const QString& groupID) const
{
    std::deque<Path<YLDesignGroupInfo>> start;
    if (m_homeViewModel) {
        for (const YLDesignGroupInfoPtr& group : m_homeViewModel->groupInfos())
            start.emplace_back(group, group->name);
    }
    return findPath(std::move(start), groupID);
}

// True means only that a request was sent; the outcome comes later. The body is copied and
// completed with the id of the selected team or app, replacing an id of that key the caller may
// have put in.
bool YLDesignTreeSelectorViewModel::createAppOrGroup(const QVariantMap& body, const QString& type,
                                                     CreateCallback callback)
{
    if (!m_homeViewModel || !callback)
        return false;
    QVariantMap request = body;
    if (type == kTypeApp) {
        if (!m_homeViewModel->selectedTeamInfo())
            return false;
        // A copy, so that the limit dialog shows the team the request was made for even if the
        // selection has changed by the time of the reply.
        const YLDesignTeamInfo team = *m_homeViewModel->selectedTeamInfo();
        request.insert(u"teamID"_s, team.id);
        m_designApi.createApp(
            request, this,
            [this, callback, team](const QJsonValue& reply) {
                const YLReplyEnvelope envelope(reply);
                const std::optional<int> code = envelope.code();
                const QJsonObject payload = envelope.payloadObject();
                if (envelope.isSuccess()) {
                    // A success without the created app cannot be shown as created.
                    if (holdsRecord(payload))
                        callback(std::nullopt, payload);
                    else
                        callback(invalidReply(), {});
                } else if (code == 402) {
                    // Codes 402 and 1 are dealt with here and do not reach the callback: the first
                    // opens the limit dialog, the second shows the service's message and closes
                    // the create dialog. A caller must not count on its callback for them.
                    emit openDialog(u"YLDesignView"_s, u"YLDesignCreateAppLimitViewController"_s,
                                    QVariantMap{{u"state"_s, 1}, {u"teamInfo"_s, QVariant::fromValue(team)}});
                } else if (code == 1) {
                    toast(envelope.message());
                    emit closeDialog();
                } else if (!code) {
                    // Not the service's envelope at all: say so rather than leave the dialog waiting.
                    callback(invalidReply(), {});
                } else {
                    // A refusal the service gives no meaning to is still a refusal, with its words.
                    callback(YLError{*code, envelope.message()}, {});
                }
            },
            [callback](const YLError& error) { callback(error, {}); });
        return true;
    }
    // A type that is neither "app" nor "group" ends here with nothing sent.
    if (type != kTypeGroup || !m_homeViewModel->selectedAppInfo())
        return false;
    request.insert(u"appID"_s, m_homeViewModel->selectedAppInfo()->_id);
    m_designApi.createGroup(
        request, this,
        [callback](const QJsonValue& reply) {
            // Groups have no codes with a handling of their own, so every outcome of the request
            // goes to the callback.
            const YLReplyEnvelope envelope(reply);
            // A refusal is a failure with the service's words, not a group.
            if (const std::optional<YLError> refused = envelope.refusal()) {
                callback(*refused, {});
                return;
            }
            const QJsonObject payload = envelope.payloadObject();
            if (!holdsRecord(payload)) {
                callback(invalidReply(), {});
                return;
            }
            callback(std::nullopt, payload);
        },
        [callback](const YLError& error) { callback(error, {}); });
    return true;
}

YLDesignAppInfoPtr YLDesignTreeSelectorViewModel::findAppSetBySetID(const QList<YLDesignAppInfoPtr>& apps,
                                                                    const std::optional<QString>& appSetID)
{
    return findBreadthFirst(apps, appSetID);
}

YLDesignGroupInfoPtr YLDesignTreeSelectorViewModel::findParentGroupByID(const QList<YLDesignGroupInfoPtr>& groups,
                                                                        const std::optional<QString>& parentID)
{
    return findBreadthFirst(groups, parentID);
}

void YLDesignTreeSelectorViewModel::updateDataToTreeData(const QJsonObject& payload, const QString& type)
{
    if (!m_homeViewModel)
        return;
    if (type == kTypeApp) {
        YLDesignAppInfoPtr app = YLDesignAppInfo::fromJson(payload);
        // Set whatever the payload says, since insertApp() tells sets from plain apps by this flag
        // and would otherwise lose the order of the list.
        app->isAppSet = false;
        m_homeViewModel->setSelectedAppInfo(app);
        YLDesignCache::setAppID(app->_id);
        QList<YLDesignAppInfoPtr> apps = m_homeViewModel->appInfos();
        // A missing or unknown set id puts the app at the top level. A set that is found is a
        // record shared with the home view model, so changing its children is enough; the
        // top-level list is a local copy and has to be written back.
        if (const YLDesignAppInfoPtr set = findAppSetBySetID(apps, optionalText(payload, u"appSetID"_s))) {
            QList<YLDesignAppInfoPtr> children = set->children;
            insertApp(children, app);
            set->children = children;
        } else {
            insertApp(apps, app);
            m_homeViewModel->setAppInfos(apps);
        }
        return;
    }
    if (type != kTypeGroup)
        return;
    auto group = std::make_shared<YLDesignGroupInfo>();
    group->_id = YLDesignJson::text(payload.value(u"_id"_s));
    group->name = YLDesignJson::text(payload.value(u"name"_s));
    group->appID = YLDesignJson::text(payload.value(u"appID"_s));
    group->parentID = YLDesignJson::text(payload.value(u"parentID"_s));
    m_homeViewModel->setSelectedGroupInfo(group);
    YLDesignCache::setGroupID(group->_id);
    QList<YLDesignGroupInfoPtr> groups = m_homeViewModel->groupInfos();
    // Without a loaded tree the new group starts one under a fresh root.
    if (groups.isEmpty())
        groups.append(YLDesignGroupInfo::makeRoot({}));
    // The list has at least one entry by now, so first() is valid when the parent id is missing or
    // matches nothing, and the group then goes under the root.
    YLDesignGroupInfoPtr parent = findParentGroupByID(groups, optionalText(payload, u"parentID"_s));
    if (!parent)
        parent = groups.first();
    QList<YLDesignGroupInfoPtr> children = parent->children;
    children.append(group);
    parent->children = children;
    // Needed even when only a nested record changed, because the local list may have just been
    // given a new root.
    m_homeViewModel->setGroupInfos(groups);
}
