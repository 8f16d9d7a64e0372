#pragma once

#include "Application/Lint/Model/YLLintLibInfo.h"
#include "Application/Lint/ViewModel/YLLintMainViewModel.h"
#include "YLCore/UIComponent/YLListView/YLListNode.h"
#include "YLCore/UIComponent/YLListView/YLListView.h"
#include "YLCore/YLViewController.h"

#include <QPointer>
#include <QRect>
#include <QSize>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class YLListRowView;

// Where a library dialog places its parts; the lint window's dialog is wider than the design step's.
struct YLLintReferLibSelectLayout
{
    QSize size;
    QRect selectorLabel;
    QRect teamSelector;
    QRect selectorTips;
    QRect listBox; // the empty state takes the same place
    QRect emptyTips;
    QRect emptyBtn;
    QRect cancelBtn;
    QRect okBtn;
    int checkboxWidth = 0;
    // In English the empty state's tip moves to this x; a negative value leaves it where it is.
    int englishEmptyTipsX = -1;
};

// What the library dialogs share: the team picker, the chosen team's libraries with a check box
// each, and the empty state. Subclasses keep the choice being edited and store it on confirming.
class YLLintReferLibSelectBase : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLintReferLibSelectBase)

public:
    ~YLLintReferLibSelectBase() override;

    void updateLocalizedString() override;
    void updateView(const QString& key, const QVariant& param) override;

    static QList<YLListNodePtr> buildListData(const QList<YLLintLibInfo>& libs);
    // "%d.%@" below 9 teams, "%02d.%@" from 9, "%03d.%@" from 99.
    static QString teamTitle(qsizetype position, qsizetype teamCount, const QString& name);

    void handleCheckboxClick(QCheckBox* checkbox);
    void changeTeam(int index);
    void createLibrary();
    // Stores the choice and closes the dialog.
    virtual void changeReferLib() = 0;
    void closeReferSelector();

    YLListView* listView() const { return m_listView; }

protected:
    YLLintReferLibSelectBase(const YLLintReferLibSelectLayout& layout, QWidget* parent);

    void viewDidLoad() override;
    // Makes and binds the view model and reads the stored choice; returns the model of teams and libraries.
    virtual YLLintMainViewModel* loadViewModel() = 0;
    virtual bool isLibSelected(const QString& libID) const = 0;
    // The name is the library's whole name, not the shortened title of its box.
    virtual void setLibSelected(const QString& libID, const QString& name, bool selected) = 0;

private:
    void createLibraryListView();
    void customRowView(const YLListNodePtr& node, YLListRowView* rowView);

    const YLLintReferLibSelectLayout m_layout;
    QPointer<YLLintMainViewModel> m_libraries;
    QPointer<YLListView> m_listView;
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
