/*
 * Draws an error as a card with one line of text and a locate button. The button carries the list
 * node's id, and a click uses that id to find the node again and locate its layer.
 */
#include "Application/Lint/View/DesignLint/YLDesignLintResultListView.h"

#include "Application/Lint/Model/YLLintHelper.h"
#include "Application/Lint/View/CheckResult/YLLintResultListView.h"
#include "YLCore/UIComponent/YLKitLabel.h"
#include "YLCore/UIComponent/YLListView/YLListRowView.h"
#include "YLCore/YLI18n.h"

#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fits the 32 pixel card with 4 pixels above and below.
constexpr int RowHeight = 40;

} // namespace

YLDesignLintResultListView::YLDesignLintResultListView(const QRect& frame, QWidget* parent)
    : YLLintResultListViewBase(frame, RowHeight, 4, parent)
{
}

YLDesignLintResultListView::~YLDesignLintResultListView() = default;

void YLDesignLintResultListView::customRowView(const YLListNodePtr& node, YLListRowView* rowView)
{
    const auto classify = node->data.value<YLLintResultClassifyNode>();
    const int cardWidth = listView()->width() - 16;
    YLKitBox* card = createCard(rowView, QRect(8, 4, cardWidth, 32));

    auto* message = new YLKitLabel(
        u"%1: %2"_s.arg(YLLintHelper::lintResultErrorTypeToString(classify.type), classify.message), card);
    message->setObjectName(u"messageLabel"_s);
    QFont font = message->font();
    font.setPixelSize(13);
    message->setFont(font);
    message->setTruncatesTail(true);
    // In a list 280 wide the card is 264: the text ends at 232 and the button starts at 240, so
    // the two don't overlap.
    message->setGeometry(8, 8, cardWidth - 40, 16);

    QPushButton* locate =
        createRowButton(card, node->nodeID, u"yl_icon_layer_location"_s, 16, QRect(cardWidth - 24, 8, 16, 16));
    locate->setToolTip(YLI18n::localizedString(u"lint_view_result_menu_location"_s));
    connect(locate, &QPushButton::clicked, this, [this, locate] { handleLayerLocation(locate); });
    card->show();
}

void YLDesignLintResultListView::handleLayerLocation(QPushButton* button)
{
    // The node is looked up at the click, so a button whose row has left the list does nothing.
    const YLListNodePtr node = button ? listView()->getItemNodeByNodeID(button->objectName()) : nullptr;
    if (!node)
        return;
    const auto classify = node->data.value<YLLintResultClassifyNode>();
    // An error can name several layers; the first one is located, and with none nothing happens.
    if (!classify._ids.isEmpty())
        YLLintResultListView::locateLayer(classify._ids.first(), true);
}
