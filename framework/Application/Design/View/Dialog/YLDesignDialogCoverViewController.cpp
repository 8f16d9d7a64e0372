/*
 * Lets the user either pick an existing state from a list or type a name for a new one, and
 * answers with a page id, a state name and a method. viewDidLoad reads the parameter first,
 * because the list marks the chosen state while it is being built. From then on the radio buttons
 * change m_stateMethod and the list changes m_selectState, and continueUpload turns the two into
 * the answer. The list calls back into this class to build, color and select its rows. Each row
 * also has a preview button that opens the state's image in another dialog.
 */
#include "Application/Design/View/Dialog/YLDesignDialogCoverViewController.h"

#include "Application/Common/YLLog.h"
#include "Application/Common/YLRequest.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/UIComponent/YLAppearance.h"
#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/UIComponent/YLListView/YLListRowView.h"
#include "YLCore/UIComponent/YLListView/YLListView.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPlainText.h"

#include <QScopeGuard>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int DialogWidth = 268;
constexpr int DialogHeight = 390;

// A frame given with the origin at the bottom-left corner of the dialog.
QRect fromBottom(int x, int y, int width, int height)
{
    // With the height of 390, a frame 32 high and 343 above the bottom edge gets y 390 - 343 - 32
    // = 15.
    return QRect(x, DialogHeight - y - height, width, height);
}

void paintRow(QWidget* row, const QColor& background, const QColor& text)
{
    // Starts from the row's current palette, so the roles that are not set here keep their colors.
    QPalette palette = row->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    row->setPalette(palette);
    // Qt fills a child widget's background from its palette only when this is on.
    row->setAutoFillBackground(true);
}

} // namespace

YLDesignDialogCoverViewController::YLDesignDialogCoverViewController(QWidget* parent) : YLDesignQuestionDialog(parent)
{
}

YLDesignDialogCoverViewController::~YLDesignDialogCoverViewController() = default;

YLListView* YLDesignDialogCoverViewController::stateListView() const
{
    // Null until viewDidLoad has called createStateListView.
    return m_stateListView;
}

void YLDesignDialogCoverViewController::viewDidLoad()
{
    setObjectName(u"YLDesignDialogCoverViewController"_s);
    // A missing parameter, or one that is not a map, reads as an empty map and leaves the dialog
    // with no states and an empty name.
    const QVariantMap param = dialogParam().toMap();
    for (const QVariant& state : param.value(u"states"_s).toList())
        m_states.append(state.toMap());
    m_artboardName = param.value(u"artboardName"_s).toString();
    m_stateMethod = u"cover"_s;
    // value(0) gives an empty map when there are no states, where first() would need a non-empty
    // list. The first state is thus chosen before the user clicks anything.
    m_selectState = m_states.value(0);

    setFixedSize(DialogWidth, DialogHeight);
    m_coverTitleTextView =
        YLPageKit::label(this, u"coverTitleTextView"_s, QRect(20, 14, 200, 24), Qt::AlignLeft | Qt::AlignVCenter, 13);
    m_coverHelpBtnView = YLPageKit::linkButton(this, u"coverHelpBtnView"_s, QRect(222, 16, 20, 20));
    m_coverHelpBtnView->setText(u"?"_s);
    m_coverRadioView = new QRadioButton(this);
    m_coverRadioView->setObjectName(u"coverRadioView"_s);
    // Qt does not pair the two radio buttons, so the click handlers set both of them.
    m_coverRadioView->setAutoExclusive(false);
    m_coverRadioView->setGeometry(16, 48, 120, 22);
    m_createRadioView = new QRadioButton(this);
    m_createRadioView->setObjectName(u"createRadioView"_s);
    m_createRadioView->setAutoExclusive(false);
    m_createRadioView->setGeometry(16, 74, 112, 22);
    m_nameInputView = new QLineEdit(this);
    m_nameInputView->setObjectName(u"nameInputView"_s);
    m_nameInputView->setGeometry(16, 107, 236, 30);
    m_cancelBtnView = new QPushButton(this);
    m_cancelBtnView->setObjectName(u"cancelBtnView"_s);
    m_cancelBtnView->setGeometry(16, 344, 110, 30);
    m_continueUploadBtnView = YLPageKit::primaryButton(this, u"continueUploadBtnView"_s, QRect(142, 344, 110, 30));

    connect(m_coverHelpBtnView, &QPushButton::clicked, this, &YLDesignDialogCoverViewController::lookCoverTips);
    connect(m_coverRadioView, &QRadioButton::clicked, this, &YLDesignDialogCoverViewController::changeCoverUpload);
    connect(m_createRadioView, &QRadioButton::clicked, this, &YLDesignDialogCoverViewController::changeCreateUpload);
    connect(m_cancelBtnView, &QPushButton::clicked, this, &YLDesignDialogCoverViewController::cancelUpload);
    connect(m_continueUploadBtnView, &QPushButton::clicked, this, &YLDesignDialogCoverViewController::continueUpload);
    YLDesignQuestionDialog::viewDidLoad();

    // setChecked does not emit clicked, so changeCoverUpload does not run here. It could not, as
    // it shows the list, which is made only at the end of this method. The input is therefore
    // hidden by hand below.
    m_coverRadioView->setChecked(true);
    m_createRadioView->setChecked(false);
    m_nameInputView->setText(m_artboardName);
    m_nameInputView->hide();
    createStateListView();
}

