#pragma once

#include <QLabel>
#include "YLCore/UIComponent/YLBoxView.h"
#include "Application/Asset/View/List/Item/YLAssetBaseItemView.h"

#include <QColor>

class YLCommonApi;

// The tile shared by components, icons and images: the thumbnail on a light or dark background
// and the name. Anyone may drag it into the document; the grid follows only in an editable library.
class YLAssetThumbItemView : public YLAssetBaseItemView
{
    Q_OBJECT

public:
    explicit YLAssetThumbItemView(QWidget* parent = nullptr);
    ~YLAssetThumbItemView() override;

    void renderView() override;
    bool showDarkBackground() const { return m_showDarkBackground; }
    YLBoxView* thumbBoxView() const { return m_thumbBoxView; }
    QLabel* thumbView() const { return m_thumbView; }
    void handleMenuAction(int tag) override;

signals:
    // The thumbnail request ended, with or without an image.
    void thumbnailLoaded(bool shown);

protected:
    QWidget* dragPart() override;
    bool mayDrag() const override { return true; }
    bool reportsToGrid() const override;

private:
    bool m_showDarkBackground = false;
    QColor m_lightBgColor;
    QColor m_darkBgColor;
    QPointer<YLBoxView> m_thumbBoxView;
    QPointer<QLabel> m_thumbView;
    YLCommonApi* m_commonApi = nullptr;
};
