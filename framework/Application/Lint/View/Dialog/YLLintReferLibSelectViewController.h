#pragma once

#include "Application/Lint/View/Dialog/YLLintReferLibSelectBase.h"
#include "Application/Lint/ViewModel/YLLintMainViewModel.h"

#include <QPointer>
#include <QStringList>

// The dialog in which the user picks the reference libraries of the next checks, team by team.
// Only confirming stores the choice.
class YLLintReferLibSelectViewController final : public YLLintReferLibSelectBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLintReferLibSelectViewController)

public:
    explicit YLLintReferLibSelectViewController(QWidget* parent = nullptr);
    ~YLLintReferLibSelectViewController() override;

    void changeReferLib() override;

    const QStringList& selectedLibIDs() const { return m_selectedLibIDs; }
    YLLintMainViewModel* viewModel() const { return m_viewModel; }

protected:
    YLLintMainViewModel* loadViewModel() override;
    bool isLibSelected(const QString& libID) const override;
    void setLibSelected(const QString& libID, const QString& name, bool selected) override;

private:
    QPointer<YLLintMainViewModel> m_viewModel;
    QStringList m_selectedLibIDs;
};
