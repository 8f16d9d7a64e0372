#pragma once

#include <memory>

class QWidget;

// An item of an outline view: the owner's node, held only to be handed back. No item (null) is
// the invisible root.
using YLOutlineItem = std::shared_ptr<void>;

// Answers an outline view's questions about its items and provides their rows. Implemented by
// QObjects (held without owning).
class YLOutlineViewDataSource
{
public:
    virtual ~YLOutlineViewDataSource() = default;

    virtual int outlineNumberOfChildren(const YLOutlineItem& item) = 0;
    virtual YLOutlineItem outlineChild(int index, const YLOutlineItem& item) = 0;
    virtual bool outlineIsItemExpandable(const YLOutlineItem& item) = 0;
    virtual bool outlineShouldExpandItem(const YLOutlineItem& item) { return true; }
    virtual bool outlineShouldCollapseItem(const YLOutlineItem& item) { return true; }
    // Asked before a selection the user makes (keyboard, or selectRow()).
    virtual bool outlineShouldSelectItem(const YLOutlineItem& item) { return true; }
    virtual double outlineHeightOfRow(const YLOutlineItem& item) = 0;
    // The row that shows the item; the outline view takes it as its subview.
    virtual QWidget* outlineRowView(const YLOutlineItem& item) = 0;
    // The cell of the outline column inside the row, or none.
    virtual QWidget* outlineCellView(const YLOutlineItem& item) { return nullptr; }
    virtual void outlineSelectionDidChange() {}
};
