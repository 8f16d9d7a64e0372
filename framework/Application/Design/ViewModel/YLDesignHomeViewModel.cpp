/*
 * Loads the home page's choices as a chain: teams, then the apps of the chosen team, then the
 * groups of the chosen app, where the app and group steps prefer the remembered entry over a
 * default. Replies arrive later, so two generation counters drop those of an earlier choice, and
 * m_appsTeamID and m_groupsAppID record whose lists are held. The cache has to be told the
 * document first and the app second, because the group and device entries depend on them. Values
 * are set before the matching updateView() signal, so the page can read them back from the
 * getters.
 */
#include "Application/Design/ViewModel/YLDesignHomeViewModel.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLPluginConfigs.h"
#include "Application/Common/YLReplyEnvelope.h"
#include "Application/Design/Model/YLDesignCache.h"
#include "Application/Design/Model/YLDesignJson.h"
#include "Application/Design/ViewModel/YLDesignHelper.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/Login/ViewModel/YLLoginViewModel.h"
#include "YLCore/YLI18n.h"

#include "app/MSLayerArray.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"

#include <QJsonArray>
#include <QSet>
#include <QUrl>

#include <deque>

using namespace Qt::StringLiterals;

YLDesignHomeViewModel::YLDesignHomeViewModel(YLRequest& request, QObject* parent)
    : YLTeamPageViewModel(request, YLTeamChoice::List::Collaborator, YLTeamChoice::Match::First, parent),
      m_designApi(request)
{
    // The device values read here are provisional: a loaded app reads them again, because their
    // cache entries go by app id.
    dataInit();
}

YLDesignHomeViewModel::~YLDesignHomeViewModel() = default;

void YLDesignHomeViewModel::dataInit()
{
    m_uploadTypes = YLDesignConfigData::getUploadTypes();
    m_uploadType = YLDesignCache::uploadType();
    m_deviceTypes = YLDesignConfigData::getDeviceTypes();
    m_deviceType = YLDesignCache::deviceType();
    m_deviceSize = YLDesignCache::deviceSize();
}

void YLDesignHomeViewModel::setAppInfos(const QList<YLDesignAppInfoPtr>& apps)
{
    m_appInfos = apps;
    // Tags the list with the team selected at this moment, so the team has to be chosen before its
    // apps are set. Without a team the tag is empty.
    m_appsTeamID = m_selectedTeamInfo ? m_selectedTeamInfo->id : QString();
}

void YLDesignHomeViewModel::setGroupInfos(const QList<YLDesignGroupInfoPtr>& groups)
{
    m_groupInfos = groups;
    m_groupsAppID = m_selectedAppInfo ? m_selectedAppInfo->_id : QString();
}

bool YLDesignHomeViewModel::isGroupOfSelectedApp() const
{
    // Compares the tag of the held list, not the group itself. With app A's groups held and app B
    // picked, the tag still names A, and the answer stays false until B's groups are set.
    return m_selectedAppInfo && m_selectedGroupInfo && m_groupsAppID == m_selectedAppInfo->_id;
}

void YLDesignHomeViewModel::setLoading(bool loading)
{
    // The chained loads each pass true and this guard makes one change of them. Nothing is
    // counted, so a single false ends the overlay however many loads asked for it.
    if (isLoading() != loading)
        YLPageViewModel::setLoading(loading);
}

QString YLDesignHomeViewModel::documentIDOf(MSDocument* document)
{
    if (!document || !document->documentData())
        return {};
    return document->documentData()->objectID();
}

void YLDesignHomeViewModel::loadUserAvatar()
{
    // Without an address there is nothing to fetch, and a failed load changes nothing anyway.
    if (userInfo().avatar.isEmpty())
        return;
    commonApi().loadImage(
        request().completionURL(userInfo().avatar), this,
        [this](const QByteArray& data) {
            const QImage image = QImage::fromData(data);
            // Bytes that do not decode as an image give a null QImage, and the avatar shown so far
            // stays.
            if (image.isNull())
                return;
            setUserAvatar(image);
            emit updateView(DESIGN_UPDATE_VIEW_HOME_USERAVATAR, {});
        },
        [](const YLError&) {});
}

