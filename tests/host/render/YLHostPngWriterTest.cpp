#include "render/YLHostPngWriter.h"

#include "render/YLHostParallel.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray qtPng(const QImage& image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    EXPECT_TRUE(writer.write(image));
    return buffer.data();
}

// Noise with every alpha, soft shapes and flat runs, as exports have: every filter type wins somewhere.
QImage premultiplied(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; y += 3) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qPremultiply(random.generate());
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(255, 0, 0, 40));
    gradient.setColorAt(1, QColor(0, 90, 255, 230));
    painter.setBrush(gradient);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(width * 0.1, height * 0.2, width * 0.7, height * 0.6));
    painter.fillRect(QRectF(0, height * 0.8, width / 2.0, height * 0.2), QColor(20, 30, 40));
    return image;
}

struct Case
{
    const char* name;
    int width;
    int height;
};

} // namespace

// Content hashes of exports are compared with what was sent before: the bytes must be Qt's own, at every size
// that changes how the stream is laid out (the narrowed window of small images, one band or many, rows too
// long for the window rule, the filters a single row or column leaves).
TEST(YLHostPngWriterTest, GivesTheBytesOfQtsWriter)
{
    const Case cases[] = {
        {"one pixel", 1, 1},
        {"small enough to narrow the window", 40, 30},
        {"just above the narrowing", 64, 64},
        {"a single band", 300, 40},
        {"many bands", 375, 812},
        {"rows longer than the window rule reads", 8300, 3},
        {"one column", 1, 900},
        {"one row", 700, 1},
        {"two by two", 2, 2},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        QImage image = premultiplied(row.width, row.height, quint32(row.width * 7919 + row.height));
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        EXPECT_EQ(YLHostPngWriter::write(image), qtPng(image));
        QImage opaque = image;
        opaque.fill(QColor(200, 120, 10));
        EXPECT_EQ(YLHostPngWriter::write(opaque), qtPng(opaque));
        QImage transparent = image;
        transparent.fill(Qt::transparent);
        EXPECT_EQ(YLHostPngWriter::write(transparent), qtPng(transparent));
    }
}

TEST(YLHostPngWriterTest, GivesTheSameBytesWithOrWithoutHelpers)
{
    const QImage image = premultiplied(900, 700, 11);
    const QByteArray helped = YLHostPngWriter::write(image);
    const int helpers = YLHostParallel::helperLimit();
    YLHostParallel::setHelperLimit(0);
    const QByteArray alone = YLHostPngWriter::write(image);
    YLHostParallel::setHelperLimit(helpers);
    EXPECT_EQ(helped, alone);
    EXPECT_EQ(QImage::fromData(helped, "png").convertToFormat(QImage::Format_ARGB32_Premultiplied), image);
}

// What the writer does not lay out itself goes through Qt's writer untouched.
TEST(YLHostPngWriterTest, OtherImagesGoThroughQtsWriter)
{
    QImage straight = premultiplied(50, 40, 3).convertToFormat(QImage::Format_ARGB32);
    QImage withText = premultiplied(50, 40, 4);
    withText.setText(u"Title"_s, u"a title"_s);
    QImage withColorSpace = premultiplied(50, 40, 5);
    withColorSpace.setColorSpace(QColorSpace(QColorSpace::SRgb));
    QImage noResolution = premultiplied(50, 40, 6);
    noResolution.setDotsPerMeterX(0);
    noResolution.setDotsPerMeterY(0);
    for (const QImage& image : {straight, withText, withColorSpace, noResolution})
        EXPECT_EQ(YLHostPngWriter::write(image), qtPng(image));
}
