/*
 * Fills the base dialog with its layout and keeps the user's picks in a working list of IDs. The
 * list starts as the cached choice when the view model is loaded, changes through setLibSelected,
 * and goes back to the cache only in changeReferLib.
 */
#include "Application/Lint/View/Dialog/YLLintReferLibSelectViewController.h"

#include "Application/Lint/Model/YLLintCache.h"
#include "Application/Lint/View/YLLintScenes.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The right edges line up at x 321: 80 + 241, 19 + 302 and 224 + 97.
const YLLintReferLibSelectLayout DialogLayout{
    .size = QSize(340, 420),
    .selectorLabel = QRect(19, 50, 60, 24),
    .teamSelector = QRect(80, 50, 241, 24),
    .selectorTips = QRect(19, 82, 302, 20),
    .listBox = QRect(19, 110, 302, 212),
    .emptyTips = QRect(20, 80, 140, 40),
    .emptyBtn = QRect(164, 86, 110, 28),
    .cancelBtn = QRect(120, 372, 90, 32),
    .okBtn = QRect(224, 372, 97, 32),
    .checkboxWidth = 284,
};

} // namespace

YLLintReferLibSelectViewController::YLLintReferLibSelectViewController(QWidget* parent)
    : YLLintReferLibSelectBase(DialogLayout, parent)
{
    setObjectName(u"YLLintReferLibSelectViewController"_s);
}

YLLintReferLibSelectViewController::~YLLintReferLibSelectViewController() = default;

YLLintMainViewModel* YLLintReferLibSelectViewController::loadViewModel()
{
    m_viewModel = YLLintScenes::mainViewModel(this);
    bindViewModel(m_viewModel);
    // No cached choice reads as an empty list; loading again discards picks that were not
    // confirmed.
    m_selectedLibIDs = YLLintCache::checkLibs().value_or(QStringList());
    return m_viewModel;
}

bool YLLintReferLibSelectViewController::isLibSelected(const QString& libID) const
{
    return m_selectedLibIDs.contains(libID);
}

void YLLintReferLibSelectViewController::setLibSelected(const QString& libID, const QString&, bool selected)
{
    // Deselecting removes every copy of the ID, so a repeated entry cannot stay selected.
    if (selected)
        m_selectedLibIDs.append(libID);
    else
        m_selectedLibIDs.removeAll(libID);
}

void YLLintReferLibSelectViewController::changeReferLib()
{
    YLLintCache::setCheckLibs(m_selectedLibIDs);
    closeDialog(nullptr);
}
