/*
 * Proposes a free library name, checks it as the user types and creates the library through the
 * API. Text changes, the end of editing and focus on the field all lead to validLibraryName(),
 * which compares the input with the names in the view model and sets the error label and OK
 * button. createLibrary() repeats the check before sending. A successful reply caches the new id,
 * starts a reload of the libraries and closes the dialog; after a failure it stays open.
 */
#include "Application/Asset/View/Dialog/YLAssetCreateLibraryViewController.h"

#include "Application/Asset/Model/YLAssetCache.h"
#include "Application/Asset/View/YLAssetHomeViewController.h"
#include "Application/Asset/ViewModel/YLAssetApi.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "Application/Common/YLReplyEnvelope.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QEvent>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Begin-editing of the name field runs the check as every edit does.
class YLFocusCheck final : public QObject
{
public:
    YLFocusCheck(QObject* parent, std::function<void()> check) : QObject(parent), m_check(std::move(check)) {}

    // Only observes: returning false lets the event travel on, so the field still handles its own
    // focus.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_check();
        return false;
    }

private:
    std::function<void()> m_check;
};

} // namespace

YLAssetCreateLibraryViewController::YLAssetCreateLibraryViewController(QWidget* parent) : YLViewController(parent) {}

YLAssetCreateLibraryViewController::~YLAssetCreateLibraryViewController() = default;

// Appends the lowest free number, starting at 1. If "Lib", "Lib1" and "Lib3" are taken, the result
// is "Lib2". The loop ends because the list of taken names is finite.
QString YLAssetCreateLibraryViewController::defaultLibraryName(const QString& base, const QStringList& taken)
{
    if (!taken.contains(base))
        return base;
    for (int i = 1;; ++i) {
        const QString candidate = u"%1%2"_s.arg(base).arg(i);
        if (!taken.contains(candidate))
            return candidate;
    }
}

// Returns a localization key, not the text itself, or nothing when the name is fine. All tests use
// the trimmed name, so blanks alone count as empty and " Lib " clashes with "Lib". A name of
// exactly NameLimit UTF-16 units passes, and the duplicate test is case-sensitive.
std::optional<QString> YLAssetCreateLibraryViewController::nameErrorKey(const QString& typed, const QStringList& taken)
{
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return u"asset_view_dialog_new_library_error_empty"_s;
    if (name.size() > NameLimit)
        return u"asset_view_dialog_new_library_error_limit"_s;
    if (taken.contains(name))
        return u"asset_view_dialog_new_library_error_duplicate"_s;
    return std::nullopt;
}

// Without a view model the list is empty, so no name counts as a duplicate.
QStringList YLAssetCreateLibraryViewController::libraryNames() const
{
    QStringList names;
    if (m_homeViewModel) {
        for (const YLAssetLibInfo& library : m_homeViewModel->libraries())
            names.append(library.name);
    }
    return names;
}

QString YLAssetCreateLibraryViewController::defaultLibraryName() const
{
    return defaultLibraryName(YLI18n::localizedString(u"asset_view_dialog_new_library_default"_s), libraryNames());
}

void YLAssetCreateLibraryViewController::viewDidLoad()
{
    setObjectName(u"YLAssetCreateLibraryViewController"_s);
    setFixedSize(360, 190);
    m_homeViewModel = YLAssetHomeViewController::windowViewModel(this);
    m_createTitleView =
        YLPageKit::label(this, u"createTitleView"_s, QRect(20, 18, 320, 24), Qt::AlignLeft | Qt::AlignVCenter, 15);
    m_inputLibNameView = new QLineEdit(this);
    m_inputLibNameView->setObjectName(u"inputLibNameView"_s);
    m_inputLibNameView->setGeometry(20, 56, 320, 30);
    m_nameErrorTipsView =
        YLPageKit::label(this, u"nameErrorTipsView"_s, QRect(20, 90, 320, 20), Qt::AlignLeft | Qt::AlignVCenter);
    m_nameErrorTipsView->setStyleSheet(u"color: #e5484d;"_s);
    m_cancelBtnView = new QPushButton(this);
    m_cancelBtnView->setObjectName(u"cancelBtnView"_s);
    m_cancelBtnView->setGeometry(170, 140, 80, 30);
    m_okBtnView = YLPageKit::primaryButton(this, u"okBtnView"_s, QRect(260, 140, 80, 30));
    connect(m_okBtnView, &QPushButton::clicked, this, &YLAssetCreateLibraryViewController::createLibrary);
    connect(m_cancelBtnView, &QPushButton::clicked, this, &YLAssetCreateLibraryViewController::closeCreateDialog);

    m_nameErrorTipsView->hide();
    m_okBtnView->setEnabled(true);
    // The text is set before the signals are connected, so filling in the default does not run the
    // check and the starting state set above stands.
    m_inputLibNameView->setText(defaultLibraryName());
    m_inputLibNameView->setFocus();
    connect(m_inputLibNameView, &QLineEdit::textChanged, this, [this] { validLibraryName(); });
    connect(m_inputLibNameView, &QLineEdit::editingFinished, this, [this] { validLibraryName(); });
    // The filter is a child of the field it watches, so it is destroyed along with it.
    m_inputLibNameView->installEventFilter(new YLFocusCheck(m_inputLibNameView, [this] { validLibraryName(); }));
    YLViewController::viewDidLoad();
}