void YLDesignHomeViewModel::getPluginLastVersion()
{
    commonApi().checkPluginUpgrade(
        this,
        [this](const QJsonValue& reply) {
            const YLReplyEnvelope envelope(reply);
            if (envelope.code() != 1)
                return;
            const QJsonObject payload = envelope.payloadObject();
            // This branch leaves the stored version and info as they were and sends no upgrade
            // notice. A missing or non-numeric "stars" reads as 0 and takes the normal path below.
            if (payload.value(u"stars"_s).toInt() == 5) {
                emit navigateByName(u"forceUpdate"_s,
                                    QVariantMap{{u"downloadURL"_s, payload.value(u"downloadURL"_s).toVariant()}});
                return;
            }
            m_pluginLastVersion = YLDesignJson::text(payload.value(u"version"_s));
            m_pluginVersionInfo = payload;
            YL_LOG(u"sketch plugin last version: %1"_s.arg(m_pluginLastVersion));
            emit updateView(DESIGN_UPDATE_VIEW_HOME_UPGRADE_PLUGIN, payload.toVariantMap());
        },
        [](const YLError&) {});
}

void YLDesignHomeViewModel::getTeamsAndDefaultTeam()
{
    setLoading(true);
    // On success the overlay stays on for the app load to take over; the other two outcomes end
    // the chain and switch it off themselves.
    loadTeams<YLDesignTeamInfo>(
        [this](const QList<YLDesignTeamInfo>& teams, qsizetype chosen) {
            m_teamInfos = teams;
            m_selectedTeamInfo = teams.at(chosen);
            YLDesignCache::setTeamID(m_selectedTeamInfo->id);
            emit updateView(DESIGN_UPDATE_VIEW_HOME_TEAMS, {});
            emit updateView(DESIGN_UPDATE_VIEW_HOME_SHOW_GUIDE, {});
            getAppsAndDefaultApp();
        },
        [this] {
            setLoading(false);
            emit navigateByPath(
                u"/design/noteam"_s,
                QVariantMap{{u"userInfo"_s, YLLoginCache::userInfo().value_or(QJsonObject()).toVariantMap()}});
        },
        [this](const YLError& error) {
            setLoading(false);
            toast(YLTeamChoice::failureMessage(error));
        });
}

void YLDesignHomeViewModel::getAppsAndDefaultApp()
{
    if (!m_selectedTeamInfo)
        return;
    // Whatever an earlier app or group load answers now belongs to an earlier choice.
    const quint64 generation = ++m_appGeneration;
    // A group load may still run for the old app. Raising its counter too keeps its late reply
    // from storing groups, or ending the overlay, while the apps load.
    ++m_groupGeneration;
    // Reloading the same team keeps the current app and group on display until the reply. The
    // list's tag is compared, so the choices are cleared only when the held apps came from another
    // team.
    if (m_appsTeamID != m_selectedTeamInfo->id && (m_selectedAppInfo || m_selectedGroupInfo)) {
        // Another team's app and group are never shown or sent with this team.
        m_selectedAppInfo.reset();
        m_selectedGroupInfo.reset();
        emit updateView(DESIGN_UPDATE_VIEW_HOME_APPS, {});
        emit updateView(DESIGN_UPDATE_VIEW_HOME_GROUPS, {});
    }
    setLoading(true);
    m_designApi.getAllApps(
        m_selectedTeamInfo->id, this,
        [this, generation](const QJsonValue& reply) {
            // Say team A's load took generation 1 and a switch to team B made the counter 2: A's
            // reply still carries 1 and ends here, without touching the overlay that B's load now
            // needs.
            if (generation != m_appGeneration)
                return;
            // Has to come before defaultApp(), which searches m_appInfos.
            setAppInfos(buildAppTreeData(YLReplyEnvelope(reply).payloadObject().value(u"apps"_s).toArray()));
            const YLDesignAppInfoPtr app = defaultApp();
            if (!app) {
                settleWithoutApp();
                setLoading(false);
                return;
            }
            m_selectedAppInfo = app;
            // The app id enters the cache before the device values are read, since those entries
            // are kept per app; the other order would show the previous app's device.
            YLDesignCache::setAppID(app->_id);
            m_deviceType = YLDesignCache::deviceType();
            m_deviceSize = YLDesignCache::deviceSize();
            emit updateView(DESIGN_UPDATE_VIEW_HOME_APPS, {});
            emit updateView(DESIGN_UPDATE_VIEW_HOME_DEVICE_TYPES, {});
            emit updateView(DESIGN_UPDATE_VIEW_HOME_DEVICE_SIZES, {});
            // The overlay stays on here; the group load ends it.
            getGroupsAndDefaultGroup();
        },
        [this, generation](const YLError&) {
            // A failed current load keeps the held lists and only ends the overlay. An outdated
            // failure must not do even that, as a newer load may still be running.
            if (generation == m_appGeneration)
                setLoading(false);
        });
}

