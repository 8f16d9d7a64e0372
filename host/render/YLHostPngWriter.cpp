#include "render/YLHostPngWriter.h"

#include "render/YLHostParallel.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

namespace {

constexpr int BytesPerPixel = 4;
// Zlib's output goes into chunks of this size, as the reference writer's buffer gives them.
constexpr qsizetype ChunkBytes = 8192;
// Rows are filtered in bands of about this many bytes: small enough to keep the cores busy, large enough
// that handing a band over costs nothing.
constexpr qsizetype BandBytes = qsizetype(256) << 10;

QByteArray qtPng(const QImage& image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return {};
    return buffer.data();
}

void appendBigEndian(QByteArray& bytes, quint32 value)
{
    const char digits[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    bytes.append(digits, 4);
}

void appendChunk(QByteArray& png, const char* type, const char* data, qsizetype size)
{
    appendBigEndian(png, quint32(size));
    const qsizetype start = png.size();
    png.append(type, 4);
    png.append(data, size);
    appendBigEndian(png, quint32(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + start), uInt(size + 4))));
}

// The distance from zero of a filtered byte, reading bytes of 128 and more as negative.
inline unsigned magnitude(uchar value)
{
    return value < 128 ? value : 256u - value;
}

inline uchar paeth(int left, int up, int upLeft)
{
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return uchar(left);
    return uchar(toUp <= toUpLeft ? up : upLeft);
}

// The predictions of the four filters for one byte: left, up, the average of both, Paeth's choice.
struct Predictions
{
    int left;
    int up;
    int average;
    int paeth;
};

inline Predictions predict(const uchar* row, const uchar* previous, qsizetype i)
{
    const int left = i >= BytesPerPixel ? row[i - BytesPerPixel] : 0;
    const int up = previous[i];
    const int upLeft = i >= BytesPerPixel ? previous[i - BytesPerPixel] : 0;
    return {left, up, (left + up) / 2, paeth(left, up, upLeft)};
}

// The filter types the reference writer tries: one pixel wide there is nothing to the left, one row high
// nothing above.
struct Filters
{
    bool sub = true;
    bool up = true;
    bool averageAndPaeth = true;
    bool any() const { return sub || up || averageAndPaeth; }
};

Filters filtersFor(int width, int height)
{
    Filters filters;
    filters.sub = width > 1;
    filters.up = height > 1;
    filters.averageAndPaeth = width > 1 && height > 1;
    return filters;
}

// Filters one row with the type whose bytes sum least (none, sub, up, average, Paeth; the first of equals),
// as the reference writer chooses. `out` takes the type byte and the row.
void filterRow(const uchar* row, const uchar* previous, qsizetype length, const Filters& filters, uchar* out)
{
    size_t sums[5] = {};
    for (qsizetype i = 0; i < length; ++i) {
        const Predictions p = predict(row, previous, i);
        const uchar value = row[i];
        sums[0] += magnitude(value);
        sums[1] += magnitude(uchar(value - p.left));
        sums[2] += magnitude(uchar(value - p.up));
        sums[3] += magnitude(uchar(value - p.average));
        sums[4] += magnitude(uchar(value - p.paeth));
    }
    const bool tried[5] = {true, filters.sub, filters.up, filters.averageAndPaeth, filters.averageAndPaeth};
    uchar type = 0;
    for (uchar candidate = 1; candidate < 5; ++candidate) {
        if (tried[candidate] && sums[candidate] < sums[type])
            type = candidate;
    }
    out[0] = type;
    uchar* target = out + 1;
    switch (type) {
    case 0:
        std::memcpy(target, row, size_t(length));
        break;
    case 1:
        for (qsizetype i = 0; i < length; ++i)
            target[i] = uchar(row[i] - (i >= BytesPerPixel ? row[i - BytesPerPixel] : 0));
        break;
    case 2:
        for (qsizetype i = 0; i < length; ++i)
            target[i] = uchar(row[i] - previous[i]);
        break;
    case 3:
        for (qsizetype i = 0; i < length; ++i)
            target[i] = uchar(row[i] - predict(row, previous, i).average);
        break;
    default:
        for (qsizetype i = 0; i < length; ++i)
            target[i] = uchar(row[i] - predict(row, previous, i).paeth);
        break;
    }
}

// Rows of straight RGBA, from a band of the premultiplied image (Qt's own conversion, as its writer uses).
void straightRows(const QImage& image, int top, int rows, uchar* out)
{
    const int width = image.width();
    const QImage band(image.constScanLine(top), width, rows, image.bytesPerLine(), image.format());
    const QImage straight = band.convertToFormat(QImage::Format_ARGB32);
    const qsizetype length = qsizetype(width) * BytesPerPixel;
    for (int y = 0; y < rows; ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        uchar* target = out + length * y;
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = pixels[x];
            target[4 * x] = uchar(qRed(pixel));
            target[4 * x + 1] = uchar(qGreen(pixel));
            target[4 * x + 2] = uchar(qBlue(pixel));
            target[4 * x + 3] = uchar(qAlpha(pixel));
        }
    }
}