void YLDesignDialogCoverViewController::updateLocalizedString()
{
    // Once the texts are in, no fixed frame cuts a line of them.
    const auto fit = qScopeGuard([this] { YLPageKit::fitTexts(this); });
    // The title is the first child made in viewDidLoad, so while it is null none of the widgets
    // below can be filled.
    if (!m_coverTitleTextView)
        return;
    m_coverTitleTextView->setText(YLI18n::localizedString(u"design_view_cover_upload_title"_s));
    m_nameInputView->setPlaceholderText(YLI18n::localizedString(u"design_view_cover_upload_input_placeholder"_s));
    m_coverRadioView->setText(YLI18n::localizedString(u"design_view_cover_upload_radio_cover"_s));
    m_createRadioView->setText(YLI18n::localizedString(u"design_view_cover_upload_radio_create"_s));
    m_continueUploadBtnView->setText(YLI18n::localizedString(u"common_view_btn_continue_upload"_s));
    m_cancelBtnView->setText(YLI18n::localizedString(u"common_view_btn_cancel"_s));
    if (YLI18n::language() == I18N_LANG_EN_US) {
        m_coverTitleTextView->setGeometry(fromBottom(20, 343, 228, 32));
        // Only the x of 118 lasts: the y of 29 worked out here is replaced a few lines below.
        m_coverHelpBtnView->move(118, fromBottom(118, 341, 20, 20).y());
        YLPageKit::setWidth(m_coverRadioView, 168);
        YLPageKit::setWidth(m_createRadioView, 111);
        // The title ends before the help button beside it, which sits just clear of the first choice.
        YLPageKit::setWidth(m_coverTitleTextView, m_coverHelpBtnView->x() - m_coverTitleTextView->x() - 2);
        // With the first choice at y 48 and the button 20 high, this gives 48 - 20 - 1 = 27.
        YLPageKit::setY(m_coverHelpBtnView, m_coverRadioView->y() - m_coverHelpBtnView->height() - 1);
    }
}

void YLDesignDialogCoverViewController::createStateListView()
{
    m_stateListView = new YLListView(this);
    m_stateListView->setObjectName(u"stateListView"_s);
    // This gives y 390 - 56 - 227 = 107, the same left, top and width as the name input. The two
    // share one place, so only one of them may be shown at a time.
    m_stateListView->setGeometry(fromBottom(16, 56, 236, 227));
    YLListViewDelegate delegate;
    delegate.owner = this;
    delegate.selectChange = [this](const YLListNodePtr& node) { selectChange(node); };
    delegate.customRowView = [this](const YLListNodePtr& node, YLListRowView* row) { customRowView(node, row); };
    delegate.customRowStyle = [this](const YLListNodePtr& node, YLListRowView* row) { customRowStyle(node, row); };
    m_stateListView->setDelegate(std::move(delegate));
    m_stateListView->setStripe(false);
    m_stateListView->setRowHeight(32);
    m_stateListView->setCornerRadius(8);
    m_stateListView->setBorderColor(palette().color(QPalette::Mid));
    m_stateListView->setBorderWidth(1);
    // buildListData reads m_states and m_selectState, so both must be set before this method is
    // called.
    m_stateListView->setData(buildListData());
    m_stateListView->show();
}

QList<YLListNodePtr> YLDesignDialogCoverViewController::buildListData() const
{
    QList<YLListNodePtr> nodes;
    const QString selectedID = m_selectState.value(u"_id"_s).toString();
    for (const QVariantMap& state : m_states) {
        auto node = std::make_shared<YLListNode>();
        node->label = state.value(u"name"_s).toString();
        node->nodeID = state.value(u"_id"_s).toString();
        node->disabled = false;
        node->isHover = false;
        // Selection goes by id, not by position, so states with equal ids are all marked when one
        // of them is chosen.
        node->isSelected = node->nodeID == selectedID;
        // The node carries the whole state, which selectChange takes back out when the row is
        // picked.
        node->data = state;
        nodes.append(node);
    }
    return nodes;
}

