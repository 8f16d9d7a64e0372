/*
 * Offers an icon tile's drag as plain text, PDF and TIFF, but supplies bytes here for plain text
 * only, reading the SVG at svgURL when that type is requested.
 */
#include "Application/Asset/View/List/Item/YLAssetIconItemView.h"

#include "Application/Asset/ViewModel/YLAssetFileReader.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"

using namespace Qt::StringLiterals;

YLAssetIconItemView::YLAssetIconItemView(QWidget* parent) : YLAssetThumbItemView(parent) {}

YLAssetIconItemView::~YLAssetIconItemView() = default;

QStringList YLAssetIconItemView::dragTypes() const
{
    return {u"text/plain"_s, u"application/pdf"_s, u"image/tiff"_s};
}

QByteArray YLAssetIconItemView::provideDataForType(const QString& mimeType)
{
    if (mimeType != u"text/plain"_s || !homeViewModel)
        return {};
    const auto bytes = YLAssetFileReader::readSync(homeViewModel->request(), data.value(u"svgURL"_s).toString());
    // Only SVG text is handed on; anything else the receiver would take as plain text.
    if (!bytes || !bytes->contains("<svg"))
        return {};
    // Decoding and encoding again replaces invalid byte sequences, so the receiver gets
    // well-formed UTF-8.
    return QString::fromUtf8(*bytes).toUtf8();
}
