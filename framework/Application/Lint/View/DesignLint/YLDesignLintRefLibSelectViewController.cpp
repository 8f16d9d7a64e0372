#include "Application/Lint/View/DesignLint/YLDesignLintRefLibSelectViewController.h"

#include "Application/Design/Model/YLDesignCache.h"
#include "Application/Lint/View/Dialog/YLLintReferLibSelectViewController.h"
#include "Application/Login/View/YLLoginViewKit.h"
#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/UIComponent/YLListView/YLListRowView.h"
#include "YLCore/YLI18n.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsDropShadowEffect>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

bool containsLib(const QJsonArray& entries, const QString& libID)
{
    for (const QJsonValue& entry : entries)
        if (entry.toObject().value(u"_id"_s).toString() == libID)
            return true;
    return false;
}

} // namespace

YLDesignLintRefLibSelectViewController::YLDesignLintRefLibSelectViewController(QWidget* parent)
    : YLViewController(parent)
{
    setObjectName(u"YLDesignLintRefLibSelectViewController"_s);
}

YLDesignLintRefLibSelectViewController::~YLDesignLintRefLibSelectViewController() = default;

void YLDesignLintRefLibSelectViewController::viewDidLoad()
{
    setFixedSize(290, 400);
    m_selectTitleView = YLLoginViewKit::label(this, u"selectTitleView"_s, QRect(0, 14, 290, 24), Qt::AlignCenter, 15);
    m_selectorLabelView =
        YLLoginViewKit::label(this, u"selectorLabelView"_s, QRect(20, 50, 50, 24), Qt::AlignLeft | Qt::AlignVCenter);
    m_teamSelectorView = new QComboBox(this);
    m_teamSelectorView->setObjectName(u"teamSelectorView"_s);
    m_teamSelectorView->setGeometry(72, 50, 198, 24);
    m_selectorTipsView =
        YLLoginViewKit::label(this, u"selectorTipsView"_s, QRect(20, 82, 250, 20), Qt::AlignLeft | Qt::AlignVCenter);
    m_listBoxView = YLLoginViewKit::box(this, u"listBoxView"_s, QRect(20, 110, 250, 212));
    m_listEmptyView = YLLoginViewKit::box(this, u"listEmptyView"_s, QRect(20, 110, 250, 212));
    m_emptyTipsView = YLLoginViewKit::label(m_listEmptyView, u"emptyTipsView"_s, QRect(4, 80, 140, 40),
                                            Qt::AlignRight | Qt::AlignVCenter);
    m_emptyBtnView = YLLoginViewKit::linkButton(m_listEmptyView, u"emptyBtnView"_s, QRect(146, 86, 100, 28));
    m_listEmptyView->hide();
    m_cancelBtnView = YLLoginViewKit::linkButton(this, u"cancelBtnView"_s, QRect(90, 352, 86, 32));
    m_okBtnView = YLLoginViewKit::primaryButton(this, u"okBtnView"_s, QRect(184, 352, 86, 32));
    connect(m_teamSelectorView, &QComboBox::activated, this, &YLDesignLintRefLibSelectViewController::changeTeam);
    connect(m_emptyBtnView, &QPushButton::clicked, this, &YLDesignLintRefLibSelectViewController::createLibrary);
    connect(m_okBtnView, &QPushButton::clicked, this, &YLDesignLintRefLibSelectViewController::changeReferLib);
    connect(m_cancelBtnView, &QPushButton::clicked, this, &YLDesignLintRefLibSelectViewController::closeReferSelector);
    YLViewController::viewDidLoad();

    m_viewModel = new YLDesignLintViewModel(YLRequest::instance(), this);
    m_viewModel->setViewController(
        {this, [this](const QString& key, const QVariant& param) { updateView(key, param); },
         [this](const QString& name, const YLRouteParams& params) { navigatorByName(name, params); },
         [this](const QString& path, const YLRouteParams& params) { navigatorByPath(path, params); }});
    createLibraryListView();
    m_selectedLibIDs = YLDesignCache::referLibs();
    m_viewModel->getAllTeams();

    auto* shadow = new QGraphicsDropShadowEffect(m_listBoxView);
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(8);
    shadow->setColor(QColor(0, 0, 0, 40));
    m_listBoxView->setGraphicsEffect(shadow);
}

