#include "YLCore/UIComponent/YLButtonOld.h"

#include "YLCore/UIComponent/YLAppearance.h"
#include "YLCore/UIComponent/YLKitCallback.h"
#include "YLCore/UIComponent/YLKitImageView.h"
#include "YLCore/UIComponent/YLKitLabel.h"
#include "YLCore/UIComponent/YLSubviews.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>

YLButtonOld::YLButtonOld(QWidget* parent) : QWidget(parent)
{
    style = defaultStyle();
}

YLButtonOldStyle YLButtonOld::defaultStyle() const
{
    YLButtonOldStyle result;
    result.frame = QRectF(geometry());
    QFont font = this->font();
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    result.font = font;
    result.fontColor = QColor(Qt::white);
    result.textAlignment = Qt::AlignHCenter;
    result.backgroundColor = YLAppearance::instance()->accentColor();
    result.border = YLButtonOldBorderStyle{0, 4, QColor(Qt::transparent)};
    result.shadow = YLButtonOldShadow{QPointF(0, 0), 0, QColor(Qt::transparent)};
    return result;
}

void YLButtonOld::setupUI()
{
    YLSubviews::remove(m_textView);
    YLSubviews::remove(m_imageView);
    m_textView = nullptr;
    m_imageView = nullptr;

    const QFont font = style.font.value_or(this->font());
    YLKitLabel* label = nullptr;
    if (!title.isEmpty()) {
        label = new YLKitLabel(title, this);
        label->setObjectName(QStringLiteral("title"));
        label->setFont(font);
        label->setTextColor(style.fontColor);
        label->setAlignment(style.textAlignment | Qt::AlignVCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    YLKitImageView* image = nullptr;
    if (!icon.isEmpty()) {
        image = new YLKitImageView(this);
        image->setObjectName(QStringLiteral("icon"));
        image->setImageNamed(icon);
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Widths in single precision: the icon as wide as the font's size, and the title cut to leave
    // room for it when both do not fit.
    const float available = float(width()) - 20;
    const float fontSize = float(font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF());
    const float iconWidth = image ? fontSize : 0;
    float titleWidth = label ? float(label->naturalWidth()) : 0;
    if (iconWidth + titleWidth > available && iconWidth > 0)
        titleWidth = available - 10 - iconWidth;
    m_titleWidth = titleWidth;
    m_iconWidth = fontSize;

    m_textView = label;
    m_imageView = image;
    layoutParts();
    if (label)
        label->show();
    if (image)
        image->show();

    if (style.shadow && style.shadow->color.alpha() > 0) {
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setOffset(style.shadow->offset);
        shadow->setBlurRadius(style.shadow->blurRadius);
        shadow->setColor(style.shadow->color);
        setGraphicsEffect(shadow);
    } else {
        setGraphicsEffect(nullptr);
    }
    update();
}

void YLButtonOld::layoutParts()
{
    // Title and icon side by side, centred in the button.
    const float gap = m_imageView && m_textView ? 6 : 0;
    const float iconWidth = m_imageView ? m_iconWidth : 0;
    const float titleWidth = m_textView ? std::max(0.0f, m_titleWidth) : 0;
    float x = (float(width()) - iconWidth - gap - titleWidth) / 2;
    if (m_imageView) {
        m_imageView->setGeometry(QRectF(x, (height() - iconWidth) / 2.0, iconWidth, iconWidth).toRect());
        x += iconWidth + gap;
    }
    if (m_textView)
        m_textView->setGeometry(QRectF(x, 0, titleWidth, height()).toRect());
}

void YLButtonOld::addButtonAction(quint64 actionType, QObject* target, std::function<void(const QVariant&)> selector)
{
    m_buttonActions.append({actionType, target, std::move(selector)});
}

void YLButtonOld::handleButtonAction(quint64 actionType, const QVariant& param)
{
    QList<YLButtonOldAction> live;
    // A copy: an operation may add actions while the list is walked.
    const QList<YLButtonOldAction> actions = m_buttonActions;
    QPointer<YLButtonOld> self(this);
    for (const YLButtonOldAction& action : actions) {
        if (!action.target)
            continue;
        live.append(action);
        if (action.actionType == actionType)
            ylSendToOwner(action.selector, param);
    }
    // Records added by an operation during the walk stay.
    if (self)
        m_buttonActions = live + m_buttonActions.mid(actions.size());
}

void YLButtonOld::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const YLButtonOldBorderStyle border = style.border.value_or(YLButtonOldBorderStyle{});
    const QRectF bounds =
        QRectF(rect()).adjusted(border.width / 2, border.width / 2, -border.width / 2, -border.width / 2);
    QPainterPath path;
    path.addRoundedRect(bounds, border.radius, border.radius);
    if (style.backgroundColor)
        painter.fillPath(path, *style.backgroundColor);
    if (border.width > 0 && border.color.isValid()) {
        painter.setPen(QPen(border.color, border.width));
        painter.drawPath(path);
    }
}

void YLButtonOld::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}
