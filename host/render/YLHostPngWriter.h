#pragma once

#include <QByteArray>

class QImage;

// PNG bytes of an export, the same bytes Qt's PNG writer gives for the image (8-bit RGBA, the image's
// resolution, the same compression), so content hashes never depend on which writer ran. Rows are filtered
// in bands on idle cores (YLHostParallel) while the bands before them are compressed in order.
namespace YLHostPngWriter {
// Images other than premultiplied ARGB32, or with a colour space, text or an offset, go through Qt's writer.
// Empty when the image cannot be encoded.
QByteArray write(const QImage& image);
} // namespace YLHostPngWriter
