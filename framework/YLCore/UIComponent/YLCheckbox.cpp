#include "YLCore/UIComponent/YLCheckbox.h"

#include "YLCore/UIComponent/YLAppearance.h"
#include "YLCore/UIComponent/YLBoxView.h"
#include "YLCore/UIComponent/YLKitCallback.h"
#include "YLCore/UIComponent/YLKitLabel.h"
#include "YLCore/UIComponent/YLViewGeometry.h"

#include <QCheckBox>

namespace {
constexpr qreal ICON_SIZE = 16;
constexpr qreal LABEL_X = 20;
constexpr qreal LABEL_HEIGHT = 16;
} // namespace

YLCheckbox::YLCheckbox(QWidget* parent)
    : YLKitBox(parent), m_iconView(new QCheckBox(this)), m_textView(new YLKitLabel(QString(), this)),
      m_wrapView(new YLBoxView(this))
{
    m_iconView->setObjectName(QStringLiteral("checkboxIconView"));
    m_iconView->setFocusPolicy(Qt::NoFocus);

    m_textView->setObjectName(QStringLiteral("checkboxTextView"));
    QFont font = m_textView->font();
    font.setPixelSize(13);
    m_textView->setFont(font);

    m_wrapView->setObjectName(QStringLiteral("checkboxWrapView"));
    m_wrapView->setCursor(Qt::PointingHandCursor);
    YLBoxViewDelegate wrapDelegate;
    wrapDelegate.owner = this;
    wrapDelegate.handleMouseEntered = [this](const YLMouseEvent& event, YLBoxView* view) {
        handleMouseEntered(event, view);
    };
    wrapDelegate.handleMouseExited = [this](const YLMouseEvent& event, YLBoxView* view) {
        handleMouseExited(event, view);
    };
    wrapDelegate.handleClick = [this](const YLMouseEvent& event, YLBoxView* view) { handleClick(event, view); };
    m_wrapView->setDelegate(std::move(wrapDelegate));
    // The mouse area lies on top of icon and label.
    m_wrapView->raise();
    layoutParts();
}

void YLCheckbox::setLabel(const QString& text)
{
    if (text.isNull())
        return;
    m_checkboxTitle = text;
    m_textView->setText(text);
    m_labelWidth = std::min<qreal>(m_textView->naturalWidth(), width() - LABEL_X);
    layoutParts();
}

void YLCheckbox::changeCheckState(bool checked)
{
    m_iconView->setChecked(checked);
}

void YLCheckbox::handleMouseEntered(const YLMouseEvent&, YLBoxView*)
{
    m_textView->setTextColor(YLAppearance::instance()->accentColor());
}

void YLCheckbox::handleMouseExited(const YLMouseEvent&, YLBoxView*)
{
    m_textView->setTextColor(std::nullopt);
}

void YLCheckbox::handleClick(const YLMouseEvent&, YLBoxView*)
{
    // Toggles from what the icon shows, which may differ from `checked`.
    const bool state = !m_iconView->isChecked();
    m_checked = state;
    m_iconView->setChecked(state);
    if (YLCheckboxDelegate* delegate = m_delegate.get())
        ylRunGuarded([&] { delegate->checkStateChange(this); });
}

void YLCheckbox::resizeEvent(QResizeEvent* event)
{
    YLKitBox::resizeEvent(event);
    layoutParts();
}

void YLCheckbox::layoutParts()
{
    const qreal height = this->height();
    YLViewGeometry::setFrame(m_iconView, QRectF(0, 0, ICON_SIZE, ICON_SIZE), height);
    YLViewGeometry::setFrame(m_textView, QRectF(LABEL_X, 0, std::max<qreal>(0, m_labelWidth), LABEL_HEIGHT), height);
    YLViewGeometry::setFrame(m_wrapView, QRectF(0, 0, std::max<qreal>(0, m_labelWidth) + LABEL_X, LABEL_HEIGHT),
                             height);
}
