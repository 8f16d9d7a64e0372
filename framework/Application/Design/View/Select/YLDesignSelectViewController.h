#pragma once

#include "Application/Design/View/Select/YLDesignSelectCreateViewDelegate.h"
#include "Application/Design/View/YLDesignSelectorTreeView.h"
#include "Application/Design/ViewModel/YLDesignSelectorTreeNode.h"
#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class YLDesignHomeViewModel;
class YLDesignTreeSelectorViewModel;

// What the app picker and the group picker share: a searchable tree filled from
// the design window's home view model, a choice that goes back home, and the
// create dialog.
class YLDesignSelectViewController : public YLViewController,
                                     public YLDesignSelectorTreeViewDelegate,
                                     public YLDesignSelectCreateViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignSelectViewController)

public:
    ~YLDesignSelectViewController() override;

    YLDesignTreeSelectorViewModel* viewModel() const;
    YLDesignSelectorTreeView* treeView() const;

    void updateLocalizedString() override;
    // Whatever the key, the tree is rebuilt from the home view model.
    void updateView(const QString& key, const QVariant& param) override;
    void goBackHome();
    // Opens the create dialog for the top level.
    void addByRoot();
    void clearSearchText();

    // The search field.
    void controlTextDidBeginEditing();
    void controlTextDidEndEditing();
    void controlTextDidChange(const QString& text);

    // From the tree.
    void selectChange(const YLDesignSelectorTreeNodePtr& node) override = 0;
    void rowAddAction(const YLDesignSelectorTreeNodePtr& node) override;

    // From the create dialog.
    void createSuccess(const QJsonObject& payload) override;
    void createFailure(const YLError& error) override;

protected:
    YLDesignSelectViewController(const QString& createType, QWidget* parent);

    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    YLDesignHomeViewModel* homeViewModel() const;
    // The picker's own parts.
    virtual QString titleKey() const = 0;
    virtual QString emptyTipsKey() const = 0;
    virtual QString createFailKey() const = 0;
    virtual void startLoading() = 0;
    virtual QList<YLDesignSelectorTreeNodePtr> buildNodes() const = 0;
    virtual QString selectedID() const = 0;
    virtual QString findPath(const QString& id) const = 0;
    // The group picker keeps the root group open while it is the choice.
    virtual void expandSelectedRoot() {}

    void openCreateDialog(const QString& paths, const QString& parentID);

    QString m_createType;
    QPointer<YLDesignTreeSelectorViewModel> m_viewModel;
    QPointer<YLDesignSelectorTreeView> m_treeView;
    QPointer<QLineEdit> m_searchInputView;
    QPointer<QPushButton> m_clearIconView;
    QPointer<QPushButton> m_backBtnView;
    QPointer<QPushButton> m_addBtnView;
    QPointer<QLabel> m_titleView;
};
