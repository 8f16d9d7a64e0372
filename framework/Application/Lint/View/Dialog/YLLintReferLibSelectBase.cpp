/*
 * Builds the library dialog from a layout and keeps it in step with a view model supplied by the
 * subclass. viewDidLoad asks that model for the teams, and updateView then fills the team picker
 * or the list, depending on the key it gets. Each library becomes a list node and then a row with
 * a check box, whose object name carries the library's id. The ticks themselves live in the
 * subclass, which is asked when a row is built and told when a box is clicked.
 */
#include "Application/Lint/View/Dialog/YLLintReferLibSelectBase.h"

#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/UIComponent/YLListView/YLListRowView.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPlainText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLLintReferLibSelectBase::YLLintReferLibSelectBase(const YLLintReferLibSelectLayout& layout, QWidget* parent)
    : YLViewController(parent), m_layout(layout)
{
}

YLLintReferLibSelectBase::~YLLintReferLibSelectBase() = default;

void YLLintReferLibSelectBase::viewDidLoad()
{
    setFixedSize(m_layout.size);
    m_selectTitleView =
        YLPageKit::label(this, u"selectTitleView"_s, QRect(0, 14, m_layout.size.width(), 24), Qt::AlignCenter, 15);
    m_selectorLabelView =
        YLPageKit::label(this, u"selectorLabelView"_s, m_layout.selectorLabel, Qt::AlignLeft | Qt::AlignVCenter);
    m_teamSelectorView = new QComboBox(this);
    m_teamSelectorView->setObjectName(u"teamSelectorView"_s);
    m_teamSelectorView->setGeometry(m_layout.teamSelector);
    m_selectorTipsView =
        YLPageKit::label(this, u"selectorTipsView"_s, m_layout.selectorTips, Qt::AlignLeft | Qt::AlignVCenter);
    m_listBoxView = YLPageKit::box(this, u"listBoxView"_s, m_layout.listBox);
    // Takes the same rectangle as the list's box, so only one of the two contents may be visible
    // at a time.
    m_listEmptyView = YLPageKit::box(this, u"listEmptyView"_s, m_layout.listBox);
    m_emptyTipsView =
        YLPageKit::label(m_listEmptyView, u"emptyTipsView"_s, m_layout.emptyTips, Qt::AlignRight | Qt::AlignVCenter);
    m_emptyBtnView = YLPageKit::linkButton(m_listEmptyView, u"emptyBtnView"_s, m_layout.emptyBtn);
    // Neither the list nor the empty state shows before the team's libraries are known.
    m_listEmptyView->hide();
    m_cancelBtnView = YLPageKit::linkButton(this, u"cancelBtnView"_s, m_layout.cancelBtn);
    m_okBtnView = YLPageKit::primaryButton(this, u"okBtnView"_s, m_layout.okBtn);
    // activated is sent for the user's choices only, so refilling the picker in updateView does
    // not ask for a team change.
    connect(m_teamSelectorView, &QComboBox::activated, this, &YLLintReferLibSelectBase::changeTeam);
    connect(m_emptyBtnView, &QPushButton::clicked, this, &YLLintReferLibSelectBase::createLibrary);
    connect(m_okBtnView, &QPushButton::clicked, this, &YLLintReferLibSelectBase::changeReferLib);
    connect(m_cancelBtnView, &QPushButton::clicked, this, &YLLintReferLibSelectBase::closeReferSelector);
    YLViewController::viewDidLoad();

    m_libraries = loadViewModel();
    // The list has to exist before the teams are requested, because updateView uses it without a
    // null check. With no model the dialog still shows, but without teams or libraries.
    createLibraryListView();
    if (m_libraries)
        m_libraries->getAllTeams();

    // With no offset the blur spreads evenly to all sides. The box owns the effect once it is set.
    auto* shadow = new QGraphicsDropShadowEffect(m_listBoxView);
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(8);
    shadow->setColor(QColor(0, 0, 0, 40));
    m_listBoxView->setGraphicsEffect(shadow);
}

