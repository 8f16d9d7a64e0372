#pragma once

#include "Application/Asset/View/List/Item/YLAssetThumbItemView.h"

// A component tile: dropped in the document it arrives as a placeholder square that the component's layers then
// replace.
class YLAssetComponentItemView final : public YLAssetThumbItemView
{
    Q_OBJECT

public:
    explicit YLAssetComponentItemView(QWidget* parent = nullptr);
    ~YLAssetComponentItemView() override;

    QStringList dragTypes() const override;
    QByteArray provideDataForType(const QString& mimeType) override;
    // The placeholder: a PDF of a 100 by 100 point square with a 1-point border.
    static QByteArray placeholderPdf();

protected:
    void dragEnded(Qt::DropAction action) override;
};