YLDesignAppInfoPtr YLDesignHomeViewModel::defaultApp() const
{
    // A remembered id that is no longer in the tree is treated like no remembered id. The lookup
    // by id can also return an app set, while the fallback returns plain apps only.
    YLDesignAppInfoPtr app;
    if (const std::optional<QString> remembered = YLDesignCache::appID())
        app = findAppByAppID(*remembered, m_appInfos);
    return app ? app : findFirstAppByBreadth(m_appInfos);
}

// Resets the choices in memory and writes nothing to the cache, so a remembered app can be found
// again once a list contains it. Ending the overlay is left to the caller.
void YLDesignHomeViewModel::settleWithoutApp()
{
    m_selectedAppInfo.reset();
    m_selectedGroupInfo.reset();
    m_deviceType = DESIGN_CONST_AUTO_MATCH;
    m_deviceSize = DESIGN_CONST_AUTO_MATCH;
    emit updateView(DESIGN_UPDATE_VIEW_HOME_APPS, {});
    emit updateView(DESIGN_UPDATE_VIEW_HOME_GROUPS, {});
    emit updateView(DESIGN_UPDATE_VIEW_HOME_DEVICE_TYPES, {});
    emit updateView(DESIGN_UPDATE_VIEW_HOME_DEVICE_SIZES, {});
}

void YLDesignHomeViewModel::getGroupsAndDefaultGroup()
{
    if (!m_selectedAppInfo)
        return;
    // Raised by each call that gets this far, so of two overlapping group loads only the later one
    // may store its groups or end the overlay.
    const quint64 generation = ++m_groupGeneration;
    if (m_groupsAppID != m_selectedAppInfo->_id && m_selectedGroupInfo) {
        // The previous app's group is not kept while this app's groups load.
        m_selectedGroupInfo.reset();
        emit updateView(DESIGN_UPDATE_VIEW_HOME_GROUPS, {});
    }
    setLoading(true);
    m_designApi.getAllGroups(
        m_selectedAppInfo->_id, this,
        [this, generation](const QJsonValue& reply) {
            if (generation != m_groupGeneration)
                return;
            // The reply's groups are wrapped in one root node, so m_groupInfos holds a single
            // entry and a reply without groups still leaves something to select.
            const YLDesignGroupInfoPtr root = YLDesignGroupInfo::makeRoot(
                buildGroupTreeData(YLReplyEnvelope(reply).payloadObject().value(u"pages"_s).toArray()));
            setGroupInfos({root});
            YLDesignGroupInfoPtr group;
            // A remembered group that was deleted meanwhile is not found, and the choice falls
            // back to the root.
            if (const std::optional<QString> remembered = YLDesignCache::groupID())
                group = findGroupByGroupID(*remembered, m_groupInfos);
            m_selectedGroupInfo = group ? group : root;
            emit updateView(DESIGN_UPDATE_VIEW_HOME_GROUPS, {});
            setLoading(false);
        },
        [this, generation](const YLError&) {
            if (generation == m_groupGeneration)
                setLoading(false);
        });
}