void YLLintReferLibSelectBase::createLibraryListView()
{
    m_listView = new YLListView(m_listBoxView);
    m_listView->setObjectName(u"libraryListView"_s);
    m_listView->setGeometry(QRect(QPoint(0, 0), m_layout.listBox.size()));
    YLListViewDelegate delegate;
    delegate.owner = this;
    delegate.customRowView = [this](const YLListNodePtr& node, YLListRowView* row) { customRowView(node, row); };
    delegate.customRowStyle = [](const YLListNodePtr&, YLListRowView*) {};
    m_listView->setDelegate(std::move(delegate));
    m_listView->setPadding(QMarginsF(0, 8, 0, 8));
    m_listView->hide();
    m_listView->setStripe(false);
    m_listView->setRowHeight(34);
    m_listView->setData({});
}

void YLLintReferLibSelectBase::updateLocalizedString()
{
    // A call before viewDidLoad has made the widgets is ignored; the title is the first of them.
    if (!m_selectTitleView)
        return;
    m_selectTitleView->setText(YLI18n::localizedString(u"lint_view_select_library_title"_s));
    m_selectorLabelView->setText(YLI18n::localizedString(u"lint_view_select_library_team"_s));
    m_selectorTipsView->setText(YLI18n::localizedString(u"lint_view_select_library_tips"_s));
    m_emptyTipsView->setText(YLI18n::localizedString(u"lint_view_select_library_empty_tips"_s));
    m_emptyBtnView->setText(YLI18n::localizedString(u"lint_view_select_library_button_new"_s));
    m_cancelBtnView->setText(YLI18n::localizedString(u"common_view_btn_cancel"_s));
    m_okBtnView->setText(YLI18n::localizedString(u"common_view_btn_sure"_s));
    if (YLI18n::language() == I18N_LANG_EN_US) {
        YLPageKit::setWidth(m_emptyTipsView, 168);
        YLPageKit::setX(m_emptyBtnView, 170);
        YLPageKit::setWidth(m_emptyBtnView, 100);
        // Zero counts as a real position here, so only a negative value keeps the tip in place.
        if (m_layout.englishEmptyTipsX >= 0)
            YLPageKit::setX(m_emptyTipsView, m_layout.englishEmptyTipsX);
    }
}

QString YLLintReferLibSelectBase::teamTitle(qsizetype position, qsizetype teamCount, const QString& name)
{
    // The width follows the number of teams, not the position, so all titles of one list line up:
    // the third of 8 teams gets "3.", of 12 "03." and of 120 "003.".
    const int width = teamCount >= 99 ? 3 : teamCount >= 9 ? 2 : 1;
    // The name goes in with a second arg() call, after the number, so a "%1" inside a team's name
    // is kept as text.
    return u"%1.%2"_s.arg(position, width, 10, QLatin1Char('0')).arg(name);
}

void YLLintReferLibSelectBase::updateView(const QString& key, const QVariant&)
{
    if (!m_libraries)
        return;
    // The picker is refilled from scratch in the model's order, which lets changeTeam pass the row
    // index straight back. If no team matches the selected one, the first entry is shown.
    if (key == LINT_UPDATE_VIEW_TEAMS) {
        const QList<YLLintTeamInfo>& teams = m_libraries->teamInfos();
        m_teamSelectorView->clear();
        int selected = 0;
        for (qsizetype i = 0; i < teams.size(); ++i) {
            m_teamSelectorView->addItem(teamTitle(i + 1, teams.size(), teams[i].name));
            if (m_libraries->selectedTeamInfo() && teams[i].id == m_libraries->selectedTeamInfo()->id)
                selected = int(i);
        }
        m_teamSelectorView->setCurrentIndex(selected);
    } else if (key == LINT_UPDATE_VIEW_LIBRARIES) {
        // Exactly one of the list and the empty state is visible after this. An empty result only
        // hides the list; its old rows are not replaced until libraries arrive again.
        const bool hasLibraries = !m_libraries->referLibs().isEmpty();
        m_listEmptyView->setVisible(!hasLibraries);
        m_listView->setVisible(hasLibraries);
        if (hasLibraries)
            m_listView->updateData(buildListData(m_libraries->referLibs()));
    }
}

