#pragma once

#include "Application/Lint/View/Dialog/YLLintReferLibSelectBase.h"
#include "Application/Lint/ViewModel/YLDesignLintViewModel.h"

#include <QJsonArray>
#include <QPointer>

// Who shows the lint step's new choice of libraries.
class YLDesignLintRefLibSelectViewControllerDelegate
{
public:
    virtual ~YLDesignLintRefLibSelectViewControllerDelegate() = default;
    virtual void changeReferLibs(const QJsonArray& entries) = 0;
};

// The dialog in which the user picks the lint step's libraries for the current app and document,
// team by team. Only confirming stores the choice.
class YLDesignLintRefLibSelectViewController final : public YLLintReferLibSelectBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignLintRefLibSelectViewController)

public:
    explicit YLDesignLintRefLibSelectViewController(QWidget* parent = nullptr);
    ~YLDesignLintRefLibSelectViewController() override;

    void changeReferLib() override;

    // The choice being edited: entries {"_id", "name"}.
    const QJsonArray& selectedLibIDs() const { return m_selectedLibIDs; }
    YLDesignLintViewModel* viewModel() const { return m_viewModel; }

protected:
    YLLintMainViewModel* loadViewModel() override;
    void navigateFromViewModel(const QString& path, const YLRouteParams& params) override;
    bool isLibSelected(const QString& libID) const override;
    void setLibSelected(const QString& libID, const QString& name, bool selected) override;

private:
    QPointer<YLDesignLintViewModel> m_viewModel;
    QJsonArray m_selectedLibIDs;
};
