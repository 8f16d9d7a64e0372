#pragma once

#include "Application/Asset/View/List/Item/YLAssetThumbItemView.h"

// An icon tile: dropped in the document it arrives as its SVG text.
class YLAssetIconItemView final : public YLAssetThumbItemView
{
    Q_OBJECT

public:
    explicit YLAssetIconItemView(QWidget* parent = nullptr);
    ~YLAssetIconItemView() override;

    QStringList dragTypes() const override;
    QByteArray provideDataForType(const QString& mimeType) override;
};