// Keeps the order of the libraries. The id becomes the node's key, by which a clicked box later
// finds its node, and an empty list gives no nodes.
QList<YLListNodePtr> YLLintReferLibSelectBase::buildListData(const QList<YLLintLibInfo>& libs)
{
    QList<YLListNodePtr> nodes;
    for (qsizetype i = 0; i < libs.size(); ++i) {
        auto node = std::make_shared<YLListNode>();
        node->index = qint32(i);
        node->label = libs[i].name;
        node->nodeID = libs[i]._id;
        nodes.append(node);
    }
    return nodes;
}

void YLLintReferLibSelectBase::customRowView(const YLListNodePtr& node, YLListRowView* rowView)
{
    auto* card = new YLKitBox(rowView);
    card->setObjectName(u"libraryCard"_s);
    card->setGeometry(4, 0, rowView->width() - 10, rowView->height());
    card->setCornerRadius(6);
    auto* checkbox = new QCheckBox(card);
    // handleCheckboxClick reads the library's id back from this name.
    checkbox->setObjectName(node->nodeID);
    checkbox->setGeometry(10, 8, m_layout.checkboxWidth, 16);
    QFont font = checkbox->font();
    font.setPixelSize(12);
    checkbox->setFont(font);
    // Measured after the font is set, since the width depends on it. The 24 pixels held back leave
    // room for the box itself: a checkboxWidth of 200 allows 176 for the text.
    const QString elided = checkbox->fontMetrics().elidedText(node->label, Qt::ElideRight, m_layout.checkboxWidth - 24);
    // A button reads "&" as a shortcut marker; a library's name is shown as it is.
    checkbox->setText(QString(elided).replace(u'&', u"&&"_s));
    // Compared before "&" is doubled in the shown text, so a name gets a tool tip only when it was
    // really shortened.
    if (elided != node->label)
        YLPlainText::setToolTip(checkbox, node->label);
    // The subclass's choice decides the tick, so a row that is built again shows the current
    // state.
    if (isLibSelected(node->nodeID)) {
        node->isSelected = true;
        checkbox->setChecked(true);
    }
    // clicked, unlike toggled, is not sent by setChecked, so restoring a tick does not report it
    // as a new choice.
    connect(checkbox, &QCheckBox::clicked, this, [this, checkbox] { handleCheckboxClick(checkbox); });
    card->show();
}

void YLLintReferLibSelectBase::handleCheckboxClick(QCheckBox* checkbox)
{
    const QString libID = checkbox->objectName();
    const YLListNodePtr node = m_listView->getItemNodeByNodeID(libID);
    const bool checked = checkbox->isChecked();
    // The node supplies the whole name, as the box's text may be shortened and have its "&"
    // doubled. The choice is only noted here; changeReferLib stores it.
    setLibSelected(libID, node ? node->label : checkbox->text(), checked);
    if (node)
        node->isSelected = checked;
}

void YLLintReferLibSelectBase::changeTeam(int index)
{
    // The index is the row in the picker, counted from 0, although the titles count from 1.
    if (m_libraries)
        m_libraries->changeTeam(qint32(index));
}

void YLLintReferLibSelectBase::createLibrary()
{
    if (m_libraries)
        m_libraries->createLibrary();
}

void YLLintReferLibSelectBase::closeReferSelector()
{
    // Closes without calling changeReferLib, so the edited choice is not stored.
    closeDialog(nullptr);
}
