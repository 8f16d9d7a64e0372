/*
 * Draws each kind of error as a card and carries out the two actions of its menu. The node id ties
 * the parts together: the "more" button and the menu's actions bear it as object name, and the
 * handlers use it to find the row's node and the result stored there. Locating changes the
 * document's selection and view, while ignoring stores a rule, takes the matching errors out of
 * the view model and then tells the delegate. The view does not refill itself after an ignore;
 * that is left to the delegate.
 */
#include "Application/Lint/View/CheckResult/YLLintResultListView.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Lint/Model/YLLintCache.h"
#include "Application/Lint/Model/YLLintHelper.h"
#include "Application/Lint/ViewModel/YLLintMainViewModel.h"
#include "YLCore/UIComponent/YLKitImageView.h"
#include "YLCore/UIComponent/YLKitLabel.h"
#include "YLCore/UIComponent/YLListView/YLListRowView.h"
#include "YLCore/UIComponent/YLListView/YLListView.h"
#include "YLCore/YLI18n.h"

#include "app/MSContentDrawView.h"
#include "app/MSLayerArray.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayer.h"
#include "model/MSPage.h"

#include <QMenu>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// The 76 high card with 5 above and 5 below it: 5 + 76 + 5 = 86. Change it together with the
// card's frame in customRowView.
constexpr int CardRowHeight = 86;

} // namespace

YLLintResultListView::YLLintResultListView(const QRect& frame, QWidget* parent)
    : YLLintResultListViewBase(frame, CardRowHeight, 8, parent)
{
}

YLLintResultListView::~YLLintResultListView() = default;

void YLLintResultListView::customRowView(const YLListNodePtr& node, YLListRowView* rowView)
{
    const auto classify = node->data.value<YLLintResultClassifyNode>();
    // Leaves 16 on either side. In a list 400 wide the card is 368, its texts run from 40 to 316
    // and the button from 335 to 353.
    const int cardWidth = listView()->width() - 32;
    YLKitBox* card = createCard(rowView, QRect(16, 5, cardWidth, 76));

    auto* icon = new YLKitImageView(card);
    icon->setObjectName(u"kindIcon"_s);
    icon->setGeometry(16, 18, 16, 16);
    icon->setImageNamed(YLLintHelper::getLintResultErrorIconByType(classify.type));

    const QString label = YLLintHelper::getLintResultErrorLabelByType(classify.type);
    // With showTotal on, the number of ids follows the label, as in "label(3)".
    auto* title = new YLKitLabel(showTotal() ? u"%1(%2)"_s.arg(label).arg(classify._ids.size()) : label, card);
    title->setObjectName(u"titleLabel"_s);
    QFont titleFont = title->font();
    titleFont.setPixelSize(14);
    title->setFont(titleFont);
    title->setGeometry(40, 18, cardWidth - 92, 16);

    auto* message = new YLKitLabel(classify.message, card);
    message->setObjectName(u"messageLabel"_s);
    QFont messageFont = message->font();
    messageFont.setPixelSize(12);
    message->setFont(messageFont);
    message->setTextColor(QColor(0xf5, 0x3f, 0x3f));
    message->setGeometry(40, 44, cardWidth - 92, 16);

    QPushButton* more = createRowButton(card, node->nodeID, u"yl_icon_more"_s, 18, QRect(cardWidth - 33, 19, 18, 18));

    // The button is the menu's parent, so findChild reaches the menu from the button and both are
    // deleted together.
    auto* menu = new QMenu(more);
    menu->setObjectName(u"cardMenu"_s);
    QAction* locate = menu->addAction(YLI18n::localizedString(u"lint_view_result_menu_location"_s));
    locate->setData(MenuLocate);
    locate->setObjectName(node->nodeID);
    // Read while the card is drawn, so a later setAllowsIgnore shows only on cards drawn after it.
    if (m_allowsIgnore) {
        QAction* ignoreItem = menu->addAction(YLI18n::localizedString(u"lint_view_result_menu_ignore"_s));
        ignoreItem->setData(MenuIgnore);
        ignoreItem->setObjectName(node->nodeID);
    }
    connect(menu, &QMenu::triggered, this, &YLLintResultListView::handleMenuAction);
    connect(more, &QPushButton::clicked, this, [this, more] { handleRowOperatorClick(more); });
    // Qt keeps a child hidden when it is added to a parent that is already visible, so the card
    // needs its own show().
    card->show();
}

// Goes through the buttons bearing the id and takes the first that holds a card menu; null when
// there is none.
QMenu* YLLintResultListView::menuForNode(const QString& nodeID) const
{
    for (QPushButton* button : listView()->findChildren<QPushButton*>(nodeID))
        if (auto* menu = button->findChild<QMenu*>(u"cardMenu"_s))
            return menu;
    return nullptr;
}

