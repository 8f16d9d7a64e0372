#include "Application/Lint/View/DesignLint/YLDesignLintResultListView.h"

#include "Application/Lint/Model/YLLintHelper.h"
#include "Application/Lint/View/CheckResult/YLLintResultListView.h"
#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/UIComponent/YLKitLabel.h"
#include "YLCore/UIComponent/YLListView/YLListRowView.h"
#include "YLCore/YLI18n.h"

#include <QGraphicsDropShadowEffect>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int RowHeight = 40;

} // namespace

YLDesignLintResultListView::YLDesignLintResultListView(const QRect& frame, QWidget* parent) : YLKitBox(parent)
{
    setObjectName(u"resultListView"_s);
    setGeometry(frame);
    createListView();
}

YLDesignLintResultListView::~YLDesignLintResultListView() = default;

void YLDesignLintResultListView::createListView()
{
    m_listView = new YLListView(this);
    m_listView->setObjectName(u"listView"_s);
    m_listView->setGeometry(0, 0, width(), height());
    YLListViewDelegate delegate;
    delegate.owner = this;
    delegate.customRowView = [this](const YLListNodePtr& node, YLListRowView* row) { customRowView(node, row); };
    delegate.customRowStyle = [](const YLListNodePtr&, YLListRowView*) {};
    m_listView->setDelegate(std::move(delegate));
    m_listView->setPadding(QMarginsF(0, 4, 0, 4));
    m_listView->setStripe(false);
    m_listView->setRowHeight(RowHeight);
    m_listView->setData({});
    m_listView->setCornerRadius(0);
    m_listView->setBorderWidth(0);
}

void YLDesignLintResultListView::updateData(const QList<YLLintResultClassifyNode>& classifyNodes)
{
    m_listView->updateData(YLLintResultListView::buildListData(classifyNodes));
}

void YLDesignLintResultListView::customRowView(const YLListNodePtr& node, YLListRowView* rowView)
{
    const auto classify = node->data.value<YLLintResultClassifyNode>();
    const int cardWidth = m_listView->width() - 16;

    auto* card = new YLKitBox(rowView);
    card->setObjectName(u"card"_s);
    card->setGeometry(8, 4, cardWidth, 32);
    card->setCornerRadius(6);
    card->setFillColor(YLAssets::loadColor(u"yl-color-upper"_s));
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(2);
    shadow->setColor(QColor(0, 0, 0, 64));
    card->setGraphicsEffect(shadow);

    auto* message = new YLKitLabel(
        u"%1: %2"_s.arg(YLLintHelper::lintResultErrorTypeToString(classify.type), classify.message), card);
    message->setObjectName(u"messageLabel"_s);
    QFont font = message->font();
    font.setPixelSize(13);
    message->setFont(font);
    message->setTruncatesTail(true);
    message->setGeometry(8, 8, cardWidth - 40, 16);

    auto* locate = new QPushButton(card);
    locate->setObjectName(node->nodeID);
    locate->setFlat(true);
    locate->setIcon(YLAssets::loadImage(u"yl_icon_layer_location"_s));
    locate->setIconSize(QSize(16, 16));
    locate->setStyleSheet(u"QPushButton { border: none; }"_s);
    locate->setToolTip(YLI18n::localizedString(u"lint_view_result_menu_location"_s));
    locate->setGeometry(cardWidth - 24, 8, 16, 16);
    connect(locate, &QPushButton::clicked, this, [this, locate] { handleLayerLocation(locate); });
    card->show();
}

void YLDesignLintResultListView::handleLayerLocation(QPushButton* button)
{
    const YLListNodePtr node = button ? m_listView->getItemNodeByNodeID(button->objectName()) : nullptr;
    if (!node)
        return;
    const auto classify = node->data.value<YLLintResultClassifyNode>();
    if (!classify._ids.isEmpty())
        YLLintResultListView::locateLayer(classify._ids.first(), true);
}
