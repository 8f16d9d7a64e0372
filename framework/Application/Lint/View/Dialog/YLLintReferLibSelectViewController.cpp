#include "Application/Lint/View/Dialog/YLLintReferLibSelectViewController.h"

#include "Application/Lint/Model/YLLintCache.h"
#include "Application/Lint/View/YLLintScenes.h"
#include "Application/Lint/ViewModel/YLLintMainViewModel.h"
#include "Application/Login/View/YLLoginViewKit.h"
#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/UIComponent/YLListView/YLListRowView.h"
#include "YLCore/UIComponent/YLListView/YLListView.h"
#include "YLCore/YLI18n.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLLintReferLibSelectViewController::YLLintReferLibSelectViewController(QWidget* parent) : YLViewController(parent)
{
    setObjectName(u"YLLintReferLibSelectViewController"_s);
}

YLLintReferLibSelectViewController::~YLLintReferLibSelectViewController() = default;

void YLLintReferLibSelectViewController::viewDidLoad()
{
    setFixedSize(340, 420);
    m_selectTitleView = YLLoginViewKit::label(this, u"selectTitleView"_s, QRect(0, 14, 340, 24), Qt::AlignCenter, 15);
    m_selectorLabelView =
        YLLoginViewKit::label(this, u"selectorLabelView"_s, QRect(19, 50, 60, 24), Qt::AlignLeft | Qt::AlignVCenter);
    m_teamSelectorView = new QComboBox(this);
    m_teamSelectorView->setObjectName(u"teamSelectorView"_s);
    m_teamSelectorView->setGeometry(80, 50, 241, 24);
    m_selectorTipsView =
        YLLoginViewKit::label(this, u"selectorTipsView"_s, QRect(19, 82, 302, 20), Qt::AlignLeft | Qt::AlignVCenter);
    m_listBoxView = YLLoginViewKit::box(this, u"listBoxView"_s, QRect(19, 110, 302, 212));
    m_listEmptyView = YLLoginViewKit::box(this, u"listEmptyView"_s, QRect(19, 110, 302, 212));
    m_emptyTipsView = YLLoginViewKit::label(m_listEmptyView, u"emptyTipsView"_s, QRect(20, 80, 140, 40),
                                            Qt::AlignRight | Qt::AlignVCenter);
    m_emptyBtnView = YLLoginViewKit::linkButton(m_listEmptyView, u"emptyBtnView"_s, QRect(164, 86, 110, 28));
    // Neither the list nor the empty state shows before the team's libraries are known.
    m_listEmptyView->hide();
    m_cancelBtnView = YLLoginViewKit::linkButton(this, u"cancelBtnView"_s, QRect(120, 372, 90, 32));
    m_okBtnView = YLLoginViewKit::primaryButton(this, u"okBtnView"_s, QRect(224, 372, 97, 32));
    connect(m_teamSelectorView, &QComboBox::activated, this, &YLLintReferLibSelectViewController::changeTeam);
    connect(m_emptyBtnView, &QPushButton::clicked, this, &YLLintReferLibSelectViewController::createLibrary);
    connect(m_okBtnView, &QPushButton::clicked, this, &YLLintReferLibSelectViewController::changeReferLib);
    connect(m_cancelBtnView, &QPushButton::clicked, this, &YLLintReferLibSelectViewController::closeReferSelector);
    YLViewController::viewDidLoad();

    m_viewModel = YLLintScenes::mainViewModel(this);
    YLLintScenes::bindViewModel(m_viewModel, this);

    m_listView = new YLListView(m_listBoxView);
    m_listView->setObjectName(u"libraryListView"_s);
    m_listView->setGeometry(0, 0, 302, 212);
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

    m_viewModel->getAllTeams();

    auto* shadow = new QGraphicsDropShadowEffect(m_listBoxView);
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(8);
    shadow->setColor(QColor(0, 0, 0, 40));
    m_listBoxView->setGraphicsEffect(shadow);

    m_selectedLibIDs = YLLintCache::checkLibs().value_or(QStringList());
}

