#pragma once

#include "YLCore/UIComponent/YLButtonOldAction.h"
#include "YLCore/UIComponent/YLButtonOldStyle.h"
#include "YLCore/UIComponent/YLKitImageView.h"
#include "YLCore/UIComponent/YLKitLabel.h"

#include <QList>
#include <QPointer>
#include <QWidget>

// The older push-button view of the kit, drawn from a style record, with a title, an icon and a
// list of action records dispatched by action type.
class YLButtonOld final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLButtonOld)

public:
    explicit YLButtonOld(QWidget* parent = nullptr);

    bool disabled = false;
    bool isHover = false;
    quint64 type = 0;
    quint64 size = 0;
    QString title;
    // Image name in the image registry.
    QString icon;
    YLButtonOldStyle style;
    YLButtonOldStyle normalStyle;
    YLButtonOldStyle hoverStyle;
    YLButtonOldStyle disbaledStyle;

    const QList<YLButtonOldAction>& buttonActions() const { return m_buttonActions; }
    YLKitLabel* textView() const { return m_textView; }
    YLKitImageView* imageView() const { return m_imageView; }

    // White 14-point title, centred, on the accent colour, radius 4, no border and no shadow.
    YLButtonOldStyle defaultStyle() const;
    // A style with nothing set.
    static YLButtonOldStyle getStyle() { return {}; }
    // Builds title and icon and applies the style.
    void setupUI();
    void addButtonAction(quint64 actionType, QObject* target, std::function<void(const QVariant&)> selector);
    // Every live record of the type performs its operation with the parameter; dead ones are dropped.
    void handleButtonAction(quint64 actionType, const QVariant& param);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    QList<YLButtonOldAction> m_buttonActions;
    QPointer<YLKitLabel> m_textView;
    QPointer<YLKitImageView> m_imageView;
    float m_titleWidth = 0;
    float m_iconWidth = 0;
};
