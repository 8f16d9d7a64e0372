/*
 * Declares the app variant of the shared picker, whose overrides give the base its texts, its data
 * and the effect of a choice.
 */
#pragma once

#include "Application/Design/View/Select/YLDesignSelectViewController.h"

// "/design/select/app": the team's apps in their sets; a chosen app becomes the
// upload's app.
class YLDesignSelectAppViewController final : public YLDesignSelectViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignSelectAppViewController)

public:
    explicit YLDesignSelectAppViewController(QWidget* parent = nullptr);
    ~YLDesignSelectAppViewController() override;

    // A null node, or one that carries no app, changes nothing.
    void selectChange(const YLDesignSelectorTreeNodePtr& node) override;
    void addAppByRoot() { addByRoot(); }

protected:
    void viewDidLoad() override;
    QString titleKey() const override;
    QString emptyTipsKey() const override;
    QString createFailKey() const override;
    void startLoading() override;
    QList<YLDesignSelectorTreeNodePtr> buildNodes() const override;
    // Empty when there is no home view model or no app is selected.
    QString selectedID() const override;
    QString findPath(const QString& id) const override;
};