void YLDesignDialogCoverViewController::customRowView(const YLListNodePtr& node, YLListRowView* rowView)
{
    const int width = rowView->width();
    const int height = rowView->height();
    auto* label = new QLabel(rowView);
    // customRowStyle finds the label and the preview button by their object names, so a rename
    // must be made in both methods.
    label->setObjectName(u"stateNameView"_s);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    // One line of the name at its font, whatever script it is in.
    const int lineHeight = label->fontMetrics().height() + 2;
    // In a row 236 wide the label runs from 5 to 206 and the preview button from 211 to 231,
    // leaving 5 pixels between them and 5 at the right edge.
    label->setGeometry(5, (height - lineHeight) / 2, width - 35, lineHeight);
    // The name is cut to the label's width, so the tooltip below carries it in full.
    label->setText(label->fontMetrics().elidedText(node->label, Qt::ElideRight, width - 35));
    YLPlainText::setToolTip(label, node->label);
    auto* preview = new QPushButton(rowView);
    preview->setObjectName(u"thumPreviewBtn"_s);
    preview->setProperty("identifier", node->nodeID);
    preview->setFlat(true);
    preview->setGeometry(width - 25, (height - 20) / 2, 20, 20);
    preview->setIcon(YLAssets::loadImage(u"yl_icon_magnifier"_s));
    // Without a usable icon the button would be blank, so a text sign takes its place.
    if (preview->icon().isNull())
        preview->setText(u"⌕"_s);
    preview->hide();
    // The click keeps a copy of the id rather than the node, and handleThumViewAction looks the
    // state up again from it.
    const QString stateID = node->nodeID;
    connect(preview, &QPushButton::clicked, this, [this, stateID] { handleThumViewAction(stateID); });
    label->show();
    // A new row gets its colors here, so one that is already selected is highlighted from the
    // start.
    customRowStyle(node, rowView);
}

void YLDesignDialogCoverViewController::customRowStyle(const YLListNodePtr& node, YLListRowView* rowView)
{
    // A disabled row keeps the look it has; buildListData makes no such rows.
    if (!node || !rowView || node->disabled)
        return;
    auto* preview = rowView->findChild<QPushButton*>(u"thumPreviewBtn"_s);
    auto* label = rowView->findChild<QLabel*>(u"stateNameView"_s);
    // The preview button follows hover alone, so a selected row without the pointer on it does not
    // show one.
    if (preview)
        preview->setVisible(node->isHover);
    const QColor accent = YLAppearance::instance()->accentColor();
    // Selected and hovered rows look the same: white text on the accent color. Other rows get a
    // transparent background and the application's text color.
    const bool highlighted = node->isSelected || node->isHover;
    const QColor text = highlighted ? QColor(Qt::white) : QApplication::palette().color(QPalette::WindowText);
    paintRow(rowView, highlighted ? accent : QColor(Qt::transparent), text);
    if (label) {
        // The label gets the text color in its own palette too, so it does not depend on what it
        // inherits from the row.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, text);
        label->setPalette(palette);
    }
}

void YLDesignDialogCoverViewController::selectChange(const YLListNodePtr& node)
{
    // A null node leaves the last choice in place, and continueUpload goes on answering with it.
    if (node)
        m_selectState = node->data.toMap();
}

void YLDesignDialogCoverViewController::changeCoverUpload()
{
    m_stateMethod = u"cover"_s;
    // Clicking a checked radio button that is not exclusive unchecks it. Setting it again keeps
    // one of the two choices on, and does not call this method again because only clicked is
    // connected.
    m_coverRadioView->setChecked(true);
    m_createRadioView->setChecked(false);
    m_nameInputView->hide();
    m_stateListView->show();
}

void YLDesignDialogCoverViewController::changeCreateUpload()
{
    // The state picked in the list is kept, so its id still goes into the answer and going back to
    // covering finds the same choice.
    m_stateMethod = u"create"_s;
    m_coverRadioView->setChecked(false);
    m_createRadioView->setChecked(true);
    m_nameInputView->show();
    m_nameInputView->setFocus();
    m_stateListView->hide();
}

void YLDesignDialogCoverViewController::lookCoverTips()
{
    openDialog(u"YLDesignView"_s, u"YLDesignCoverUploadTipsViewController"_s);
}

void YLDesignDialogCoverViewController::continueUpload()
{
    const bool create = m_stateMethod == u"create"_s;
    // For a picked state with id "7" and name "A", covering answers "7", "A", "cover". Creating
    // with "B" typed answers "7", "B", "create". With no states the pageID is empty.
    const QVariantMap answer{
        {u"pageID"_s, m_selectState.value(u"_id"_s).toString()},
        // A new state's name goes as typed, even empty: the run and the service judge it.
        {u"stateName"_s, create ? m_nameInputView->text() : m_selectState.value(u"name"_s).toString()},
        {u"stateMethod"_s, create ? u"create"_s : u"cover"_s}};
    answerContinue(u"cover"_s, answer);
}

void YLDesignDialogCoverViewController::cancelUpload()
{
    // A cancel carries no answer map, only the key that continueUpload uses too.
    answerCancel(u"cover"_s);
}

void YLDesignDialogCoverViewController::handleThumViewAction(const QString& stateID)
{
    // The first state with this id is used and ends the search. An unknown id opens nothing.
    for (const QVariantMap& state : m_states) {
        if (state.value(u"_id"_s).toString() != stateID)
            continue;
        const QString imageURL = request().completionURL(state.value(u"imageURL"_s).toString());
        // The log gets the address in its redacted form only, while the preview dialog below gets
        // it in full.
        YL_LOG(u"cover image url: %1"_s.arg(YLLog::redactedUrl(imageURL)));
        openDialog(u"YLDesignView"_s, u"YLDesignDialogPreviewImageViewController"_s,
                   QVariantMap{{u"imageURL"_s, imageURL}});
        return;
    }
}