void YLLintReferLibSelectViewController::updateLocalizedString()
{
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
        YLLoginViewKit::setWidth(m_emptyTipsView, 168);
        YLLoginViewKit::setX(m_emptyBtnView, 170);
        YLLoginViewKit::setWidth(m_emptyBtnView, 100);
    }
}

QString YLLintReferLibSelectViewController::teamTitle(qsizetype position, qsizetype teamCount, const QString& name)
{
    const int width = teamCount >= 99 ? 3 : teamCount >= 9 ? 2 : 1;
    return u"%1.%2"_s.arg(position, width, 10, QLatin1Char('0')).arg(name);
}

void YLLintReferLibSelectViewController::updateView(const QString& key, const QVariant&)
{
    if (!m_viewModel)
        return;
    if (key == LINT_UPDATE_VIEW_TEAMS) {
        const QList<YLLintTeamInfo>& teams = m_viewModel->teamInfos();
        m_teamSelectorView->clear();
        int selected = 0;
        for (qsizetype i = 0; i < teams.size(); ++i) {
            m_teamSelectorView->addItem(teamTitle(i + 1, teams.size(), teams[i].name));
            if (m_viewModel->selectedTeamInfo() && teams[i].id == m_viewModel->selectedTeamInfo()->id)
                selected = int(i);
        }
        m_teamSelectorView->setCurrentIndex(selected);
    } else if (key == LINT_UPDATE_VIEW_LIBRARIES) {
        const bool hasLibraries = !m_viewModel->referLibs().isEmpty();
        m_listEmptyView->setVisible(!hasLibraries);
        m_listView->setVisible(hasLibraries);
        if (hasLibraries)
            m_listView->updateData(buildListData(m_viewModel->referLibs()));
    }
}

QList<YLListNodePtr> YLLintReferLibSelectViewController::buildListData(const QList<YLLintLibInfo>& libs)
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

void YLLintReferLibSelectViewController::customRowView(const YLListNodePtr& node, YLListRowView* rowView)
{
    auto* card = new YLKitBox(rowView);
    card->setObjectName(u"libraryCard"_s);
    card->setGeometry(4, 0, rowView->width() - 10, rowView->height());
    card->setCornerRadius(6);
    auto* checkbox = new QCheckBox(card);
    checkbox->setObjectName(node->nodeID);
    checkbox->setGeometry(10, 8, 284, 16);
    QFont font = checkbox->font();
    font.setPixelSize(12);
    checkbox->setFont(font);
    const QString elided = checkbox->fontMetrics().elidedText(node->label, Qt::ElideRight, 284 - 24);
    // A button reads "&" as a shortcut marker; a library's name is shown as it is.
    checkbox->setText(QString(elided).replace(u'&', u"&&"_s));
    if (elided != node->label)
        checkbox->setToolTip(node->label);
    if (m_selectedLibIDs.contains(node->nodeID)) {
        node->isSelected = true;
        checkbox->setChecked(true);
    }
    connect(checkbox, &QCheckBox::clicked, this, [this, checkbox] { handleCheckboxClick(checkbox); });
    card->show();
}

void YLLintReferLibSelectViewController::handleCheckboxClick(QCheckBox* checkbox)
{
    const YLListNodePtr node = m_listView->getItemNodeByNodeID(checkbox->objectName());
    if (checkbox->isChecked()) {
        m_selectedLibIDs.append(checkbox->objectName());
        if (node)
            node->isSelected = true;
    } else {
        m_selectedLibIDs.removeAll(checkbox->objectName());
        if (node)
            node->isSelected = false;
    }
}

void YLLintReferLibSelectViewController::changeTeam(int index)
{
    if (m_viewModel)
        m_viewModel->changeTeam(qint32(index));
}

void YLLintReferLibSelectViewController::createLibrary()
{
    if (m_viewModel)
        m_viewModel->createLibrary();
}

void YLLintReferLibSelectViewController::changeReferLib()
{
    YLLintCache::setCheckLibs(m_selectedLibIDs);
    closeDialog(nullptr);
}

void YLLintReferLibSelectViewController::closeReferSelector()
{
    closeDialog(nullptr);
}
