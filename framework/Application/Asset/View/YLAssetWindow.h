#pragma once

#include "YLCore/YLAppWindow.h"

#include <QPointer>
#include <QSize>

// The asset window: the login pages and the asset library pages in an 800 by 600 panel.
class YLAssetWindow final : public YLAppWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetWindow)

public:
    // Made with the request layer that its pages and view models use.
    explicit YLAssetWindow(YLRequest& request, QObject* parent = nullptr) : YLAppWindow(request, parent) {}

    static constexpr QSize PanelSize{800, 600};

    YLAppWindow* initWindow() override;
    // Shows the panel and builds its page afresh: the home page when signed in, else the sign-in page.
    void showWindow() override;

    // The home view model kept across pages; the window owns it.
    QObject* homeViewModel() const { return m_homeViewModel; }
    // Replaces it (or drops it when given nothing); the previous one is released.
    void setHomeViewModel(QObject* viewModel);

private:
    QPointer<QObject> m_homeViewModel;
};