// Fills three lists in one walk over the direct layers of each page: those of the whole document,
// those on the current page and those touched by the selection, each a part of the one before.
// With 12 artboards in the document, 5 on the current page and 2 of these selected, the ranges
// show 12, 5 and 2. Without a document the lists are empty and the counts 0.
void YLDesignHomeViewModel::getSelectedArtboards()
{
    MSDocument* document = YLCommonUtils::getSelectedDocument();
    const bool withSymbols = YLDesignCache::isUploadSymbolArtboard();
    m_allPages.clear();
    m_allArtboards.clear();
    m_selectedArtboards.clear();
    if (document) {
        const MSLayerArray selection = document->selectedLayers();
        QList<MSLayerPtr> selectedLayers;
        QSet<QString> selectedIDs;
        const int count = YLCommonUtils::layerArrayCount(selection);
        for (int i = 0; i < count; ++i) {
            if (MSLayerPtr layer = selection.layerAtIndex(i)) {
                selectedLayers.append(layer);
                selectedIDs.insert(layer->objectID());
            }
        }
        const std::shared_ptr<MSPage> currentPage = document->currentPage();
        for (const std::shared_ptr<MSPage>& page : document->pages()) {
            for (const MSLayerPtr& layer : page->layers()) {
                // Symbol masters join all three ranges or none. The option is read once at the
                // start, so the counts follow one rule throughout the walk.
                const bool counts = YLCommonUtils::isArtboard(layer.get()) ||
                                    (withSymbols && YLCommonUtils::isSymbolMaster(layer.get()));
                if (!counts)
                    continue;
                const QString artboardID = layer->objectID();
                m_allPages.append(artboardID);
                // The pages are compared by pointer, which relies on pages() and currentPage()
                // handing out the same object for the same page.
                if (page != currentPage)
                    continue;
                m_allArtboards.append(artboardID);
                // An artboard counts when it is selected itself or when a selected layer lies
                // inside it. The set lookup comes first and spares the walk over the selection for
                // artboards picked directly.
                if (selectedIDs.contains(artboardID) || YLDesignHelper::isSelectedArtboartd(artboardID, selectedLayers))
                    m_selectedArtboards.append(artboardID);
            }
        }
    }
    QList<YLDesignUploadTypeEntry> types = YLDesignConfigData::getUploadTypes();
    // Counts and entries are paired by position, so this order has to match that of
    // getUploadTypes(). Entries beyond the third would keep the value they came with.
    const QList<qsizetype> counts{m_allPages.size(), m_allArtboards.size(), m_selectedArtboards.size()};
    for (qsizetype i = 0; i < types.size() && i < counts.size(); ++i)
        types[i].value = int(counts[i]);
    m_uploadTypes = types;
    emit updateView(DESIGN_UPDATE_VIEW_HOME_UPLOAD_TYPES, {});
}

void YLDesignHomeViewModel::handleAutoMatchDeviceSize()
{
    // Comes before the two reads below, because the remembered app, and with it the device
    // entries, depends on the document.
    YLDesignCache::setDocumentID(documentIDOf(YLCommonUtils::getSelectedDocument()));
    m_deviceType = YLDesignCache::deviceType();
    m_deviceSize = YLDesignCache::deviceSize();
    emit updateView(DESIGN_UPDATE_VIEW_HOME_DEVICE_TYPES, {});
    emit updateView(DESIGN_UPDATE_VIEW_HOME_DEVICE_SIZES, {});
    // A device chosen by hand needs no match, so the list and its titles stay as they are.
    if (m_deviceType != DESIGN_CONST_AUTO_MATCH)
        return;
    m_autoMatchDeviceSize = YLDesignConfigData::autoMatchDeviceSize();
    const QList<YLDesignDeviceTypeEntry> fresh = YLDesignConfigData::getDeviceTypes();
    // first() requires a non-empty table, and its first entry is taken to be the automatic one.
    YLDesignDeviceTypeEntry automatic = fresh.first();
    automatic.title =
        u"%1(%2)"_s.arg(YLI18n::localizedString(u"design_view_home_device_auto_discern"_s), m_autoMatchDeviceSize);
    QList<YLDesignDeviceTypeEntry> types{automatic};
    // Entries 1 to 3 are carried over, and entry 4 only with HMI support. Starting at 1 leaves out
    // the old automatic entry, which the newly titled one replaces; the size check covers shorter
    // lists.
    const qsizetype last = YLPluginConfigs::supportHMI() ? 4 : 3;
    for (qsizetype i = 1; i <= last && i < m_deviceTypes.size(); ++i)
        types.append(m_deviceTypes.at(i));
    m_deviceTypes = types;
    emit updateView(DESIGN_UPDATE_VIEW_HOME_DEVICE_TYPES, {});
}

// Picks again from the apps already held, so only the groups are requested anew.
void YLDesignHomeViewModel::updateAppAndGroupByDocument()
{
    // Set before the early return below, so that an app load still running picks its default for
    // this document when it answers.
    YLDesignCache::setDocumentID(documentIDOf(YLCommonUtils::getSelectedDocument()));
    // The apps held belong to an earlier team while the new team's load runs (or after it failed):
    // picking from them would remember another team's app for this document.
    if (m_selectedTeamInfo && m_appsTeamID != m_selectedTeamInfo->id)
        return;
    const YLDesignAppInfoPtr app = defaultApp();
    if (!app) {
        settleWithoutApp();
        return;
    }
    // Also for a remembered app: the group and device entries are keyed by the current app id.
    YLDesignCache::setAppID(app->_id);
    m_selectedAppInfo = app;
    emit updateView(DESIGN_UPDATE_VIEW_HOME_APPS, {});
    getGroupsAndDefaultGroup();
}

