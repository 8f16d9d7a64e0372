#include "render/YLHostSvgWriter.h"

#include "render/YLHostLruEntries.h"

#include <QBuffer>
#include <QColorSpace>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSvgGenerator>

#include <optional>
#include <vector>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace YLHostSvgWriter {

namespace {

// How the generator writes an image: its PNG bytes in base64, inside this attribute.
constexpr QByteArrayView ImageText = "xlink:href=\"data:image/png;base64,";

QByteArray pngText(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toBase64();
}

// The images of one document being written on this thread: each drawn as a small stand-in image,
// whose text is replaced by the real image's text once the generator is done.
struct Document
{
    const QPaintDevice* device = nullptr;
    QHash<QByteArray, QByteArray> texts;
    quint32 next = 0;
};

thread_local Document* t_document = nullptr;

// The renderer's own formats, four bytes a pixel, which the fingerprint reads.
bool isReusable(const QImage& image)
{
    const QImage::Format format = image.format();
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_ARGB32 ||
           format == QImage::Format_RGB32;
}

// Equal in everything their PNG holds: pixels, resolution, offset, texts and colour profile.
bool isSame(const QImage& a, const QImage& b)
{
    if (!(a == b) || a.dotsPerMeterX() != b.dotsPerMeterX() || a.dotsPerMeterY() != b.dotsPerMeterY() ||
        a.offset() != b.offset() || a.text() != b.text())
        return false;
    const QColorSpace first = a.colorSpace();
    const QColorSpace second = b.colorSpace();
    return first.isValid() == second.isValid() &&
           (!first.isValid() || (first == second && first.description() == second.description() &&
                                 first.iccProfile() == second.iccProfile()));
}

size_t fingerprint(const QImage& image)
{
    size_t seed = qHashMulti(0, int(image.format()), image.width(), image.height());
    const size_t lineBytes = size_t(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y)
        seed = qHashBits(image.constScanLine(y), lineBytes, seed);
    return seed;
}

struct Encoding
{
    QImage image;
    QByteArray text;
    quint64 lastUse = 0;
};

using Encodings = YLHostLruEntries<QMultiHash<size_t, Encoding>>;

Encodings& encodings()
{
    static Encodings instance;
    return instance;
}

qint64 costOf(const Encoding& encoding)
{
    return encoding.image.sizeInBytes() + encoding.text.size();
}

// The image's text, encoded once for all documents of the process while it stays in the budget; two
// images share an encoding only when they are equal in everything the PNG holds.
QByteArray encodedText(const QImage& image)
{
    Encodings& shared = encodings();
    const size_t key = fingerprint(image);
    {
        const QMutexLocker locker(&shared.mutex);
        for (auto it = shared.entries.find(key); it != shared.entries.end() && it.key() == key; ++it) {
            if (isSame(it->image, image)) {
                it->lastUse = shared.use();
                return it->text;
            }
        }
    }
    Encoding encoding{image, pngText(image), 0};
    const QByteArray text = encoding.text;
    // One image must not push out all the others, nor stay alone in memory for good.
    if (costOf(encoding) > EncodingBudgetBytes / 4)
        return text;
    const QMutexLocker locker(&shared.mutex);
    for (auto it = shared.entries.find(key); it != shared.entries.end() && it.key() == key; ++it) {
        if (isSame(it->image, image))
            return text;
    }
    shared.insert(key, std::move(encoding), EncodingBudgetBytes, costOf);
    return text;
}

struct StandIn
{
    QImage image;
    QByteArray text;
};

// The stand-in for a document's image of a number: opaque, so that no two of them encode alike; the
// first of them are made once for all documents.
StandIn standIn(quint32 number)
{
    const auto make = [](quint32 number) {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, 0xff000000 | number);
        image.setText(u"stand-in"_s, u"image"_s);
        return StandIn{image, pngText(image)};
    };
    constexpr quint32 Kept = 1024;
    if (number >= Kept)
        return make(number);
    static QMutex mutex;
    static std::vector<StandIn> made;
    const QMutexLocker locker(&mutex);
    while (made.size() <= number)
        made.push_back(make(quint32(made.size())));
    return made[number];
}

