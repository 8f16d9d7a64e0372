#pragma once

#include <QCheckBox>
#include <QScrollArea>
#include "YLCore/UIComponent/YLBoxView.h"
#include "Application/Asset/View/Dialog/YLAssetDialogViewController.h"

#include <QList>
#include <QSet>
#include <QStringList>

class YLAssetAddResourceFlow;

// Lets the user choose which of several colours read from the document go into the group.
class YLAssetAddResourceViewController final : public YLAssetDialogViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetAddResourceViewController)

public:
    // Height of the swatch area for that many colours, three to a row.
    static int contentHeight(qsizetype count);

    explicit YLAssetAddResourceViewController(QWidget* parent = nullptr);
    ~YLAssetAddResourceViewController() override;

    const QList<YLBoxView*>& itemViews() const { return m_itemViews; }
    const QSet<QString>& selectedItems() const { return m_selectedItems; }
    QCheckBox* selectAllView() const { return m_selectAllView; }
    QWidget* documentView() const { return m_boxView; }
    // Toggles the colour of the item box at that position.
    void toggleItem(qsizetype index);
    void selectAllResource(bool on);

protected:
    void viewDidLoad() override;
    void updateLocalizedString() override;
    void confirm() override;

private:
    void createScrollView();
    void createResourceItemView();
    void layoutResourceItemView();
    bool isChecked(qsizetype index) const;

    QPointer<QWidget> m_listBoxView;
    QPointer<QCheckBox> m_selectAllView;
    QPointer<QScrollArea> m_scrollView;
    QPointer<QWidget> m_boxView;
    QList<YLBoxView*> m_itemViews;
    QList<QWidget*> m_checkViews;
    QStringList m_data;
    QSet<QString> m_selectedItems;
    YLAssetAddResourceFlow* m_flow = nullptr;
};
