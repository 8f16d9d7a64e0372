/*
 * Paints a stored icon centred in the widget's area, or nothing while the icon is null. Setting by
 * name records the name, then loads the icon from the assets.
 */
#include "YLCore/UIComponent/YLKitImageView.h"

#include "YLCore/UIComponent/YLAssets.h"

#include <QPainter>

YLKitImageView::YLKitImageView(QWidget* parent) : QWidget(parent) {}

void YLKitImageView::setImage(const QIcon& image)
{
    m_image = image;
    update();
}

void YLKitImageView::setImageNamed(const QString& name)
{
    m_imageName = name;
    setImage(YLAssets::loadImage(name));
}

void YLKitImageView::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    m_image.paint(&painter, rect(), Qt::AlignCenter);
}