// Draws a stand-in for the image where the painter would put it, if the painter draws into the
// document being written here and passes the image to the generator as it is.
bool drawStandIn(QPainter& painter, const QRectF& target, const QImage& image)
{
    Document* document = t_document;
    if (!document || painter.device() != document->device || image.isNull() || !isReusable(image) ||
        !painter.worldTransform().isAffine() || document->next > 0xffffff)
        return false;
    const StandIn drawn = standIn(document->next++);
    document->texts.insert(drawn.text, encodedText(image));
    painter.drawImage(target, drawn.image, QRectF(0, 0, 1, 1));
    return true;
}

// The document with every stand-in's text replaced, or nothing when one of them is missing.
std::optional<QByteArray> withImages(const QByteArray& svg, const Document& document)
{
    QByteArray result;
    result.reserve(svg.size());
    qsizetype replaced = 0;
    qsizetype from = 0;
    for (qsizetype at = svg.indexOf(ImageText); at >= 0; at = svg.indexOf(ImageText, from)) {
        const qsizetype start = at + ImageText.size();
        const qsizetype end = svg.indexOf('"', start);
        if (end < 0)
            break;
        result.append(QByteArrayView(svg).sliced(from, start - from));
        const QByteArray text = QByteArray::fromRawData(svg.constData() + start, end - start);
        const auto found = document.texts.constFind(text);
        if (found != document.texts.cend()) {
            result.append(*found);
            ++replaced;
        } else {
            result.append(text);
        }
        from = end;
    }
    if (replaced != document.texts.size())
        return std::nullopt;
    result.append(QByteArrayView(svg).sliced(from));
    return result;
}

QByteArray generate(const QSize& pixels, const std::function<void(QPainter&)>& draw, Document* document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(pixels);
        generator.setViewBox(QRect(QPoint(0, 0), pixels));
        generator.setResolution(72);
        if (document)
            document->device = &generator;
        Document* const outer = std::exchange(t_document, document);
        const auto restore = qScopeGuard([outer] { t_document = outer; });
        QPainter painter(&generator);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        draw(painter);
    }
    return buffer.data();
}

} // namespace

QByteArray write(const QSize& pixels, const std::function<void(QPainter&)>& draw)
{
    Document document;
    QByteArray svg = generate(pixels, draw, &document);
    if (!document.texts.isEmpty()) {
        if (std::optional<QByteArray> complete = withImages(svg, document))
            svg = std::move(*complete);
        else
            // The generator wrote an image otherwise than expected: the document is made again as it would be.
            svg = generate(pixels, draw, nullptr);
    }
    return withRootSize(svg, pixels);
}

QByteArray withRootSize(const QByteArray& svg, const QSize& pixels)
{
    const qsizetype start = svg.indexOf("<svg");
    if (start < 0)
        return svg;
    const qsizetype end = svg.indexOf('>', start);
    if (end < 0)
        return svg;
    QString tag = QString::fromUtf8(svg.mid(start + 4, end - start - 4));
    // The generator writes sizes in millimetres; drop them and any other width or height of the root.
    static const QRegularExpression sizeAttribute(QStringLiteral(R"(\s(width|height)\s*=\s*"[^"]*")"));
    tag.remove(sizeAttribute);
    const QByteArray root =
        QStringLiteral("<svg width=\"%1\" height=\"%2\"").arg(pixels.width()).arg(pixels.height()).toUtf8() +
        tag.toUtf8();
    return svg.left(start) + root + svg.mid(end);
}

void drawImage(QPainter& painter, const QPointF& origin, const QImage& image)
{
    if (!drawStandIn(painter, QRectF(origin, image.deviceIndependentSize()), image))
        painter.drawImage(origin, image);
}

void drawImage(QPainter& painter, const QRectF& target, const QImage& image)
{
    // A target without a positive size is left to the painter, which reads the image's own size then.
    if (!(target.width() > 0 && target.height() > 0) || !drawStandIn(painter, target, image))
        painter.drawImage(target, image);
}

void clearEncodings()
{
    Encodings& shared = encodings();
    const QMutexLocker locker(&shared.mutex);
    shared.clear();
}

} // namespace YLHostSvgWriter