void YLDesignHomeViewModel::changeTeam(int index)
{
    if (index < 0 || index >= m_teamInfos.size())
        return;
    // Set before the app load starts, which requests the apps of this team and compares its id
    // with the tag of the held list.
    m_selectedTeamInfo = m_teamInfos.at(index);
    const QString teamID = m_selectedTeamInfo->id;
    YLDesignCache::setTeamID(teamID);
    makeDefaultTeam(teamID);
    getAppsAndDefaultApp();
}

void YLDesignHomeViewModel::changeDeviceType(int index)
{
    if (index < 0 || index >= m_deviceTypes.size())
        return;
    m_deviceType = m_deviceTypes.at(index).platform;
    YLDesignCache::setDeviceType(m_deviceType);
    // The automatic type has one size value of its own, which is cached with the type so that the
    // stored pair agrees. m_deviceSize is left to changeDeviceSize().
    if (m_deviceType == DESIGN_CONST_AUTO_MATCH)
        YLDesignCache::setDeviceSize(DESIGN_CONST_AUTO_MATCH);
    emit updateView(DESIGN_UPDATE_VIEW_HOME_DEVICE_SIZES, {});
}

// The index counts within the sizes of the current m_deviceType, so a change of platform has to go
// through changeDeviceType() first. An index outside that list, or a platform missing from the
// table, leaves the size unset and caches an empty string.
void YLDesignHomeViewModel::changeDeviceSize(int index)
{
    m_deviceSize.reset();
    for (const YLDesignDeviceTypeEntry& type : m_deviceTypes) {
        if (type.platform != m_deviceType)
            continue;
        if (index >= 0 && index < type.sizes.size())
            m_deviceSize = type.sizes.at(index).value;
        break;
    }
    YLDesignCache::setDeviceSize(m_deviceSize.value_or(QString()));
}

void YLDesignHomeViewModel::changeUploadType(int index)
{
    if (index < 0 || index >= m_uploadTypes.size())
        return;
    m_uploadType = m_uploadTypes.at(index).name;
    YLDesignCache::setUploadType(m_uploadType);
}

void YLDesignHomeViewModel::changeUploadSourceFile(bool on)
{
    // Held in memory only, unlike the upload and device choices: a new view model starts with it
    // off.
    m_isUploadSourceFile = on;
}

// Matches by the entry's name, not its value. With sizes A, B and C, a match on C gives 2, while
// an unlisted D gives 0, which the caller cannot tell from a match on A.
int YLDesignHomeViewModel::autoMatchDeviceSizeByType(const QString& platform) const
{
    const QString name = YLDesignConfigData::autoMatchDeviceSize();
    const QList<YLDesignDeviceSizeEntry> sizes =
        YLDesignConfigData::getDeviceSizes(platform).value_or(QList<YLDesignDeviceSizeEntry>());
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        if (sizes.at(i).name == name)
            return int(i);
    }
    return 0;
}

// Without a selected app the callback runs before this method returns, otherwise later, so callers
// have to cope with both.
void YLDesignHomeViewModel::uploadSourceFileAuth(std::function<void(bool allowed)> callback)
{
    if (!callback)
        return;
    // Whatever does not grant the right refuses it: the option then shows what the upload will do.
    if (!m_selectedAppInfo) {
        callback(false);
        return;
    }
    m_designApi.getVerifySketchUpload(
        m_selectedAppInfo->_id, this,
        [this, callback = std::move(callback)](const QJsonValue& reply) {
            const QJsonValue state = YLReplyEnvelope(reply).payloadObject().value(u"state"_s);
            if (!state.isDouble()) {
                callback(false);
                return;
            }
            // Any other number refuses and also opens the upgrade dialog, with the state and, if
            // one is selected, the team. The dialog is requested before the callback hears the
            // refusal.
            if (state.toDouble() != 0) {
                QVariantMap param{{u"state"_s, state.toVariant()}};
                if (m_selectedTeamInfo)
                    param.insert(u"teamInfo"_s, QVariant::fromValue(*m_selectedTeamInfo));
                emit openDialog(u"YLDesignView"_s, u"YLDesignUpgradeTeamTipViewController"_s, param);
                callback(false);
                return;
            }
            callback(true);
        },
        [callback](const YLError&) { callback(false); });
}

void YLDesignHomeViewModel::getHelp()
{
    YLCommonUtils::openUrlInBrowser(YLLoginViewModel::storedUrl(u"designTutorials"_s));
}