// The filtered rows handed to zlib in order, by whichever thread finishes the band that comes next.
class Compressor
{
public:
    Compressor(int bands, qsizetype rawSize, bool filtered) : m_filtered(size_t(bands)), m_ready(size_t(bands), false)
    {
        // The reference writer narrows the window for small images.
        int windowBits = 15;
        if (rawSize <= 16384) {
            unsigned half = 1u << (windowBits - 1);
            while (size_t(rawSize) + 262 <= half) {
                half >>= 1;
                --windowBits;
            }
            windowBits = std::max(windowBits, 9);
        }
        m_ok = deflateInit2(&m_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8,
                            filtered ? Z_FILTERED : Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Compressor() { deflateEnd(&m_stream); }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    void bandFiltered(int band, std::vector<uchar> rows)
    {
        std::unique_lock lock(m_mutex);
        m_filtered[size_t(band)] = std::move(rows);
        m_ready[size_t(band)] = true;
        if (m_compressing)
            return;
        m_compressing = true;
        while (m_next < int(m_ready.size()) && m_ready[size_t(m_next)]) {
            const int current = m_next;
            lock.unlock();
            compress(m_filtered[size_t(current)], current + 1 == int(m_ready.size()));
            std::vector<uchar>().swap(m_filtered[size_t(current)]);
            lock.lock();
            ++m_next;
        }
        m_compressing = false;
    }

    // The zlib stream, once every band went through; empty on a failure.
    QByteArray finished() const { return m_ok && m_ended ? m_output : QByteArray(); }

private:
    void compress(std::vector<uchar>& rows, bool last)
    {
        m_stream.next_in = rows.data();
        m_stream.avail_in = uInt(rows.size());
        while (m_ok) {
            if (m_output.size() - qsizetype(m_stream.total_out) < 65536)
                m_output.resize(m_output.size() + std::max<qsizetype>(65536, m_output.size() / 2));
            m_stream.next_out = reinterpret_cast<Bytef*>(m_output.data()) + m_stream.total_out;
            m_stream.avail_out = uInt(m_output.size() - qsizetype(m_stream.total_out));
            const int result = deflate(&m_stream, last ? Z_FINISH : Z_NO_FLUSH);
            if (result == Z_STREAM_END) {
                m_ended = true;
                m_output.resize(qsizetype(m_stream.total_out));
                return;
            }
            if (result != Z_OK && result != Z_BUF_ERROR)
                m_ok = false;
            else if (!last && m_stream.avail_in == 0)
                return;
        }
    }

    std::mutex m_mutex;
    std::vector<std::vector<uchar>> m_filtered;
    std::vector<bool> m_ready;
    int m_next = 0;
    bool m_compressing = false;
    z_stream m_stream{};
    bool m_ok = false;
    bool m_ended = false;
    QByteArray m_output;
};

// The reference writer also narrows the window named in the stream's header of a small image.
void narrowHeader(QByteArray& stream, qsizetype rawSize)
{
    if (rawSize > 16384 || stream.size() < 2)
        return;
    unsigned header = uchar(stream[0]);
    if ((header & 0x0f) != 8 || (header & 0xf0) > 0x70)
        return;
    unsigned window = header >> 4;
    unsigned half = 1u << (window + 7);
    if (size_t(rawSize) > half)
        return;
    do {
        half >>= 1;
        --window;
    } while (window > 0 && size_t(rawSize) <= half);
    header = (header & 0x0f) | (window << 4);
    stream[0] = char(header);
    unsigned flags = uchar(stream[1]) & 0xe0;
    flags += 0x1f - ((header << 8) + flags) % 0x1f;
    stream[1] = char(flags);
}

} // namespace

namespace YLHostPngWriter {

QByteArray write(const QImage& image)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied || image.colorSpace().isValid() ||
        !image.textKeys().isEmpty() || !image.offset().isNull() || image.isNull())
        return qtPng(image);
    const int width = image.width();
    const int height = image.height();
    const qsizetype length = qsizetype(width) * BytesPerPixel;
    // The size the reference writer gives zlib for choosing its window: unknown for very large rows.
    const qsizetype rawSize =
        length < 32768 && height < 32768 ? (length + 1) * height : std::numeric_limits<quint32>::max();
    const int bandRows = int(std::clamp<qsizetype>(BandBytes / (length + 1), 1, height));
    const int bands = (height + bandRows - 1) / bandRows;

    const Filters filters = filtersFor(width, height);
    Compressor compressor(bands, rawSize, filters.any());
    YLHostParallel::forEach(bands, [&](int band) {
        const int top = band * bandRows;
        const int rows = std::min(bandRows, height - top);
        // The row above the band too: filters look one row up.
        const int first = top > 0 ? top - 1 : top;
        std::vector<uchar> straight(size_t(length * (top + rows - first)));
        straightRows(image, first, top + rows - first, straight.data());
        const std::vector<uchar> zeros(top > 0 ? 0 : size_t(length), 0);
        std::vector<uchar> filtered(size_t((length + 1) * rows));
        for (int y = 0; y < rows; ++y) {
            const uchar* row = straight.data() + length * (top + y - first);
            const uchar* previous = top + y > 0 ? row - length : zeros.data();
            filterRow(row, previous, length, filters, filtered.data() + (length + 1) * y);
        }
        compressor.bandFiltered(band, std::move(filtered));
    });
    QByteArray stream = compressor.finished();
    if (stream.isEmpty())
        return {};
    narrowHeader(stream, rawSize);

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, quint32(width));
    appendBigEndian(header, quint32(height));
    header.append("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, adaptive filters, no interlace
    appendChunk(png, "IHDR", header.constData(), header.size());
    if (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0) {
        QByteArray resolution;
        appendBigEndian(resolution, quint32(std::max(image.dotsPerMeterX(), 0)));
        appendBigEndian(resolution, quint32(std::max(image.dotsPerMeterY(), 0)));
        resolution.append('\x01'); // per metre
        appendChunk(png, "pHYs", resolution.constData(), resolution.size());
    }
    for (qsizetype offset = 0; offset < stream.size(); offset += ChunkBytes)
        appendChunk(png, "IDAT", stream.constData() + offset, std::min(ChunkBytes, stream.size() - offset));
    appendChunk(png, "IEND", nullptr, 0);
    return png;
}

} // namespace YLHostPngWriter
