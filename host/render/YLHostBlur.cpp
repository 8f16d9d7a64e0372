/*
 * Averages premultiplied pixels, counting those outside the image as transparent, so content fades
 * at the borders and the image keeps its size. The gaussian gets three radii from boxRadii and,
 * for each, runs boxLine over all rows and then all columns. Motion averages samples along a line
 * read from an unchanged source, and zoom hands over to the gaussian.
 */
#include "render/YLHostBlur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One box blur pass over a line of premultiplied pixels (4 channels), radius r, into out.
void boxLine(const quint32* in, quint32* out, int count, int stride, int radius)
{
    // The caller copies the output back in any case, so a zero radius must still fill it.
    if (radius <= 0 || count <= 0) {
        for (int i = 0; i < count; ++i)
            out[i * stride] = in[i * stride];
        return;
    }
    const int window = radius * 2 + 1;
    quint32 sum[4] = {0, 0, 0, 0};
    // Subtracting wraps around in unsigned arithmetic, but each pixel removed was added earlier,
    // so the sums come out exact.
    auto add = [&](quint32 pixel, int sign) {
        sum[0] += sign * int(pixel & 0xff);
        sum[1] += sign * int((pixel >> 8) & 0xff);
        sum[2] += sign * int((pixel >> 16) & 0xff);
        sum[3] += sign * int(pixel >> 24);
    };
    // The divisor stays the full window at the ends: with radius 1, the first of three opaque
    // pixels gets alpha (255 + 255 + 1) / 3 = 170.
    auto at = [&](int index) -> quint32 { return (index < 0 || index >= count) ? 0u : in[index * stride]; };
    for (int i = -radius; i <= radius; ++i)
        add(at(i), 1);
    for (int i = 0; i < count; ++i) {
        // Adding half the window rounds to the nearest value.
        const quint32 b = (sum[0] + window / 2) / window;
        const quint32 g = (sum[1] + window / 2) / window;
        const quint32 r = (sum[2] + window / 2) / window;
        const quint32 a = (sum[3] + window / 2) / window;
        out[i * stride] = b | (g << 8) | (r << 16) | (a << 24);
        // Reads the input behind the pixel just written, so `in` and `out` must be separate
        // buffers.
        add(at(i - radius), -1);
        add(at(i + radius + 1), 1);
    }
}

// Box radii whose three passes approximate a gaussian of deviation sigma.
std::vector<int> boxRadii(double sigma)
{
    // The ideal width of three equal boxes, replaced by two neighbouring odd widths so that each
    // box has a centre pixel. For sigma 2 it is about 4.12, giving widths 3 and 5; m is 2, so the
    // radii are 1, 1 and 2.
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m = std::round((12 * sigma * sigma - 3 * lower * lower - 12 * lower - 9) / (-4.0 * lower - 4));
    std::vector<int> radii;
    for (int i = 0; i < 3; ++i)
        radii.push_back(((i < m ? lower : upper) - 1) / 2);
    return radii;
}

} // namespace

namespace YLHostBlur {

void gaussian(QImage& image, double sigma)
{
    if (sigma < 0.3 || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    const int stride = int(image.bytesPerLine() / 4);
    // Sized for the longer side, so the same buffers serve rows and columns.
    std::vector<quint32> line(std::max(width, height));
    std::vector<quint32> scratch(std::max(width, height));
    // Taken after the conversion, which may replace the pixel buffer.
    auto* bits = reinterpret_cast<quint32*>(image.bits());
    for (int radius : boxRadii(sigma)) {
        for (int y = 0; y < height; ++y) {
            quint32* row = bits + qsizetype(y) * stride;
            boxLine(row, scratch.data(), width, 1, radius);
            std::copy(scratch.begin(), scratch.begin() + width, row);
        }
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y)
                line[y] = bits[qsizetype(y) * stride + x];
            boxLine(line.data(), scratch.data(), height, 1, radius);
            for (int y = 0; y < height; ++y)
                bits[qsizetype(y) * stride + x] = scratch[y];
        }
    }
}

void motion(QImage& image, double length, double angleDegrees)
{
    if (length < 1 || image.isNull())
        return;
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image = QImage(source.size(), QImage::Format_ARGB32_Premultiplied);
    const double radians = angleDegrees * M_PI / 180;
    const double dx = std::cos(radians);
    // Image rows run downwards, so the minus sign makes positive angles turn counterclockwise.
    const double dy = -std::sin(radians);
    // At least two samples keep the division by samples - 1 valid; beyond 64 they spread out,
    // about 1.6 pixels apart for length 100.
    const int samples = std::clamp(int(length), 2, 64);
    const int width = source.width();
    const int height = source.height();
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            quint32 sum[4] = {0, 0, 0, 0};
            for (int s = 0; s < samples; ++s) {
                // Runs from minus half the length to plus half, centred on the pixel.
                const double t = (double(s) / (samples - 1) - 0.5) * length;
                const int sx = int(std::lround(x + dx * t));
                const int sy = int(std::lround(y + dy * t));
                if (sx < 0 || sy < 0 || sx >= width || sy >= height)
                    continue;
                const quint32 pixel = reinterpret_cast<const quint32*>(source.constScanLine(sy))[sx];
                sum[0] += pixel & 0xff;
                sum[1] += (pixel >> 8) & 0xff;
                sum[2] += (pixel >> 16) & 0xff;
                sum[3] += pixel >> 24;
            }
            // Skipped samples still count in the divisor, which fades the edges.
            out[x] = (sum[0] / samples) | ((sum[1] / samples) << 8) | ((sum[2] / samples) << 16) |
                     ((sum[3] / samples) << 24);
        }
    }
}

void zoom(QImage& image, double radius)
{
    // A radius under 0.6 leaves the image unchanged, as gaussian ignores deviations below 0.3.
    gaussian(image, radius / 2);
}

} // namespace YLHostBlur
