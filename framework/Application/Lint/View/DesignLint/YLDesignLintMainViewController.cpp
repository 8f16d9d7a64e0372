/*
 * Builds the lint step's page and sends its buttons on to the library dialog, the check, the
 * upload or the home page. The chosen libraries live in YLDesignCache: the page reads them when it
 * loads and writes back what is left after a removal. The first load, a removal and a new choice
 * from the dialog all go through changeReferLibs, which sets the list, the empty text and the
 * check button together. Going home passes no route parameters.
 */
#include "Application/Lint/View/DesignLint/YLDesignLintMainViewController.h"

#include "Application/Design/Model/YLDesignCache.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLDesignLintMainViewController::YLDesignLintMainViewController(QWidget* parent) : YLViewController(parent)
{
    setObjectName(u"YLDesignLintMainViewController"_s);
}

YLDesignLintMainViewController::~YLDesignLintMainViewController() = default;

void YLDesignLintMainViewController::viewDidLoad()
{
    resize(300, 473);
    m_titleTextView =
        YLPageKit::label(this, u"titleTextView"_s, QRect(16, 16, 268, 24), Qt::AlignLeft | Qt::AlignVCenter, 15);
    m_tipsTextView = YLPageKit::label(this, u"tipsTextView"_s, QRect(16, 44, 268, 52), Qt::AlignLeft | Qt::AlignTop);
    m_tipsTextView->setWordWrap(true);
    m_selectRefLibBtnView = YLPageKit::linkButton(this, u"selectRefLibBtnView"_s, QRect(16, 100, 268, 28));
    m_selectedLibsListView = YLPageKit::box(this, u"selectedLibsListView"_s, QRect(16, 136, 268, 182));
    m_refLibsEmptyTextView = YLPageKit::label(this, u"refLibsEmptyTextView"_s, QRect(16, 206, 268, 40));
    m_refLibsEmptyTextView->setWordWrap(true);
    m_designLintBtnView = YLPageKit::primaryButton(this, u"designLintBtnView"_s, QRect(16, 334, 268, 34));
    m_skipLintBtnView = YLPageKit::linkButton(this, u"skipLintBtnView"_s, QRect(16, 376, 268, 30));
    m_backBtnView = YLPageKit::linkButton(this, u"backBtnView"_s, QRect(16, 424, 80, 30));
    connect(m_selectRefLibBtnView, &QPushButton::clicked, this, &YLDesignLintMainViewController::selectRefLibrary);
    connect(m_designLintBtnView, &QPushButton::clicked, this, &YLDesignLintMainViewController::designLint);
    connect(m_skipLintBtnView, &QPushButton::clicked, this, &YLDesignLintMainViewController::skipLint);
    connect(m_backBtnView, &QPushButton::clicked, this, &YLDesignLintMainViewController::backDesignHome);
    YLViewController::viewDidLoad();
    // Needs the list's box, the empty text and the check button, since the first fill changes all
    // three; keep it after their creation.
    createListView();
}

void YLDesignLintMainViewController::updateLocalizedString()
{
    // Does nothing until viewDidLoad has made the widgets. The title is the first of them and the
    // rest follow in the same run, so this one check stands for all.
    if (!m_titleTextView)
        return;
    m_titleTextView->setText(YLI18n::localizedString(u"design_lint_view_main_title"_s));
    m_tipsTextView->setText(YLI18n::localizedString(u"design_lint_view_main_tips"_s));
    m_selectRefLibBtnView->setText(YLI18n::localizedString(u"design_lint_view_main_button_select_lib"_s));
    m_refLibsEmptyTextView->setText(YLI18n::localizedString(u"design_lint_view_main_empty_libs"_s));
    m_designLintBtnView->setText(YLI18n::localizedString(u"design_lint_view_main_button_lint"_s));
    m_skipLintBtnView->setText(YLI18n::localizedString(u"design_lint_view_main_button_skip"_s));
    m_backBtnView->setText(YLI18n::localizedString(u"design_lint_view_button_back"_s));
}

void YLDesignLintMainViewController::createListView()
{
    m_listView = new YLDesignLintLibsListView(QRect(0, 0, 268, 182), m_selectedLibsListView);
    m_listView->setDelegate(this);
    changeReferLibs(YLDesignCache::referLibs());
}

void YLDesignLintMainViewController::changeReferLibs(const QJsonArray& entries)
{
    // With no entries the list is only hidden and not updated; the next choice that has entries
    // fills it again.
    const bool any = !entries.isEmpty();
    if (any)
        m_listView->updateData(entries);
    m_listView->setVisible(any);
    m_refLibsEmptyTextView->setVisible(!any);
    // A check needs at least one library, while skipping stays possible without.
    m_designLintBtnView->setEnabled(any);
}

void YLDesignLintMainViewController::removeReferLibByID(const QString& libID)
{
    // Starts from the stored choice, not from the rows shown. With a, b and c stored, removing b
    // keeps a and c in their order; an id that isn't stored leaves the choice as it was.
    QJsonArray kept;
    for (const QJsonValue& entry : YLDesignCache::referLibs())
        if (entry.toObject().value(u"_id"_s).toString() != libID)
            kept.append(entry);
    changeReferLibs(kept);
    // changeReferLibs only shows the entries, so the removal has to be stored separately or it
    // would be back on the next load.
    YLDesignCache::setReferLibs(kept);
}

void YLDesignLintMainViewController::selectRefLibrary()
{
    // A confirmed choice comes back through changeReferLibs, already stored by the dialog.
    openDialog(u"YLDesignLintView"_s, u"YLDesignLintRefLibSelectViewController"_s);
}

void YLDesignLintMainViewController::designLint()
{
    navigatorByPath(u"/design/lint/progress"_s, viewRouterParams());
}

void YLDesignLintMainViewController::skipLint()
{
    // With the tips turned off the upload starts at once. Otherwise only the dialog opens, and the
    // page stays where it is until runUploadDesign is called.
    if (!YLDesignCache::showSkipLintTips()) {
        runUploadDesign();
        return;
    }
    openDialog(u"YLDesignLintView"_s, u"YLDesignSkipLintViewController"_s);
}

void YLDesignLintMainViewController::runUploadDesign()
{
    navigatorByPath(u"/design/upload/progress"_s, viewRouterParams());
}

void YLDesignLintMainViewController::backDesignHome()
{
    navigatorByPath(u"/design/home"_s, std::nullopt);
}
