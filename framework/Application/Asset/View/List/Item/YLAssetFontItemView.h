#pragma once

#include <QLabel>
#include "YLCore/UIComponent/YLBoxView.h"
#include "Application/Asset/View/List/Item/YLAssetBaseItemView.h"

// A text-style row: the name set in the style, and a summary of its values.
class YLAssetFontItemView final : public YLAssetBaseItemView
{
    Q_OBJECT

public:
    explicit YLAssetFontItemView(QWidget* parent = nullptr);
    ~YLAssetFontItemView() override;

    void renderView() override;
    YLBoxView* previewBoxView() const { return m_previewBoxView; }
    QLabel* sampleView() const { return m_sampleView; }
    QLabel* summaryView() const { return m_summaryView; }
    // The font of the sample: the family at the display size and the style's weight.
    static QFont sampleFont(const QVariantMap& record);

protected:
    QWidget* dragPart() override;

private:
    QPointer<YLBoxView> m_previewBoxView;
    QPointer<QLabel> m_sampleView;
    QPointer<QLabel> m_summaryView;
};
