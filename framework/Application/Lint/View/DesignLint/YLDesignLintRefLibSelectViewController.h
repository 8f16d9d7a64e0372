#pragma once

#include "Application/Lint/Model/YLLintLibInfo.h"
#include "Application/Lint/ViewModel/YLDesignLintViewModel.h"
#include "YLCore/UIComponent/YLListView/YLListNode.h"
#include "YLCore/UIComponent/YLListView/YLListView.h"
#include "YLCore/YLViewController.h"

#include <QJsonArray>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class YLListRowView;

// Who shows the lint step's new choice of libraries.
class YLDesignLintRefLibSelectViewControllerDelegate
{
public:
    virtual ~YLDesignLintRefLibSelectViewControllerDelegate() = default;
    virtual void changeReferLibs(const QJsonArray& entries) = 0;
};

// The dialog in which the user picks the lint step's libraries for the current app and document,
// team by team. Only confirming stores the choice.
class YLDesignLintRefLibSelectViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignLintRefLibSelectViewController)

public:
    explicit YLDesignLintRefLibSelectViewController(QWidget* parent = nullptr);
    ~YLDesignLintRefLibSelectViewController() override;

    void updateLocalizedString() override;
    void updateView(const QString& key, const QVariant& param) override;

    static QList<YLListNodePtr> buildListData(const QList<YLLintLibInfo>& libs);
    void handleCheckboxClick(QCheckBox* checkbox);
    void changeTeam(int index);
    void createLibrary();
    void changeReferLib();
    void closeReferSelector();

    // The choice being edited: entries {"_id", "name"}.
    const QJsonArray& selectedLibIDs() const { return m_selectedLibIDs; }
    YLListView* listView() const { return m_listView; }
    YLDesignLintViewModel* viewModel() const { return m_viewModel; }

protected:
    void viewDidLoad() override;

private:
    void createLibraryListView();
    void customRowView(const YLListNodePtr& node, YLListRowView* rowView);

    QPointer<YLDesignLintViewModel> m_viewModel;
    QPointer<YLListView> m_listView;
    QJsonArray m_selectedLibIDs;
    QPointer<QLabel> m_selectTitleView;
    QPointer<QLabel> m_selectorLabelView;
    QPointer<QComboBox> m_teamSelectorView;
    QPointer<QLabel> m_selectorTipsView;
    QPointer<QWidget> m_listBoxView;
    QPointer<QWidget> m_listEmptyView;
    QPointer<QLabel> m_emptyTipsView;
    QPointer<QPushButton> m_emptyBtnView;
    QPointer<QPushButton> m_cancelBtnView;
    QPointer<QPushButton> m_okBtnView;
};
