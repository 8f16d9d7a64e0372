/*
 * Drags a component as a placeholder PDF and hands the real work to an installed action once the
 * drop has been taken. The receiver gets a framed square while the drag runs, and dragEnded then
 * passes the record and the window's request object to dragComponentToSketch.
 */
#include "Application/Asset/View/List/Item/YLAssetComponentItemView.h"

#include "Application/Asset/ViewModel/YLAssetItemActions.h"
#include "Application/Common/YLLog.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

using namespace Qt::StringLiterals;

YLAssetComponentItemView::YLAssetComponentItemView(QWidget* parent) : YLAssetThumbItemView(parent) {}

YLAssetComponentItemView::~YLAssetComponentItemView() = default;

QStringList YLAssetComponentItemView::dragTypes() const
{
    return {u"application/pdf"_s, u"image/tiff"_s};
}

QByteArray YLAssetComponentItemView::placeholderPdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter and then the writer before the buffer is read; the PDF
        // is complete only then.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QSizeF(100, 100), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(72);
        QPainter painter(&writer);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        // Half a point of inset keeps the 1-point line on the page: its sides cover 0 to 1 and 99
        // to 100.
        painter.drawRect(QRectF(0.5, 0.5, 99, 99));
    }
    return buffer.data();
}

QByteArray YLAssetComponentItemView::provideDataForType(const QString& mimeType)
{
    return mimeType == u"application/pdf"_s ? placeholderPdf() : QByteArray();
}

void YLAssetComponentItemView::dragEnded(Qt::DropAction action)
{
    // Only a drop the receiver took as a copy put a placeholder in the document.
    if (action != Qt::CopyAction)
        return;
    // The archive comes through the request layer of the window the item is shown in.
    if (!homeViewModel) {
        YL_LOG(u"component dropped without its window's view model!"_s);
        return;
    }
    if (const auto& drop = YLAssetItemActions::current().dragComponentToSketch)
        drop(homeViewModel->request(), data);
}
