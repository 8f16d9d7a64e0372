#pragma once

#include "YLCore/UIComponent/YLCheckboxDelegate.h"
#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/YLWeakDelegate.h"

class QCheckBox;
class YLBoxView;
class YLKitLabel;
struct YLMouseEvent;

// A checkbox with a one-line label that truncates at its tail. A transparent mouse area over icon
// and label makes the whole label clickable and highlights it in the accent colour on hover.
class YLCheckbox final : public YLKitBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLCheckbox)

public:
    explicit YLCheckbox(QWidget* parent = nullptr);

    // The state after the last click; setting it changes nothing on screen.
    bool checked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }
    QString checkboxTitle() const { return m_checkboxTitle; }
    YLCheckboxDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(YLCheckboxDelegate* delegate) { m_delegate.set(delegate); }

    QCheckBox* checkboxIconView() const { return m_iconView; }
    YLKitLabel* checkboxTextView() const { return m_textView; }
    YLBoxView* checkboxWrapView() const { return m_wrapView; }

    // Sets the label and sizes label and mouse area; a null text changes nothing.
    void setLabel(const QString& text);
    // Shows the icon checked or not; neither `checked` nor the delegate hears of it.
    void changeCheckState(bool checked);

    void handleMouseEntered(const YLMouseEvent& event, YLBoxView* view);
    void handleMouseExited(const YLMouseEvent& event, YLBoxView* view);
    void handleClick(const YLMouseEvent& event, YLBoxView* view);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    bool m_checked = false;
    QString m_checkboxTitle;
    YLWeakDelegate<YLCheckboxDelegate> m_delegate;
    QCheckBox* m_iconView;
    YLKitLabel* m_textView;
    YLBoxView* m_wrapView;
    qreal m_labelWidth = 0;
};
