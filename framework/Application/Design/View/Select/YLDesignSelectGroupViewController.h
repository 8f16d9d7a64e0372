/*
 * Adapts the shared picker page to page groups by filling in its hooks. On an update from the view
 * model the base calls buildNodes, selectedID and expandSelectedRoot in that order, and it asks
 * findPath for the path shown when a group is created under a row.
 */
#pragma once

#include "Application/Design/View/Select/YLDesignSelectViewController.h"

// "/design/select/group": the selected app's page groups under the root group;
// a chosen group becomes the upload's group.
class YLDesignSelectGroupViewController final : public YLDesignSelectViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignSelectGroupViewController)

public:
    explicit YLDesignSelectGroupViewController(QWidget* parent = nullptr);
    ~YLDesignSelectGroupViewController() override;

    void selectChange(const YLDesignSelectorTreeNodePtr& node) override;
    // Goes through the base's addByRoot, so the create dialog gets an empty parent ID.
    void addGroupByRoot() { addByRoot(); }

protected:
    void viewDidLoad() override;
    QString titleKey() const override;
    QString emptyTipsKey() const override;
    QString createFailKey() const override;
    void startLoading() override;
    QList<YLDesignSelectorTreeNodePtr> buildNodes() const override;
    QString selectedID() const override;
    QString findPath(const QString& id) const override;
    void expandSelectedRoot() override;
};
