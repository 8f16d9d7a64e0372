/*
 * Draws the same lists of images twice, once through YLHostSvgWriter::drawImage and once through
 * QPainter::drawImage, and expects the two SVG documents to agree byte for byte. cases() builds
 * the lists from seeded pixels, and document() plays one list into a writer document in either
 * mode. The first test does this on one thread, the second on six at once. Encodings outlive a
 * document, so both tests empty them before they write.
 */
#include "render/YLHostSvgWriter.h"

#include <QColorSpace>
#include <QImage>
#include <QPainter>

#include <optional>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

// Pixels that do not compress to nothing, different for every seed.
QImage noise(const QSize& size, QImage::Format format, quint32 seed)
{
    QImage image(size, QImage::Format_ARGB32);
    quint32 state = seed * 2654435761u + 1;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            // The shift leaves the top byte clear, so alpha is exactly 0xff, or 0x80 where x + y
            // divides by three, as at (0, 0) and (1, 2).
            image.setPixel(x, y, (state >> 8) | ((x + y) % 3 ? 0xff000000u : 0x80000000u));
        }
    }
    return image.convertToFormat(format);
}

struct Draw
{
    QImage image;
    QPointF origin;
    // When set, the image is scaled into this rectangle and origin is ignored.
    std::optional<QRectF> target;
    QTransform transform;
    double opacity = 1;
};

Draw at(const QImage& image, const QPointF& origin, const QTransform& transform = {})
{
    return {image, origin, std::nullopt, transform, 1};
}

Draw into(const QImage& image, const QRectF& target, const QTransform& transform = {}, double opacity = 1)
{
    return {image, QPointF(), target, transform, opacity};
}

// The document of the draws, the images handed to the writer or straight to the painter.
QByteArray document(const QList<Draw>& draws, bool throughWriter)
{
    return YLHostSvgWriter::write(QSize(200, 120), [&](QPainter& painter) {
        for (const Draw& draw : draws) {
            // setTransform replaces the painter's transform instead of adding to it, and restore
            // keeps one draw's state from reaching the next.
            painter.save();
            painter.setTransform(draw.transform);
            painter.setOpacity(draw.opacity);
            if (draw.target && throughWriter)
                YLHostSvgWriter::drawImage(painter, *draw.target, draw.image);
            else if (draw.target)
                painter.drawImage(*draw.target, draw.image);
            else if (throughWriter)
                YLHostSvgWriter::drawImage(painter, draw.origin, draw.image);
            else
                painter.drawImage(draw.origin, draw.image);
            painter.restore();
        }
    });
}

struct Case
{
    const char* name;
    QList<Draw> draws;
};

QList<Case> cases()
{
    const QImage image = noise(QSize(40, 30), QImage::Format_ARGB32_Premultiplied, 1);
    // Each copy below keeps the pixels and changes one property that travels with the image;
    // setColorSpace only tags the image and converts nothing.
    QImage resolution = image.copy();
    resolution.setDotsPerMeterX(5000);
    QImage offset = image.copy();
    offset.setOffset(QPoint(3, 4));
    QImage text = image.copy();
    text.setText(u"Comment"_s, u"drawn"_s);
    QImage profile = image.copy();
    profile.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    QImage sharp = noise(QSize(20, 10), QImage::Format_ARGB32, 2);
    sharp.setDevicePixelRatio(2);
    // Points are scaled first, then rotated, then moved, the reverse of the calls.
    const QTransform turned = QTransform().translate(50, 20).rotate(30).scale(1.5, 0.75);
    // Divides by 1 + 0.001x + 0.002y: corner (40, 30) gets 1.1 and lands near (36.4, 27.3).
    const QTransform perspective(1, 0, 0.001, 0, 1, 0.002, 0, 0, 1);
    return {
        {"at a fraction", {at(image, QPointF(10.25, 7.5))}},
        {"into a target, turned and faded", {into(image, QRectF(5, 5, 33.3, 20), turned, 0.5)}},
        {"twice, and an equal copy",
         {at(image, QPointF(0, 0)), at(image, QPointF(60, 0)), at(image.copy(), QPointF(0, 40))}},
        {"equal pixels, other resolution, offset, texts or profile",
         {at(image, QPointF(0, 0)), at(resolution, QPointF(1, 0)), at(offset, QPointF(2, 0)), at(text, QPointF(3, 0)),
          at(profile, QPointF(4, 0))}},
        {"other formats",
         {at(noise(QSize(16, 16), QImage::Format_RGB32, 3), QPointF(0, 0)),
          at(noise(QSize(16, 16), QImage::Format_ARGB32, 4), QPointF(20, 0)),
          at(noise(QSize(16, 16), QImage::Format_Indexed8, 5), QPointF(40, 0)),
          at(noise(QSize(16, 16), QImage::Format_RGB888, 6), QPointF(60, 0))}},
        {"a pixel ratio", {at(sharp, QPointF(7, 9))}},
        {"under a perspective", {at(image, QPointF(0, 0), perspective)}},
        {"into empty or reversed targets",
         {into(image, QRectF(0, 0, 0, 10)), into(image, QRectF(50, 50, -20, 10)), into(image, QRectF(0, 0, 12, 9))}},
    };
}

// Images drawn through the writer give the very document the painter gives, encoded afresh or taken
// from earlier documents.
TEST(YLHostSvgWriterTest, ImagesGiveThePaintersOwnDocument)
{
    YLHostSvgWriter::clearEncodings();
    for (const Case& drawn : cases()) {
        SCOPED_TRACE(drawn.name);
        const QByteArray expected = document(drawn.draws, false);
        // Two documents without an image would also match, so the embedded PNG is checked first.
        ASSERT_TRUE(expected.contains("data:image/png;base64,"));
        for (int pass = 0; pass < 2; ++pass)
            EXPECT_EQ(document(drawn.draws, true).toStdString(), expected.toStdString()) << "pass " << pass;
    }
}

TEST(YLHostSvgWriterTest, DocumentsWrittenOnSeveralThreadsAtOnce)
{
    YLHostSvgWriter::clearEncodings();
    const QList<Case> all = cases();
    QList<QByteArray> expected;
    for (const Case& drawn : all)
        expected.append(document(drawn.draws, false));
    std::vector<std::thread> threads;
    // One slot for each thread, sized beforehand, so the counts need no lock.
    std::vector<int> mismatches(6, 0);
    for (int t = 0; t < 6; ++t) {
        // t is copied because the loop changes it; the rest is captured by reference and lives
        // until after the joins.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                for (qsizetype i = 0; i < all.size(); ++i) {
                    // Each thread starts one case further on, so different cases overlap: of the
                    // eight, thread 5 takes 5, 6, 7, then 0.
                    if (document(all.at((i + t) % all.size()).draws, true) != expected.at((i + t) % all.size()))
                        ++mismatches[t];
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(6, 0));
}

} // namespace
