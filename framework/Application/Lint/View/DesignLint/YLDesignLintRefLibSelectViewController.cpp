/*
 * Lets the user edit a working copy of the stored library choice. loadViewModel takes the copy
 * from YLDesignCache, isLibSelected and setLibSelected read and change it by library id, and
 * changeReferLib writes it back and tells the opener.
 */
#include "Application/Lint/View/DesignLint/YLDesignLintRefLibSelectViewController.h"

#include "Application/Design/Model/YLDesignCache.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace {

// The selector, the list and the OK button share a right edge at 270 (72 + 198, 20 + 250, 184 +
// 86), which leaves a 20 pixel margin in the 290 wide dialog.
const YLLintReferLibSelectLayout DialogLayout{
    .size = QSize(290, 400),
    .selectorLabel = QRect(20, 50, 50, 24),
    .teamSelector = QRect(72, 50, 198, 24),
    .selectorTips = QRect(20, 82, 250, 20),
    .listBox = QRect(20, 110, 250, 212),
    .emptyTips = QRect(4, 80, 140, 40),
    .emptyBtn = QRect(146, 86, 100, 28),
    .cancelBtn = QRect(90, 352, 86, 32),
    .okBtn = QRect(184, 352, 86, 32),
    .checkboxWidth = 214,
    .englishEmptyTipsX = 0,
};

} // namespace

YLDesignLintRefLibSelectViewController::YLDesignLintRefLibSelectViewController(QWidget* parent)
    : YLLintReferLibSelectBase(DialogLayout, parent)
{
    setObjectName(u"YLDesignLintRefLibSelectViewController"_s);
}

YLDesignLintRefLibSelectViewController::~YLDesignLintRefLibSelectViewController() = default;

YLLintMainViewModel* YLDesignLintRefLibSelectViewController::loadViewModel()
{
    m_viewModel = new YLDesignLintViewModel(request(), this);
    bindViewModel(m_viewModel->libraries());
    // A QJsonArray is a value, so edits to this copy don't reach the cache before changeReferLib.
    m_selectedLibIDs = YLDesignCache::referLibs();
    return m_viewModel->libraries();
}

void YLDesignLintRefLibSelectViewController::navigateFromViewModel(const QString& path, const YLRouteParams& params)
{
    // The design window has its own no-team page in place of the lint window's.
    if (path == u"/lint/noteam"_s) {
        navigatorByPath(u"/design/noteam"_s,
                        QVariantMap{{u"userInfo"_s, QVariant::fromValue(m_viewModel->userInfo())}});
        closeDialog(nullptr);
        return;
    }
    navigatorByPath(path, params);
}

bool YLDesignLintRefLibSelectViewController::isLibSelected(const QString& libID) const
{
    for (const QJsonValue& entry : m_selectedLibIDs)
        if (entry.toObject().value(u"_id"_s).toString() == libID)
            return true;
    return false;
}

void YLDesignLintRefLibSelectViewController::setLibSelected(const QString& libID, const QString& name, bool selected)
{
    if (selected) {
        // Appends without looking for the id, so selecting a library twice would list it twice;
        // deselecting drops every entry with that id.
        m_selectedLibIDs.append(QJsonObject{{u"_id"_s, libID}, {u"name"_s, name}});
        return;
    }
    QJsonArray kept;
    for (const QJsonValue& entry : std::as_const(m_selectedLibIDs))
        if (entry.toObject().value(u"_id"_s).toString() != libID)
            kept.append(entry);
    m_selectedLibIDs = kept;
}

void YLDesignLintRefLibSelectViewController::changeReferLib()
{
    YLDesignCache::setReferLibs(m_selectedLibIDs);
    // The opener may be gone or may not implement the interface. The cast then gives null and
    // nobody is told, but the choice is already stored and the dialog still closes.
    const QPointer<QObject> opener = delegate();
    if (auto* target = dynamic_cast<YLDesignLintRefLibSelectViewControllerDelegate*>(opener.data()))
        target->changeReferLibs(m_selectedLibIDs);
    closeDialog(nullptr);
}
