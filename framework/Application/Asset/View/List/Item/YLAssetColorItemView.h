/*
 * Holds one parsed colour and the text shown for it, and builds on the base item's press, drag and
 * menu handling. The accessors for the views return null until renderView has run.
 */
#pragma once

#include <QLabel>
#include "YLCore/UIComponent/YLBoxView.h"
#include "YLCore/UIComponent/YLColorView.h"
#include "Application/Asset/View/List/Item/YLAssetBaseItemView.h"
#include "Application/Common/YLColorHelper.h"

// A colour tile: a swatch at rest; under the pointer the actions: apply as fill or border, copy
// the colour text, switch its notation.
class YLAssetColorItemView final : public YLAssetBaseItemView
{
    Q_OBJECT

public:
    explicit YLAssetColorItemView(QWidget* parent = nullptr);
    ~YLAssetColorItemView() override;

    void renderView() override;
    QString colorMode() const { return m_colorMode; }
    QString colorValue() const { return m_colorValue; }
    const YLColorHelper& colorHelper() const { return m_colorHelper; }
    YLColorView* previewBoxView() const { return m_previewBoxView; }
    YLBoxView* hoverBoxView() const { return m_hoverBoxView; }

    // Steps to the next notation and refreshes the labels, so it needs renderView to have run.
    void changeColorMode();
    void applyColorToFill();
    void applyColorToBorder();
    void copyColorToPasteboard();

protected:
    QWidget* dragPart() override;
    QVariantMap inWindowPayload() const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    YLBoxView* makeBox(QWidget* parent, const QString& identifier, const QRect& frame);
    void showLabels();

    QPointer<YLColorView> m_previewBoxView;
    QPointer<YLBoxView> m_hoverBoxView;
    QPointer<YLBoxView> m_borderView;
    QPointer<QLabel> m_colorModeView;
    QPointer<QLabel> m_colorValueView;
    QString m_colorMode;
    // The full text in the current notation, as copied; the label may show it shortened.
    QString m_colorValue;
    // The source for the applied colour and each notation; renderView sets it.
    YLColorHelper m_colorHelper;
};
