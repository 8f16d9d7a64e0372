#pragma once

#include "Application/Lint/View/DesignLint/YLDesignLintLibsListView.h"
#include "Application/Lint/View/DesignLint/YLDesignLintRefLibSelectViewController.h"
#include "Application/Lint/View/DesignLint/YLDesignSkipLintViewController.h"
#include "YLCore/YLViewController.h"

#include <QJsonArray>
#include <QPointer>

class QLabel;
class QPushButton;

// "/design/lint/main": the lint step between the design home page and the upload. It shows the
// libraries chosen for the current app and document, lets the user change them, and checks or
// skips to the upload. The upload hand-over it was given goes on unchanged.
class YLDesignLintMainViewController final : public YLViewController,
                                             public YLDesignLintRefLibSelectViewControllerDelegate,
                                             public YLDesignSkipLintViewControllerDelegate,
                                             public YLDesignLintLibsListViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignLintMainViewController)

public:
    explicit YLDesignLintMainViewController(QWidget* parent = nullptr);
    ~YLDesignLintMainViewController() override;

    void updateLocalizedString() override;

    // Shows the entries; with none, the empty text and a disabled check button. Stores nothing.
    void changeReferLibs(const QJsonArray& entries) override;
    // Drops the library from the stored choice and shows what is left.
    void removeReferLibByID(const QString& libID) override;
    void runUploadDesign() override;

    void selectRefLibrary();
    void designLint();
    void skipLint();
    void backDesignHome();

    YLDesignLintLibsListView* listView() const { return m_listView; }

protected:
    void viewDidLoad() override;

private:
    void createListView();

    QPointer<QLabel> m_titleTextView;
    QPointer<QLabel> m_tipsTextView;
    QPointer<QPushButton> m_selectRefLibBtnView;
    QPointer<QWidget> m_selectedLibsListView;
    QPointer<QLabel> m_refLibsEmptyTextView;
    QPointer<QPushButton> m_designLintBtnView;
    QPointer<QPushButton> m_skipLintBtnView;
    QPointer<QPushButton> m_backBtnView;
    QPointer<YLDesignLintLibsListView> m_listView;
};
