#pragma once

#include "Application/Library/Model/YLLibraryInfo.h"
#include "YLCore/UIComponent/YLListView/YLListNode.h"
#include "YLCore/UIComponent/YLListView/YLListView.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

class QAction;
class QMenu;
class QPushButton;
class QWidget;
class YLLibraryHomeViewController;
class YLLibraryImportFlow;
class YLListRowView;
class YLProgressView;
class YLRequest;
struct YLError;

// Drives the home page's list of cloud libraries: one row per library with its status button, import
// progress and context menu; imports and updates libraries into the host, switches them on and off,
// opens and deletes them. Its import flows end with it.
class YLLibraryHomeListView final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLibraryHomeListView)

public:
    // What a status shows on its row's button: title key, the update dot, and the bezel colour.
    struct StatusLook
    {
        QString titleKey;
        bool dotShown = false;
        bool accentBezel = false;
    };
    // The menu items' states: open, delete.
    struct MenuAuth
    {
        bool openEnabled = false;
        bool deleteEnabled = false;
    };

    YLLibraryHomeListView(YLLibraryHomeViewController* viewController, YLRequest& request);
    ~YLLibraryHomeListView() override;

    void createListView(QWidget* view);
    void updateLocalizedString(QWidget* view);
    void refreshListData(const QList<YLLibraryInfo>& libraries);
    static QList<YLListNodePtr> buildListData(const QList<YLLibraryInfo>& libraries);
    void customRowView(const YLListNodePtr& node, YLListRowView* rowView);

    void handleRowOperatorClick(QPushButton* button);
    void handleMenuAction(QAction* item);
    void importLibraryTask(const YLLibraryInfo& library);
    void updateImportProgressView(const QString& libID, double progress);
    static std::optional<StatusLook> statusLook(const QString& status);
    static MenuAuth menuAuth(const YLLibraryInfo& library);
    void updateOperatorBtnViewStatus(const QString& status, QPushButton* button, QWidget* dot);
    void updateMenuAuth(const YLLibraryInfo& library);
    void menuWillOpen(QMenu* menu);
    void menuDidClose(QMenu* menu);
    void cancelAllImportFlows();
    // The deletion dialog's answer for a library.
    void libraryDeleted(const QString& libID, bool cloudDeleted, const std::optional<YLError>& error);

    YLListView* listView() const { return m_listView; }
    const QList<YLLibraryInfo>& libraries() const { return m_libraries; }
    const QList<YLLibraryImportFlow*>& importFlows() const { return m_importFlows; }
    // A row's parts, by library id; null while the row is not made.
    QWidget* rowBox(const QString& libID) const;
    QPushButton* statusButton(const QString& libID) const;
    QWidget* updateDot(const QString& libID) const;
    YLProgressView* progressRing(const QString& libID) const;
    QMenu* rowMenu(const QString& libID) const;

private:
    YLLibraryInfo* libraryWithID(const QString& libID);
    void setStatus(const QString& libID, const QString& status);
    void updateRowStyle(const YLListNodePtr& node, YLListRowView* rowView);
    void showToast(const QString& text);

    QPointer<YLLibraryHomeViewController> m_viewController;
    YLRequest& m_request;
    QPointer<YLListView> m_listView;
    QPointer<QWidget> m_listEmptyView;
    QPointer<QWidget> m_uploadBtnView;
    QList<YLLibraryInfo> m_libraries;
    QList<YLLibraryImportFlow*> m_importFlows; // children
};
