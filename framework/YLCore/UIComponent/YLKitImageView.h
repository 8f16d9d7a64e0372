#pragma once

#include <QIcon>
#include <QWidget>

// An image view that scales its image down proportionally to fit, centred, never up beyond the
// image's own size for bitmaps; vector images fill the frame.
class YLKitImageView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLKitImageView)

public:
    explicit YLKitImageView(QWidget* parent = nullptr);

    QIcon image() const { return m_image; }
    void setImage(const QIcon& image);
    // The image of that name from the image registry.
    void setImageNamed(const QString& name);
    QString imageName() const { return m_imageName; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_image;
    QString m_imageName;
};
