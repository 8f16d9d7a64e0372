/*
 * Turns an array of library entries into list rows and hands a click on a row's delete button to
 * the delegate. updateData converts the JSON to list nodes, and the callbacks given to the list
 * view build a row (customRowView) and restyle it for hover (customRowStyle). The library id
 * travels as the delete button's object name: it is set when the row is built, used to find the
 * button again when restyling, and read back on a click. No row is removed here; a removal shows
 * once updateData gets the shorter array.
 */
#include "Application/Lint/View/DesignLint/YLDesignLintLibsListView.h"

#include "Application/Common/YLLog.h"
#include "YLCore/UIComponent/YLAppearance.h"
#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/UIComponent/YLKitLabel.h"
#include "YLCore/UIComponent/YLListView/YLListRowView.h"
#include "YLCore/UIComponent/YLSubviews.h"

#include <QJsonObject>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int RowHeight = 34;

// Striping is done here because the list view's own is switched off: rows 0 and 2 get the
// upperSelected colour, row 1 the clear one.
QColor rowColor(qint32 index)
{
    return YLAssets::loadColor(index % 2 == 0 ? u"yl-color-upperSelected"_s : u"yl-color-clear"_s);
}

} // namespace

YLDesignLintLibsListView::YLDesignLintLibsListView(const QRect& frame, QWidget* parent) : YLKitBox(parent)
{
    setObjectName(u"libsListView"_s);
    setGeometry(frame);
    setBorderWidth(0);
    setFillColor(Qt::transparent);
    createListView();
}

YLDesignLintLibsListView::~YLDesignLintLibsListView() = default;

void YLDesignLintLibsListView::createListView()
{
    m_listView = new YLListView(this);
    m_listView->setObjectName(u"listView"_s);
    m_listView->setGeometry(0, 0, width(), height());
    YLListViewDelegate delegate;
    delegate.owner = this;
    delegate.customRowView = [this](const YLListNodePtr& node, YLListRowView* row) { customRowView(node, row); };
    delegate.customRowStyle = [this](const YLListNodePtr& node, YLListRowView* row) { customRowStyle(node, row); };
    m_listView->setDelegate(std::move(delegate));
    m_listView->setPadding(QMarginsF(0, 0, 0, 0));
    m_listView->setStripe(false);
    m_listView->setRowHeight(RowHeight);
    m_listView->setData({});
    m_listView->setCornerRadius(0);
    m_listView->setBorderWidth(0);
}

QList<YLListNodePtr> YLDesignLintLibsListView::buildListData(const QJsonArray& entries)
{
    QList<YLListNodePtr> nodes;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries[i].toObject();
        auto node = std::make_shared<YLListNode>();
        // The index starts at 0 and picks the stripe, while the node id starts at 1, so the first
        // entry is index 0 and "node-1". Both follow the position, not the library: after a
        // removal the later entries take new values.
        node->index = qint32(i);
        node->label = entry.value(u"name"_s).toString();
        node->nodeID = u"node-%1"_s.arg(i + 1);
        // The whole entry goes along, so that the row callbacks can read its id and name without
        // the array.
        node->data = QVariant(entry.toVariantMap());
        nodes.append(node);
    }
    return nodes;
}

void YLDesignLintLibsListView::updateData(const QJsonArray& entries)
{
    m_listView->updateData(buildListData(entries));
}

void YLDesignLintLibsListView::customRowView(const YLListNodePtr& node, YLListRowView* rowView)
{
    YL_LOG(u"list index: %1"_s.arg(node->index));
    const QVariantMap entry = node->data.toMap();
    auto* box = new YLKitBox(rowView);
    box->setObjectName(u"rowBox"_s);
    box->setGeometry(0, 0, width(), RowHeight);
    box->setFillColor(rowColor(node->index));

    auto* name = new YLKitLabel(entry.value(u"name"_s).toString(), box);
    name->setObjectName(u"nameLabel"_s);
    QFont font = name->font();
    font.setPixelSize(14);
    name->setFont(font);
    name->setTruncatesTail(true);
    // With a width of 268 the name runs from 8 to 234 and the button from 242 to 260, so a long
    // name is cut before it reaches the button.
    name->setGeometry(8, 9, width() - 42, 16);

    auto* remove = new QPushButton(box);
    remove->setObjectName(entry.value(u"_id"_s).toString());
    remove->setFlat(true);
    remove->setIcon(YLAssets::loadImage(u"yl_icon_delete"_s));
    remove->setIconSize(QSize(18, 18));
    remove->setStyleSheet(u"QPushButton { border: none; }"_s);
    remove->setGeometry(width() - 26, 8, 18, 18);
    remove->hide();
    connect(remove, &QPushButton::clicked, this, [this, remove] { handleLibRemove(remove); });
    box->show();
    // Comes last because the styling finds the label and the button by the object names set above.
    // It also gives a row built under the pointer its hover look at once.
    customRowStyle(node, rowView);
}

void YLDesignLintLibsListView::customRowStyle(const YLListNodePtr& node, YLListRowView* rowView)
{
    auto* box = rowView ? qobject_cast<YLKitBox*>(YLSubviews::withIdentifier(rowView, u"rowBox"_s)) : nullptr;
    if (!box)
        return;
    auto* name = box->findChild<YLKitLabel*>(u"nameLabel"_s);
    auto* remove = box->findChild<QPushButton*>(node->data.toMap().value(u"_id"_s).toString());
    if (node->isHover) {
        box->setFillColor(YLAppearance::instance()->accentColor());
        if (name)
            name->setTextColor(Qt::white);
        if (remove)
            remove->show();
    } else {
        box->setFillColor(rowColor(node->index));
        if (name)
            name->setTextColor(std::nullopt);
        if (remove)
            remove->hide();
    }
}

void YLDesignLintLibsListView::handleLibRemove(QPushButton* button)
{
    if (button && m_delegate)
        m_delegate->removeReferLibByID(button->objectName());
}