void YLDesignHomeViewModel::goDesignHome()
{
    if (!m_selectedAppInfo)
        return;
    // Encoding keeps the id within one path segment: "a/b" becomes "a%2Fb". Both values go into a
    // single arg() call, so a "%2" inside either of them is not mistaken for a place marker.
    YLCommonUtils::openUrlInBrowser(
        u"%1/app/%2/design"_s.arg(YLLoginViewModel::storedUrl(u"homepage"_s),
                                  QString::fromLatin1(QUrl::toPercentEncoding(m_selectedAppInfo->_id))));
}

void YLDesignHomeViewModel::viewFeedback()
{
    YLCommonUtils::openUrlInBrowser(YLLoginViewModel::storedUrl(u"feedback"_s));
}

// A reply of app1, set1, app2 comes out as set1, app1, app2. Children are read for app sets only,
// so a plain app keeps none from the reply.
QList<YLDesignAppInfoPtr> YLDesignHomeViewModel::buildAppTreeData(const QJsonArray& list)
{
    QList<YLDesignAppInfoPtr> sets;
    QList<YLDesignAppInfoPtr> apps;
    for (const QJsonValue& value : list) {
        const QJsonObject json = value.toObject();
        YLDesignAppInfoPtr app = YLDesignAppInfo::fromJson(json);
        if (app->isAppSet) {
            app->children = buildAppTreeData(json.value(u"children"_s).toArray());
            sets.append(app);
        } else {
            apps.append(app);
        }
    }
    return sets + apps;
}

QList<YLDesignGroupInfoPtr> YLDesignHomeViewModel::buildGroupTreeData(const QJsonArray& list)
{
    return YLDesignGroupInfo::buildGroupTreeData(list);
}

// Finishes a level before going deeper. For a set holding X followed by a plain app Y the result
// is Y, although X would come first depth first. Empty sets add nothing to the next level, so a
// tree without plain apps ends the loop.
YLDesignAppInfoPtr YLDesignHomeViewModel::findFirstAppByBreadth(const QList<YLDesignAppInfoPtr>& apps)
{
    QList<YLDesignAppInfoPtr> level = apps;
    while (!level.isEmpty()) {
        QList<YLDesignAppInfoPtr> next;
        for (const YLDesignAppInfoPtr& app : level) {
            if (!app->isAppSet)
                return app;
            next.append(app->children);
        }
        level = next;
    }
    return nullptr;
}

// A node is tested before its children and its later siblings, so if an id occurs twice the first
// in display order wins.
YLDesignAppInfoPtr YLDesignHomeViewModel::findAppByAppID(const QString& appID, const QList<YLDesignAppInfoPtr>& apps)
{
    for (const YLDesignAppInfoPtr& app : apps) {
        if (app->_id == appID)
            return app;
        if (YLDesignAppInfoPtr found = findAppByAppID(appID, app->children))
            return found;
    }
    return nullptr;
}

YLDesignGroupInfoPtr YLDesignHomeViewModel::findGroupByGroupID(const QString& groupID,
                                                               const QList<YLDesignGroupInfoPtr>& groups)
{
    for (const YLDesignGroupInfoPtr& group : groups) {
        if (group->_id == groupID)
            return group;
        if (YLDesignGroupInfoPtr found = findGroupByGroupID(groupID, group->children))
            return found;
    }
    return nullptr;
}

// Each queue entry carries the path built so far. The held top entries get the root's label
// instead of their own name, so a group B inside A, directly under the root, reads as label/A/B.
QString YLDesignHomeViewModel::findPathByGroups(const QString& groupID) const
{
    const QString rootText = YLI18n::localizedString(u"design_view_home_group_root_text"_s);
    std::deque<std::pair<YLDesignGroupInfoPtr, QString>> queue;
    for (const YLDesignGroupInfoPtr& group : m_groupInfos)
        queue.emplace_back(group, rootText);
    while (!queue.empty()) {
        // Taken as a copy, not a reference, because pop_front() destroys the entry while group and
        // path are still needed.
        const auto [group, path] = queue.front();
        queue.pop_front();
        if (group->_id == groupID)
            return path;
        // Path and name go into one arg() call, so a group name containing "%1" or "%2" is
        // inserted as it is.
        for (const YLDesignGroupInfoPtr& child : group->children)
            queue.emplace_back(child, u"%1/%2"_s.arg(path, child->name));
    }
    return rootText;
}
