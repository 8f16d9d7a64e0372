#pragma once

#include "Application/Lint/ViewModel/YLLintMainViewModel.h"
#include "YLCore/YLAppWindow.h"

#include <QPointer>
#include <QSize>

// The lint window: the login pages and the design-lint pages in a 400 by 600 panel.
class YLLintWindow final : public YLAppWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLintWindow)

public:
    // Made with the request layer that its pages and view models use.
    explicit YLLintWindow(YLRequest& request, QObject* parent = nullptr) : YLAppWindow(request, parent) {}
    ~YLLintWindow() override;

    static constexpr QSize PanelSize{400, 600};

    YLAppWindow* initWindow() override;
    // Shows the panel and builds its page afresh: the home page when signed in, else the sign-in page.
    void showWindow() override;

    // The main view model kept across pages; the window owns it.
    YLLintMainViewModel* mainViewModel() const { return m_mainViewModel; }
    // Replaces it (or drops it when given nothing); the previous one is released.
    void setMainViewModel(YLLintMainViewModel* viewModel);
    // The kept view model, made from the stored user record when there is none.
    YLLintMainViewModel* ensureMainViewModel();

private:
    QPointer<YLLintMainViewModel> m_mainViewModel;
};
