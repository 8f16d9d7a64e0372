#pragma once

#include "YLCore/YLAppWindow.h"

#include <QSize>

// The about window: one page, installed directly, without routes or sign-in pages.
class YLAboutWindow final : public YLAppWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAboutWindow)

public:
    using YLAppWindow::YLAppWindow;

    static constexpr QSize PanelSize{280, 214};

    YLAppWindow* initWindow() override;
    // Installs a fresh about page and shows the panel where it was.
    void showWindow() override;
};
