#pragma once

#include "YLCore/YLAppWindow.h"

#include <QPointer>
#include <QSize>

// The library window: the login pages and the library pages in a 520 by 512 panel.
class YLLibraryWindow final : public YLAppWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLibraryWindow)

public:
    // Made with the request layer that its pages and view models use.
    explicit YLLibraryWindow(YLRequest& request, QObject* parent = nullptr) : YLAppWindow(request, parent) {}

    static constexpr QSize PanelSize{520, 512};

    YLAppWindow* initWindow() override;
    // Shows the panel and builds its page afresh: the home page when signed in, else the sign-in page.
    void showWindow() override;
};