// Does nothing when the button's node is no longer in the list. popup() returns at once, so the
// choice arrives later in handleMenuAction.
void YLLintResultListView::handleRowOperatorClick(QPushButton* button)
{
    if (!button || !listView()->getItemNodeByNodeID(button->objectName()))
        return;
    if (auto* menu = button->findChild<QMenu*>(u"cardMenu"_s))
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void YLLintResultListView::handleMenuAction(QAction* item)
{
    // The node is looked up again at the time of the choice, because the list may have been
    // refilled while the menu was open.
    const YLListNodePtr node = listView()->getItemNodeByNodeID(item->objectName());
    if (!node)
        return;
    const auto classify = node->data.value<YLLintResultClassifyNode>();
    // A kind can have several ids, and the first one is located. Without ids, locating does
    // nothing.
    if (item->data().toInt() == MenuLocate && !classify._ids.isEmpty())
        locateLayer(classify._ids.first());
    else if (item->data().toInt() == MenuIgnore)
        ignore(classify);
}

void YLLintResultListView::locateLayer(const QString& layerID, bool showItsPage)
{
    MSDocument* document = YLCommonUtils::getSelectedDocument();
    if (!document)
        return;
    // The current selection is searched first. A layer found there is used as it is, without a
    // lookup in the document and without a page change, even with showItsPage.
    const MSLayerArray selected = document->selectedLayers();
    QList<MSLayerPtr> selection;
    for (int i = 0; i < YLCommonUtils::layerArrayCount(selected); ++i) {
        const MSLayerPtr layer = selected.layerAtIndex(i);
        if (layer && layer->objectID() == layerID)
            selection.append(layer);
    }
    MSLayerPtr target = selection.isEmpty() ? nullptr : selection.first();
    // Outside the selection the id is looked up in the document's data. An id found nowhere leaves
    // the list empty, and that empty list becomes the selection below.
    if (selection.isEmpty() && document->documentData()) {
        target = document->documentData()->layerWithID(layerID);
        if (target)
            selection.append(target);
        // The page changes before the selection is set, so that the layer is selected and centred
        // on its own page. shared_from_this() supplies the shared pointer that setCurrentPage
        // takes, as parentPage() gives a raw one.
        if (target && showItsPage)
            if (MSPage* page = target->parentPage())
                document->setCurrentPage(std::static_pointer_cast<MSPage>(page->shared_from_this()));
    }
    document->setSelectedLayers(selection);
    document->contentDrawView()->centerSelectionInVisibleArea();
    YL_LOG(u"selected layer: %1(%2)"_s.arg(target ? target->name() : QString(), layerID));
}

// Works depth first on the shared nodes themselves. Take a container with a count of 4, one
// matching error of its own and two matching layers below: its own match makes it 3, the 2
// reported from below make it 1, and it answers 3 to its caller.
qint32 YLLintResultListView::updateLayerResultsByIgnore(const QList<std::shared_ptr<YLLintResultLayerNode>>& layerNodes,
                                                        const YLLintResultIgnoreItem& ignore)
{
    qint32 removed = 0;
    for (const std::shared_ptr<YLLintResultLayerNode>& node : layerNodes) {
        for (qsizetype i = 0; i < node->errorInfos.size(); ++i) {
            const YLLintResultErrorInfo& error = node->errorInfos[i];
            if (error.type == ignore.type && error.message == ignore.message) {
                node->errorInfos.removeAt(i);
                --node->errorCount;
                ++removed;
                // Leaving at once matters: removeAt has made the reference `error` invalid and
                // moved the later entries down by one.
                break;
            }
        }
        if (node->layers && !node->layers->isEmpty()) {
            const qint32 below = updateLayerResultsByIgnore(*node->layers, ignore);
            node->errorCount -= below;
            removed += below;
        }
    }
    return removed;
}

// The order counts: the rule is stored and the view model updated before the delegate is called,
// because the delegate reads its new total from the view model.
void YLLintResultListView::ignore(const YLLintResultClassifyNode& classify)
{
    const YLLintResultIgnoreItem rule{classify.type, classify.message};
    YLLintCache::addIgnoreItem(rule);
    if (m_viewModel) {
        // This is a copy of the list, so the shortened version has to be set back. The layer nodes
        // are shared and are changed in place.
        QList<YLLintResultClassifyNode> kinds = m_viewModel->classifyResults();
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            if (kinds[i].type == rule.type && kinds[i].message == rule.message) {
                kinds.removeAt(i);
                break;
            }
        }
        m_viewModel->setClassifyResults(kinds);
        updateLayerResultsByIgnore(m_viewModel->layerResults(), rule);
    }
    if (m_delegate)
        m_delegate->ignoreCheckItem(rule);
}
