#pragma once

#include "Application/Common/YLResult.h"
#include "Application/Design/Model/YLDesignApi.h"
#include "Application/Design/Model/YLDesignAppInfo.h"
#include "Application/Design/Model/YLDesignGroupInfo.h"
#include "Application/Design/ViewModel/YLDesignHomeViewModel.h"
#include "Application/Design/ViewModel/YLDesignSelectorTreeNode.h"
#include "YLCore/YLPageViewModel.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

// The refresh key after a list load that failed in transport.
inline const QString DESIGN_TREE_SELECTOR_NETWORK_ERROR = QStringLiteral("networkError");

// The view model of the app and group pickers and of their create dialog. It keeps no list of its
// own: it loads the team's apps or the app's groups into the home view model, turns record trees
// into selector nodes, names their paths, and creates apps and groups on the service, putting the
// created record into the home view model's tree as its choice. Its pickers rebuild on updateView(), with
// the key "" or "networkError".
class YLDesignTreeSelectorViewModel final : public YLPageViewModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignTreeSelectorViewModel)

public:
    // Gets the error (nothing on success) and the created record.
    using CreateCallback = std::function<void(const std::optional<YLError>& error, const QJsonObject& payload)>;

    // Made with the request layer of the page that shows it (the home view model's too).
    YLDesignTreeSelectorViewModel(YLRequest& request, YLDesignHomeViewModel* homeViewModel, QObject* parent = nullptr);
    ~YLDesignTreeSelectorViewModel() override;

    YLDesignHomeViewModel* homeViewModel() const { return m_homeViewModel; }
    QString createType() const { return m_createType; }
    void setCreateType(const QString& type) { m_createType = type; }
    QString createPaths() const { return m_createPaths; }
    void setCreatePaths(const QString& paths) { m_createPaths = paths; }
    QString createParentID() const { return m_createParentID; }
    void setCreateParentID(const QString& parentID) { m_createParentID = parentID; }

    // Loads the selected team's apps and app sets, or the selected app's groups, into the home view model.
    void getAppsAndAppSets();
    void getAllGroups();

    // App sets sorted by "index", then apps sorted by "index"; sets nest.
    static QList<YLDesignAppInfoPtr> buildAppTreeData(const QJsonArray& list);
    static QList<YLDesignGroupInfoPtr> buildGroupTreeData(const QJsonArray& list);
    QList<YLDesignSelectorTreeNodePtr> buildTreeDataByApp(const QList<YLDesignAppInfoPtr>& apps, int level) const;
    QList<YLDesignSelectorTreeNodePtr> buildTreeDataByGroup(const QList<YLDesignGroupInfoPtr>& groups, int level) const;

    // The path text of an app set or app (from the root text) or of a group; the root text when nothing matches.
    QString findPathByApps(const QString& appID) const;
    QString findPathByGroups(const QString& groupID) const;

    // Creates an app ("app") or a group ("group") from the create dialog's body; the callback runs at
    // most once, and only while this view model lives. False when nothing was sent (no callback, or
    // no team or app to create it in).
    bool createAppOrGroup(const QVariantMap& body, const QString& type, CreateCallback callback);
    // Breadth first; an absent id never matches.
    static YLDesignAppInfoPtr findAppSetBySetID(const QList<YLDesignAppInfoPtr>& apps,
                                                const std::optional<QString>& appSetID);
    static YLDesignGroupInfoPtr findParentGroupByID(const QList<YLDesignGroupInfoPtr>& groups,
                                                    const std::optional<QString>& parentID);
    // Puts a created app or group into the home view model's tree and makes it the choice.
    void updateDataToTreeData(const QJsonObject& payload, const QString& type);

signals:
    // The create dialog closes itself.
    void closeDialog();

private:
    QPointer<YLDesignHomeViewModel> m_homeViewModel;
    YLDesignApi m_designApi;
    QString m_createType;
    QString m_createPaths;
    QString m_createParentID;
};
