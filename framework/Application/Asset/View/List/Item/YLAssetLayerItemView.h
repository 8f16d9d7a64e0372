#pragma once

#include "YLCore/UIComponent/YLKitBox.h"
#include "Application/Asset/View/List/Item/YLAssetBaseItemView.h"

#include <QList>

// A layer-style tile: the style's enabled shadows, inner shadows, fills and borders drawn on
// small squares, with the name below.
class YLAssetLayerItemView final : public YLAssetBaseItemView
{
    Q_OBJECT

public:
    static constexpr double MaxBorderWidth = 14;

    explicit YLAssetLayerItemView(QWidget* parent = nullptr);
    ~YLAssetLayerItemView() override;

    void renderView() override;
    YLKitBox* previewBoxView() const { return m_previewBoxView; }
    // The squares in drawing order.
    QList<QWidget*> styleSquares() const;

protected:
    QWidget* dragPart() override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<YLKitBox> m_previewBoxView;
};
