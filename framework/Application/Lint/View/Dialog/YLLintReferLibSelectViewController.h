#pragma once

#include "Application/Lint/Model/YLLintLibInfo.h"
#include "Application/Lint/ViewModel/YLLintMainViewModel.h"
#include "YLCore/UIComponent/YLListView/YLListNode.h"
#include "YLCore/UIComponent/YLListView/YLListView.h"
#include "YLCore/YLViewController.h"

#include <QPointer>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class YLListRowView;

// The dialog in which the user picks the reference libraries of the next checks, team by team.
// Only confirming stores the choice.
class YLLintReferLibSelectViewController final : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLintReferLibSelectViewController)

public:
    explicit YLLintReferLibSelectViewController(QWidget* parent = nullptr);
    ~YLLintReferLibSelectViewController() override;

    void updateLocalizedString() override;
    void updateView(const QString& key, const QVariant& param) override;

    void changeTeam(int index);
    void createLibrary();
    void changeReferLib();
    void closeReferSelector();
    void handleCheckboxClick(QCheckBox* checkbox);

    static QList<YLListNodePtr> buildListData(const QList<YLLintLibInfo>& libs);
    // "%d.%@" below 9 teams, "%02d.%@" from 9, "%03d.%@" from 99.
    static QString teamTitle(qsizetype position, qsizetype teamCount, const QString& name);

    const QStringList& selectedLibIDs() const { return m_selectedLibIDs; }
    YLListView* listView() const { return m_listView; }
    YLLintMainViewModel* viewModel() const { return m_viewModel; }

protected:
    void viewDidLoad() override;

private:
    void customRowView(const YLListNodePtr& node, YLListRowView* rowView);

    QPointer<YLLintMainViewModel> m_viewModel;
    QPointer<YLListView> m_listView;
    QStringList m_selectedLibIDs;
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
