/*
 * Lists the teams of the window's view model and switches to the one clicked. buildListData()
 * turns each team into a list node that carries its id, and the list delegate routes row building,
 * row styling and clicks to three methods here. The selected team is read from the view model each
 * time rather than stored, so the id is what ties a row to the selection and to the team to change
 * to.
 */
#include "Application/Asset/View/Dialog/YLAssetChangeTeamViewController.h"

#include "Application/Asset/View/YLAssetHomeViewController.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "Application/Asset/ViewModel/YLAssetItemFormat.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/UIComponent/YLAppearance.h"
#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/UIComponent/YLListView/YLListRowView.h"
#include "YLCore/UIComponent/YLListView/YLListView.h"
#include "YLCore/UIComponent/YLListView/YLListViewDelegate.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// Changes one role on a copy of the label's palette and leaves the rest alone. Null is accepted
// because customRowStyle() passes on whatever its lookup finds.
void setLabelColor(QLabel* label, const QColor& color)
{
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

YLAssetChangeTeamViewController::YLAssetChangeTeamViewController(QWidget* parent) : YLViewController(parent) {}

YLAssetChangeTeamViewController::~YLAssetChangeTeamViewController() = default;

// Keeps the order of the teams. The index records the position at build time, and the data holds
// the whole team record.
QList<YLListNodePtr> YLAssetChangeTeamViewController::buildListData(const QList<YLAssetTeamInfo>& teams)
{
    QList<YLListNodePtr> nodes;
    for (qsizetype i = 0; i < teams.size(); ++i) {
        auto node = std::make_shared<YLListNode>(teams.at(i).name);
        node->index = qint32(i);
        node->nodeID = teams.at(i).id;
        node->data = QVariant::fromValue(teams.at(i));
        nodes.append(node);
    }
    return nodes;
}

void YLAssetChangeTeamViewController::viewDidLoad()
{
    setObjectName(u"YLAssetChangeTeamViewController"_s);
    setFixedSize(320, 320);
    // Can be null, so each use tests it; without a view model the list is simply empty.
    m_homeViewModel = YLAssetHomeViewController::windowViewModel(this);
    m_titleView = YLPageKit::label(this, u"titleView"_s, QRect(20, 16, 250, 24), Qt::AlignLeft | Qt::AlignVCenter, 15);
    QPushButton* close = YLPageKit::closeButton(this, u"closeBtnView"_s, QRect(284, 16, 20, 20));
    connect(close, &QPushButton::clicked, this, &YLAssetChangeTeamViewController::closeTeamDialog);
    m_listBoxView = new YLKitBox(this);
    m_listBoxView->setObjectName(u"listBoxView"_s);
    m_listBoxView->setGeometry(12, 52, 296, 252);

    m_listView = new YLListView(m_listBoxView);
    m_listView->setObjectName(u"teamListView"_s);
    // Takes its size from the box, so the box geometry has to be set first.
    m_listView->setGeometry(0, 0, m_listBoxView->width(), m_listBoxView->height());
    m_listView->setPadding(QMarginsF(0, 8, 0, 8));
    m_listView->setStripe(false);
    m_listView->setRowHeight(24);
    YLListViewDelegate delegate;
    delegate.owner = this;
    delegate.customRowView = [this](const YLListNodePtr& node, YLListRowView* row) { customRowView(node, row); };
    delegate.customRowStyle = [this](const YLListNodePtr& node, YLListRowView* row) { customRowStyle(node, row); };
    delegate.listRowMouseUp = [this](const YLMouseEvent&, const YLListNodePtr& node, YLListRowView*) {
        listRowMouseUp(node);
    };
    // Set before the data, so the callbacks are in place when the list receives its nodes.
    m_listView->setDelegate(delegate);
    m_listView->setData(m_homeViewModel ? buildListData(m_homeViewModel->teamInfos()) : QList<YLListNodePtr>());
    YLViewController::viewDidLoad();
}

void YLAssetChangeTeamViewController::updateLocalizedString()
{
    // This method is public and may run before viewDidLoad() has made the title.
    if (m_titleView)
        m_titleView->setText(YLI18n::localizedString(u"asset_view_dialog_switch_team_title"_s));
}

void YLAssetChangeTeamViewController::customRowView(const YLListNodePtr& node, YLListRowView* rowView)
{
    auto* box = new YLKitBox(rowView);
    box->setObjectName(u"teamBox"_s);
    box->setGeometry(8, 0, rowView->width() - 16, rowView->height());
    box->setCornerRadius(4);
    auto* label = new QLabel(box);
    label->setObjectName(u"teamLabel"_s);
    label->setTextFormat(Qt::PlainText);
    // With the row height of 24 the label sits centred: 4 above, 16 for the text, 4 below.
    label->setGeometry(4, 4, box->width() - 8, 16);
    QFont font = label->font();
    font.setPointSize(12);
    label->setFont(font);
    // The font must be set by now, as the text is cut using the label's own metrics. The tooltip
    // is made from the full name.
    label->setText(label->fontMetrics().elidedText(node->label, Qt::ElideRight, label->width()));
    label->setToolTip(YLAssetItemFormat::plainToolTip(node->label));
    setLabelColor(label, YLAppearance::instance()->labelColor());
    const bool selected = m_homeViewModel && m_homeViewModel->selectedTeamInfo() &&
                          m_homeViewModel->selectedTeamInfo()->id == node->nodeID;
    if (selected) {
        node->isSelected = true;
        box->setFillColor(YLAppearance::instance()->accentColor());
        setLabelColor(label, Qt::white);
    }
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    box->show();
}

void YLAssetChangeTeamViewController::customRowStyle(const YLListNodePtr& node, YLListRowView* rowView)
{
    const bool selected = m_homeViewModel && m_homeViewModel->selectedTeamInfo() &&
                          m_homeViewModel->selectedTeamInfo()->id == node->nodeID;
    // The selected row keeps the white text set in customRowView(); the hover colours below would
    // be hard to read on its accent fill.
    if (selected || !rowView)
        return;
    // Found by object name, which must stay the same as the one given in customRowView().
    auto* label = rowView->findChild<QLabel*>(u"teamLabel"_s);
    setLabelColor(label,
                  node->isHover ? YLAppearance::instance()->accentColor() : YLAppearance::instance()->labelColor());
}

void YLAssetChangeTeamViewController::listRowMouseUp(const YLListNodePtr& node)
{
    if (!m_homeViewModel || !node)
        return;
    // Looks up the position by id in the current team list instead of trusting node->index, which
    // dates from when the list was built. If the team is gone, nothing changes and the dialog
    // still closes.
    for (qsizetype i = 0; i < m_homeViewModel->teamInfos().size(); ++i) {
        if (m_homeViewModel->teamInfos().at(i).id == node->nodeID) {
            m_homeViewModel->changeTeam(qint32(i));
            // Leaving here also means the team list is not read again in this loop after
            // changeTeam().
            break;
        }
    }
    closeTeamDialog();
}

void YLAssetChangeTeamViewController::closeTeamDialog()
{
    closeDialog(this);
}
