#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>

class YLListRowView;

// One row's record of a list view. The owner creates and fills it; the list shows copies of it.
class YLListNode
{
public:
    YLListNode() = default;
    // A node with the given label; every other field empty, zero or off.
    explicit YLListNode(const QString& label) : label(label) {}

    // Forms the row identifier "row-<id>" and the cell identifier "cell-<id>".
    QString nodeID;
    // The shown text, and the text the search matches.
    QString label;
    // Image names of the icons before and after the label in the default row look; "" for none.
    QString prefixIcon;
    QString suffixIcon;
    qint32 index = 0;
    QVariant data;
    bool disabled = false;
    bool isSelected = false;
    bool isHover = false;
    // The row that shows this node; not owned.
    QPointer<YLListRowView> view;

    // For log lines.
    QString description() const;
};

using YLListNodePtr = std::shared_ptr<YLListNode>;
