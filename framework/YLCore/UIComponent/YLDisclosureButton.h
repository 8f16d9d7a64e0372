#pragma once

#include <QAbstractButton>

#include <optional>

// The triangle that expands and collapses an outline row: pointing right when collapsed and down
// when expanded, in the label colour unless tinted.
class YLDisclosureButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDisclosureButton)

public:
    explicit YLDisclosureButton(QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    void setTintColor(std::optional<QColor> color);
    QColor tintColor() const;

    QSize sizeHint() const override { return QSize(16, 16); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_expanded = false;
    std::optional<QColor> m_tint;
};
