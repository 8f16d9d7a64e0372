/*
 * Sets up the list that the cards sit on and turns results into its nodes. updateData wraps each
 * result in a node, and the list then calls back through the delegate into the subclass's
 * customRowView to draw it. Subclasses build their rows from createCard and createRowButton, and
 * the node id given here is what leads from a button back to its result.
 */
#include "Application/Lint/View/CheckResult/YLLintResultListViewBase.h"

#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/UIComponent/YLListView/YLListRowView.h"

#include <QGraphicsDropShadowEffect>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLLintResultListViewBase::YLLintResultListViewBase(const QRect& frame, int rowHeight, qreal verticalPadding,
                                                   QWidget* parent)
    : YLKitBox(parent)
{
    setObjectName(u"resultListView"_s);
    setGeometry(frame);
    m_listView = new YLListView(this);
    m_listView->setObjectName(u"listView"_s);
    m_listView->setGeometry(0, 0, width(), height());
    YLListViewDelegate delegate;
    delegate.owner = this;
    // Calls the subclass's override, which does not exist yet while this constructor runs. The
    // list starts with empty data, so there is no row to draw until updateData.
    delegate.customRowView = [this](const YLListNodePtr& node, YLListRowView* row) { customRowView(node, row); };
    delegate.customRowStyle = [](const YLListNodePtr&, YLListRowView*) {};
    m_listView->setDelegate(std::move(delegate));
    m_listView->setPadding(QMarginsF(0, verticalPadding, 0, verticalPadding));
    m_listView->setStripe(false);
    m_listView->setRowHeight(rowHeight);
    m_listView->setData({});
    m_listView->setCornerRadius(0);
    m_listView->setBorderWidth(0);
}

YLLintResultListViewBase::~YLLintResultListViewBase() = default;

// Ids follow the position, counted from 1: index 0 becomes "node-1". They hold only until the next
// refill; once the first entry is gone, the former "node-2" is "node-1".
QList<YLListNodePtr> YLLintResultListViewBase::buildListData(const QList<YLLintResultClassifyNode>& classifyNodes)
{
    QList<YLListNodePtr> nodes;
    for (qsizetype i = 0; i < classifyNodes.size(); ++i) {
        auto node = std::make_shared<YLListNode>();
        node->index = qint32(i);
        node->label = classifyNodes[i].message;
        node->nodeID = u"node-%1"_s.arg(i + 1);
        // The node holds a copy of the result, so later changes in the view model reach the cards
        // only through updateData.
        node->data = QVariant::fromValue(classifyNodes[i]);
        nodes.append(node);
    }
    return nodes;
}

void YLLintResultListViewBase::updateData(const QList<YLLintResultClassifyNode>& classifyNodes)
{
    m_listView->updateData(buildListData(classifyNodes));
}

// Returns the card unshown: the caller adds its content and then calls show(). The card takes
// ownership of the shadow effect.
YLKitBox* YLLintResultListViewBase::createCard(YLListRowView* rowView, const QRect& frame)
{
    auto* card = new YLKitBox(rowView);
    card->setObjectName(u"card"_s);
    card->setGeometry(frame);
    card->setCornerRadius(6);
    card->setFillColor(YLAssets::loadColor(u"yl-color-upper"_s));
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(2);
    shadow->setColor(QColor(0, 0, 0, 64));
    card->setGraphicsEffect(shadow);
    return card;
}

QPushButton* YLLintResultListViewBase::createRowButton(QWidget* card, const QString& nodeID, const QString& iconName,
                                                       int iconSize, const QRect& frame)
{
    auto* button = new QPushButton(card);
    button->setObjectName(nodeID);
    button->setFlat(true);
    button->setIcon(YLAssets::loadImage(iconName));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setStyleSheet(u"QPushButton { border: none; }"_s);
    button->setGeometry(frame);
    return button;
}
