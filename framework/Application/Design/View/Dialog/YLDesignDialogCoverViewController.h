#pragma once

#include "Application/Design/View/Dialog/YLDesignQuestionDialog.h"
#include "YLCore/UIComponent/YLListView/YLListNode.h"

#include <QPointer>
#include <QVariantMap>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class YLListRowView;
class YLListView;

// Asks which existing state of the artboard's page the upload covers, or the name of a new state.
// Its parameter: {"states": the page's states, "artboardName": the artboard's name}.
class YLDesignDialogCoverViewController final : public YLDesignQuestionDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignDialogCoverViewController)

public:
    explicit YLDesignDialogCoverViewController(QWidget* parent = nullptr);
    ~YLDesignDialogCoverViewController() override;

    QString stateMethod() const { return m_stateMethod; }
    const QVariantMap& selectState() const { return m_selectState; }
    YLListView* stateListView() const;

    void updateLocalizedString() override;
    void createStateListView();
    QList<YLListNodePtr> buildListData() const;
    void changeCoverUpload();
    void changeCreateUpload();
    void lookCoverTips();
    void continueUpload();
    void cancelUpload();
    // A row's preview button: its identifier is the state's id.
    void handleThumViewAction(const QString& stateID);

    // The state list's delegate.
    void selectChange(const YLListNodePtr& node);
    void customRowView(const YLListNodePtr& node, YLListRowView* rowView);
    void customRowStyle(const YLListNodePtr& node, YLListRowView* rowView);

protected:
    void viewDidLoad() override;

private:
    QList<QVariantMap> m_states;
    QString m_stateMethod;
    QVariantMap m_selectState;
    QString m_artboardName;
    QPointer<QLabel> m_coverTitleTextView;
    QPointer<QPushButton> m_coverHelpBtnView;
    QPointer<QRadioButton> m_coverRadioView;
    QPointer<QRadioButton> m_createRadioView;
    QPointer<QLineEdit> m_nameInputView;
    QPointer<QPushButton> m_cancelBtnView;
    QPointer<QPushButton> m_continueUploadBtnView;
    QPointer<YLListView> m_stateListView;
};
