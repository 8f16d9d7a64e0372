#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

// A floating panel: a top-level window whose content is one page (its content view controller).
// Its close button asks its delegate first; a refused close leaves the panel to the delegate.
class YLPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLPanel)

public:
    static constexpr int FloatingLevel = 3;
    static constexpr unsigned StyleTitled = 1;
    static constexpr unsigned StyleClosable = 2;

    explicit YLPanel(QWidget* parent = nullptr);
    ~YLPanel() override;

    // The page shown as the panel's content; the panel owns it.
    QWidget* contentViewController() const { return m_content; }
    // Installs a page in place of the current one, which is released; nothing removes the content.
    void setContentViewController(QWidget* controller);

    int level() const { return m_level; }
    void setLevel(int level);
    unsigned styleMask() const { return m_styleMask; }
    void setStyleMask(unsigned mask);
    // The frame in screen coordinates (top-left origin), its size fixed.
    void setFrame(const QRect& frame);

    // Asked when the user closes the panel; false keeps it open. Unset: it closes.
    void setShouldClose(std::function<bool()> shouldClose) { m_shouldClose = std::move(shouldClose); }
    // Closes the panel for real, without asking.
    void closePanel();

signals:
    void willClose();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyFlags();

    QPointer<QWidget> m_content;
    int m_level = 0;
    unsigned m_styleMask = StyleTitled | StyleClosable;
    bool m_closing = false;
    std::function<bool()> m_shouldClose;
};
