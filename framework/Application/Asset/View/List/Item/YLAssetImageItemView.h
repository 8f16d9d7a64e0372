#pragma once

#include "Application/Asset/View/List/Item/YLAssetThumbItemView.h"

// An image tile: dropped in the document it arrives as its PNG data.
class YLAssetImageItemView final : public YLAssetThumbItemView
{
    Q_OBJECT

public:
    explicit YLAssetImageItemView(QWidget* parent = nullptr);
    ~YLAssetImageItemView() override;

    QStringList dragTypes() const override;
    QByteArray provideDataForType(const QString& mimeType) override;
};