void YLDesignLintRefLibSelectViewController::createLibraryListView()
{
    m_listView = new YLListView(m_listBoxView);
    m_listView->setObjectName(u"libraryListView"_s);
    m_listView->setGeometry(0, 0, 250, 212);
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

void YLDesignLintRefLibSelectViewController::updateLocalizedString()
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
        YLLoginViewKit::setX(m_emptyTipsView, 0);
    }
}

void YLDesignLintRefLibSelectViewController::updateView(const QString& key, const QVariant&)
{
    if (!m_viewModel)
        return;
    if (key == LINT_UPDATE_VIEW_TEAMS) {
        const QList<YLLintTeamInfo>& teams = m_viewModel->teamInfos();
        m_teamSelectorView->clear();
        int selected = 0;
        for (qsizetype i = 0; i < teams.size(); ++i) {
            m_teamSelectorView->addItem(
                YLLintReferLibSelectViewController::teamTitle(i + 1, teams.size(), teams[i].name));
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

QList<YLListNodePtr> YLDesignLintRefLibSelectViewController::buildListData(const QList<YLLintLibInfo>& libs)
{
    return YLLintReferLibSelectViewController::buildListData(libs);
}

void YLDesignLintRefLibSelectViewController::customRowView(const YLListNodePtr& node, YLListRowView* rowView)
{
    auto* card = new YLKitBox(rowView);
    card->setObjectName(u"libraryCard"_s);
    card->setGeometry(4, 0, rowView->width() - 10, rowView->height());
    card->setCornerRadius(6);
    auto* checkbox = new QCheckBox(card);
    checkbox->setObjectName(node->nodeID);
    checkbox->setGeometry(10, 8, 214, 16);
    QFont font = checkbox->font();
    font.setPixelSize(12);
    checkbox->setFont(font);
    const QString elided = checkbox->fontMetrics().elidedText(node->label, Qt::ElideRight, 214 - 24);
    // A button reads "&" as a shortcut marker; a library's name is shown as it is.
    checkbox->setText(QString(elided).replace(u'&', u"&&"_s));
    if (elided != node->label)
        checkbox->setToolTip(node->label);
    if (containsLib(m_selectedLibIDs, node->nodeID)) {
        node->isSelected = true;
        checkbox->setChecked(true);
    }
    connect(checkbox, &QCheckBox::clicked, this, [this, checkbox] { handleCheckboxClick(checkbox); });
    card->show();
}

void YLDesignLintRefLibSelectViewController::handleCheckboxClick(QCheckBox* checkbox)
{
    const QString libID = checkbox->objectName();
    const YLListNodePtr node = m_listView->getItemNodeByNodeID(libID);
    if (checkbox->isChecked()) {
        // The whole name, not the shortened title of the box.
        m_selectedLibIDs.append(QJsonObject{{u"_id"_s, libID}, {u"name"_s, node ? node->label : checkbox->text()}});
        if (node)
            node->isSelected = true;
        return;
    }
    QJsonArray kept;
    for (const QJsonValue& entry : std::as_const(m_selectedLibIDs))
        if (entry.toObject().value(u"_id"_s).toString() != libID)
            kept.append(entry);
    m_selectedLibIDs = kept;
    if (node)
        node->isSelected = false;
}

void YLDesignLintRefLibSelectViewController::changeTeam(int index)
{
    if (m_viewModel)
        m_viewModel->changeTeam(qint32(index));
}

void YLDesignLintRefLibSelectViewController::createLibrary()
{
    if (m_viewModel)
        m_viewModel->createLibrary();
}

void YLDesignLintRefLibSelectViewController::changeReferLib()
{
    YLDesignCache::setReferLibs(m_selectedLibIDs);
    const QPointer<QObject> opener = delegate();
    if (auto* target = dynamic_cast<YLDesignLintRefLibSelectViewControllerDelegate*>(opener.data()))
        target->changeReferLibs(m_selectedLibIDs);
    closeDialog(nullptr);
}

void YLDesignLintRefLibSelectViewController::closeReferSelector()
{
    closeDialog(nullptr);
}
