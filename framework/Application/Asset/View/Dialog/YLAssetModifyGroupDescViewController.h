/*
 * Holds the input, its two labels and the text that edits are compared with; the view getters
 * return null until viewDidLoad has built the views.
 */
#pragma once

#include <QPlainTextEdit>
#include "Application/Asset/View/Dialog/YLAssetDialogViewController.h"

#include <optional>

// Changes the selected group's description, counting its length against the limit.
class YLAssetModifyGroupDescViewController final : public YLAssetDialogViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetModifyGroupDescViewController)

public:
    explicit YLAssetModifyGroupDescViewController(QWidget* parent = nullptr);
    ~YLAssetModifyGroupDescViewController() override;

    // Refreshes counter, error and OK button as well as returning the trimmed text; nothing comes
    // back when it is too long or unchanged.
    std::optional<QString> validGroupDesc();
    QPlainTextEdit* inputView() const { return m_descInputView; }
    QLabel* lengthView() const { return m_lengthTipsView; }
    QLabel* errorView() const { return m_errorTipsView; }

protected:
    void viewDidLoad() override;
    void updateLocalizedString() override;
    void confirm() override;

private:
    QPointer<QPlainTextEdit> m_descInputView;
    QPointer<QLabel> m_errorTipsView;
    QPointer<QLabel> m_lengthTipsView;
    QString m_oldDesc;
};