void YLAssetCreateLibraryViewController::updateLocalizedString()
{
    // The title is created in viewDidLoad(), so a call before that returns here and never reaches
    // the other widgets, which would still be null.
    if (!m_createTitleView)
        return;
    m_createTitleView->setText(YLI18n::localizedString(u"asset_view_dialog_new_library_title"_s));
    m_inputLibNameView->setPlaceholderText(YLI18n::localizedString(u"asset_view_dialog_new_library_placeholder"_s));
    m_cancelBtnView->setText(YLI18n::localizedString(u"common_view_btn_cancel"_s));
    m_okBtnView->setText(YLI18n::localizedString(u"common_view_btn_sure"_s));
}

std::optional<QString> YLAssetCreateLibraryViewController::validLibraryName()
{
    m_okBtnView->setEnabled(false);
    const QString typed = m_inputLibNameView->text();
    // The library names are read again on each check, so libraries that were added while the
    // dialog is open count as taken. OK is already off at this point and stays off on an error.
    if (const std::optional<QString> error = nameErrorKey(typed, libraryNames())) {
        m_nameErrorTipsView->setText(YLI18n::localizedString(*error));
        m_nameErrorTipsView->show();
        return std::nullopt;
    }
    m_nameErrorTipsView->clear();
    m_nameErrorTipsView->hide();
    m_okBtnView->setEnabled(true);
    return typed.trimmed();
}

void YLAssetCreateLibraryViewController::createLibrary()
{
    // The name check comes last, so the error label is left alone when there is no view model or
    // selected team.
    if (!m_homeViewModel || !m_homeViewModel->selectedTeamInfo() || !validLibraryName())
        return;
    // Copied now so that the reply caches the new library under the team it was created for, even
    // if another team is selected meanwhile.
    const QString teamID = m_homeViewModel->selectedTeamInfo()->id;
    const QVariantMap params{{u"teamID"_s, teamID}, {u"name"_s, m_inputLibNameView->text()}, {u"type"_s, u"blank"_s}};
    // One API object serves one request, and both callbacks release it. They use deleteLater()
    // because they may be running inside a call from that object. As a child of the dialog it also
    // goes away if the dialog is destroyed first.
    auto* api = new YLAssetApi(request(), this);
    QPointer<YLAssetCreateLibraryViewController> self(this);
    api->createLibrary(
        params, this,
        [self, api, teamID](const QJsonValue& reply) {
            api->deleteLater();
            const YLReplyEnvelope envelope(reply);
            const QString libID = envelope.payloadObject().value(u"_id"_s).toString();
            // A refused request and a reply without an id both end here with the dialog still open
            // and the typed name kept.
            if (!self || !envelope.isSuccess() || libID.isEmpty())
                return;
            // Stored before the reload starts, so anything the reload runs can already read the
            // new id.
            YLAssetCache::setAssetLibraryID(libID, teamID);
            if (self->m_homeViewModel)
                self->m_homeViewModel->getAllLibraries();
            self->closeCreateDialog();
        },
        [api](const YLError&) { api->deleteLater(); });
}

void YLAssetCreateLibraryViewController::closeCreateDialog()
{
    closeDialog(this);
}
