#pragma once

#include <QWidget>

// The scene "YLAssetsViewController" of the storyboard "CommonAssets": the framework's images and
// colours as views (image views and filled boxes named by their identifier), read from the
// resource list "CommonAssets/CommonAssets.json". Loading it fills the registry `YLAssets`.
class YLAssetsViewController final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetsViewController)

public:
    explicit YLAssetsViewController(QWidget* parent = nullptr);

    // The resource list inside the framework's resources.
    static QString resourceListPath();

private:
    void loadView();
    void viewDidLoad();
};
