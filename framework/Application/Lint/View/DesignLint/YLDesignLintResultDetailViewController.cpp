/*
 * Lists the errors found under one layer node and builds the list anew after an error is ignored.
 * The node arrives as a route parameter, buildClassifyNode turns it into m_rows, and the list view
 * shows those rows. The dialog closes itself once an ignore leaves none.
 */
#include "Application/Lint/View/DesignLint/YLDesignLintResultDetailViewController.h"

#include "Application/Lint/View/CheckResult/YLLintResultTreeViewBase.h"
#include "Application/Lint/View/Dialog/YLLintResultDetailViewController.h"
#include "YLCore/UIComponent/YLPageKit.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLDesignLintResultDetailViewController::YLDesignLintResultDetailViewController(QWidget* parent)
    : YLViewController(parent)
{
    setObjectName(u"YLDesignLintResultDetailViewController"_s);
}

YLDesignLintResultDetailViewController::~YLDesignLintResultDetailViewController() = default;

void YLDesignLintResultDetailViewController::buildClassifyNode(const std::shared_ptr<YLLintResultLayerNode>& node,
                                                               QList<YLLintResultClassifyNode>& classifyNodes)
{
    YLLintResultDetailViewController::buildClassifyNode(node, classifyNodes);
}

void YLDesignLintResultDetailViewController::viewDidLoad()
{
    setFixedSize(280, 360);
    m_layerNameView =
        YLPageKit::label(this, u"layerNameView"_s, QRect(12, 8, 230, 22), Qt::AlignLeft | Qt::AlignVCenter, 14);
    m_closeBtnView = YLPageKit::closeButton(this, u"closeBtnView"_s, QRect(248, 7, 24, 24));
    connect(m_closeBtnView, &QPushButton::clicked, this, &YLDesignLintResultDetailViewController::closeDetailDialog);
    YLViewController::viewDidLoad();
    // Without parameters, or with a value of another type, the node stays null and the name label
    // is left without text.
    if (viewRouterParams())
        m_layerNode = viewRouterParams()->value(u"dialogParam"_s).value<std::shared_ptr<YLLintResultLayerNode>>();
    buildClassifyNode(m_layerNode, m_rows);
    if (m_layerNode)
        m_layerNameView->setText(m_layerNode->layerName);
    // The list takes what is left below the title row: 360 - 38 = 322 pixels.
    m_listView = new YLDesignLintResultListView(QRect(0, 38, width(), height() - 38), this);
    m_listView->setShowTotal(false);
    m_listView->setDelegate(this);
    m_listView->updateData(m_rows);
}

void YLDesignLintResultDetailViewController::closeDetailDialog()
{
    closeDialog(nullptr);
}

void YLDesignLintResultDetailViewController::ignoreCheckItem(const YLLintResultIgnoreItem&)
{
    // The rows are built again from the node, so the ignored item itself isn't needed. Clearing
    // first keeps the old rows out of the new list.
    m_rows.clear();
    buildClassifyNode(m_layerNode, m_rows);
    m_listView->updateData(m_rows);
    if (m_rows.isEmpty())
        closeDialog(nullptr);
}
