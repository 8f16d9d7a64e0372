/*
 * Offers an image tile's drag as PNG, PDF and TIFF, but supplies bytes here for PNG only, reading
 * the file at URL when that type is requested.
 */
#include "Application/Asset/View/List/Item/YLAssetImageItemView.h"

#include "Application/Asset/ViewModel/YLAssetFileReader.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"

using namespace Qt::StringLiterals;

YLAssetImageItemView::YLAssetImageItemView(QWidget* parent) : YLAssetThumbItemView(parent) {}

YLAssetImageItemView::~YLAssetImageItemView() = default;

QStringList YLAssetImageItemView::dragTypes() const
{
    return {u"image/png"_s, u"application/pdf"_s, u"image/tiff"_s};
}

QByteArray YLAssetImageItemView::provideDataForType(const QString& mimeType)
{
    if (mimeType != u"image/png"_s || !homeViewModel)
        return {};
    // A failed read gives the same empty array as an unsupported type.
    return YLAssetFileReader::readSync(homeViewModel->request(), data.value(u"URL"_s).toString())
        .value_or(QByteArray());
}
