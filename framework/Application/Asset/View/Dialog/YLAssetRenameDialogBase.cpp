/*
 * Supplies the name field, error line and checks shared by the rename dialogs; a subclass provides
 * the old name, the text keys and confirm. Edits run validName, which decides whether OK is
 * available.
 */
#include "Application/Asset/View/Dialog/YLAssetRenameDialogBase.h"

#include "Application/Asset/ViewModel/YLAssetTreeEditing.h"
#include "YLCore/YLI18n.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

YLAssetRenameDialogBase::YLAssetRenameDialogBase(const QString& sceneName, const YLAssetRenameTextKeys& keys,
                                                 QWidget* parent)
    : YLAssetDialogViewController(parent), m_sceneName(sceneName), m_keys(keys)
{
}

YLAssetRenameDialogBase::~YLAssetRenameDialogBase() = default;

void YLAssetRenameDialogBase::viewDidLoad()
{
    buildFrame(m_sceneName, QSize(400, 190));
    // A virtual call that reads the view model in the subclass, so it has to follow buildFrame,
    // which finds that model.
    m_oldName = loadOldName();
    m_nameInputView = new QLineEdit(this);
    m_nameInputView->setObjectName(u"nameInputView"_s);
    m_nameInputView->setGeometry(20, 56, 360, 30);
    m_errorTipsView = errorLabel(u"errorTipsView"_s, QRect(20, 90, 360, 20));
    connect(m_nameInputView, &QLineEdit::textChanged, this, [this] { validName(); });
    connect(m_nameInputView, &QLineEdit::editingFinished, this, [this] { validName(); });
    YLAssetDialogViewController::viewDidLoad();
    // Filling in the old name can run validName; the next two lines then make sure the dialog
    // opens without an error and with OK off.
    m_nameInputView->setText(m_oldName);
    m_errorTipsView->hide();
    m_okBtnView->setEnabled(false);
    m_nameInputView->setFocus();
}

void YLAssetRenameDialogBase::updateLocalizedString()
{
    m_titleView->setText(YLI18n::localizedString(m_keys.title));
    m_nameInputView->setPlaceholderText(YLI18n::localizedString(m_keys.placeholder));
}

std::optional<QString> YLAssetRenameDialogBase::validName()
{
    // Off until all checks have passed, so the early returns need not do it.
    m_okBtnView->setEnabled(false);
    const auto error = YLAssetTreeEditing::nameError(m_nameInputView->text(), m_keys.emptyError, m_keys.limitError);
    if (error) {
        m_errorTipsView->setText(YLI18n::localizedString(*error));
        m_errorTipsView->show();
        return std::nullopt;
    }
    m_errorTipsView->clear();
    m_errorTipsView->hide();
    const QString name = m_nameInputView->text().trimmed();
    // Compared after trimming: with the old name Icons, typing a space behind it shows no error,
    // but OK stays off and nothing is returned.
    if (name == m_oldName)
        return std::nullopt;
    m_okBtnView->setEnabled(true);
    return name;
}
