/*
 * Shows the user's libraries as rows and runs what a row offers: import, update, enable, disable,
 * open and delete. refreshListData turns the libraries into list nodes, and the list calls
 * customRowView back to build each row's widgets. Later changes find those widgets again by
 * library ID and object name, because a row can be rebuilt at any time. A status change goes
 * through setStatus, which keeps the library list, the node, the row and the view model in step.
 * Running imports keep their state as properties on the flow objects, so that a rebuilt row can
 * pick it up. createListView must run before the list is refreshed.
 */
#include "Application/Library/View/YLLibraryHomeListView.h"

#include "Application/Common/YLCommonApi.h"
#include "Application/Common/YLRequest.h"
#include "Application/Library/Model/YLLibraryHelper.h"
#include "Application/Library/View/Dialog/YLLibraryDeleteDialogViewController.h"
#include "Application/Library/View/YLLibraryHomeViewController.h"
#include "Application/Library/View/YLLibraryScenes.h"
#include "Application/Library/ViewModel/LibraryImportFlow/YLLibraryImportFlow.h"
#include "Application/Library/ViewModel/YLLibraryHomeViewModel.h"
#include "YLCore/UIComponent/YLAppearance.h"
#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/UIComponent/YLKitBox.h"
#include "YLCore/UIComponent/YLListView/YLListRowView.h"
#include "YLCore/UIComponent/YLListView/YLListView.h"
#include "YLCore/UIComponent/YLListView/YLListViewDelegate.h"
#include "YLCore/UIComponent/YLProgressView.h"
#include "YLCore/UIComponent/YLSubviews.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPlainText.h"

#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

namespace {

QString text(const QString& key)
{
    return YLI18n::localizedString(key);
}

bool isEnglish()
{
    return YLI18n::language() == I18N_LANG_EN_US;
}

// Cocoa frames of a 76-point row, turned to top-left origins.
QRect rowFrame(int x, int y, int width, int height)
{
    // Cocoa measures y from the bottom edge. The name label at y 36 with height 22 lands at 76 -
    // 36 - 22 = 18 from the top.
    return QRect(x, 76 - y - height, width, height);
}

QColor namedColor(const QString& name, const QColor& fallback)
{
    const QColor color = YLAssets::loadColor(name);
    // A colour that cannot be loaded comes back invalid and is replaced by the caller's fallback.
    return color.isValid() ? color : fallback;
}

QColor rowFill(qint32 index)
{
    // Even rows get a light band and odd rows stay clear, counting from row 0.
    return index % 2 == 0 ? namedColor(u"yl-color-upperSelected"_s, QColor(0, 0, 0, 10))
                          : namedColor(u"yl-color-clear"_s, Qt::transparent);
}

void setLabelColor(QLabel* label, const QColor& color)
{
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// Paints the button in the given colour with white text, or with a plain border when there is no
// colour. The choice is also kept in the "bezelColor" property, with alpha; an empty string there
// means the plain look.
void setBezel(QPushButton* button, const std::optional<QColor>& color)
{
    if (!button)
        return;
    button->setProperty("bezelColor", color ? color->name(QColor::HexArgb) : QString());
    button->setStyleSheet(color ? u"QPushButton { background: %1; color: white; border-radius: 4px; }"
                                  u"QPushButton:disabled { color: #ddd; }"_s.arg(color->name())
                                : u"QPushButton { border: 1px solid palette(mid); border-radius: 4px; }"_s);
}

void setDotColor(QWidget* dot, const QColor& color)
{
    // Callers hold the dot as a plain QWidget; a null pointer or another widget type is passed
    // over.
    if (auto* box = qobject_cast<YLKitBox*>(dot))
        box->setFillColor(color);
}

// The row's box; a rebuilt row still holds its earlier box until that is released.
YLKitBox* currentBox(QWidget* row)
{
    if (!row)
        return nullptr;
    // Only direct children count, and a box already marked as removed is skipped, so callers reach
    // the widgets now in use during a rebuild.
    for (YLKitBox* box : row->findChildren<YLKitBox*>(u"rowBox"_s, Qt::FindDirectChildrenOnly)) {
        if (!YLSubviews::isRemoved(box))
            return box;
    }
    return nullptr;
}

// "yyyy-MM-dd" in local time from the service's UTC time.
QString uploadDate(const QString& fileUpdateTime)
{
    // The quoted Z is matched as a plain letter and sets no time zone. The milliseconds are part
    // of the format, so a time without them does not parse and gives an empty date.
    QDateTime date = QDateTime::fromString(fileUpdateTime, u"yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"_s);
    if (!date.isValid())
        return {};
    // Marks the parsed clock time as UTC without shifting it; the conversion happens in the next
    // step. At UTC+8, 2024-05-01T20:00:00.000Z therefore shows as 2024-05-02.
    date.setTimeZone(QTimeZone::utc());
    return date.toLocalTime().toString(u"yyyy-MM-dd"_s);
}

} // namespace

// The view controller is the QObject parent and so owns this object. The request is held by
// reference and must outlive it.
YLLibraryHomeListView::YLLibraryHomeListView(YLLibraryHomeViewController* viewController, YLRequest& request)
    : QObject(viewController), m_viewController(viewController), m_request(request)
{
}

YLLibraryHomeListView::~YLLibraryHomeListView()
{
    // The flows' callbacks hold a plain pointer to this object, so the flows are cancelled before
    // it goes.
    cancelAllImportFlows();
}

// Finds the empty-state view and the upload button among the page's direct children by object
// name, then adds the list. Either may be absent, which is why later uses check for null.
void YLLibraryHomeListView::createListView(QWidget* view)
{
    for (QObject* child : view->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        if (widget->objectName() == u"library_list_empty"_s)
            m_listEmptyView = widget;
        else if (widget->objectName() == u"library_upload_btn"_s)
            m_uploadBtnView = widget;
    }
    m_listView = new YLListView(view);
    m_listView->setObjectName(u"libraryListView"_s);
    // Cocoa's 20, 50, 480, 420 in a 512-point page.
    m_listView->setGeometry(20, view->height() - 50 - 420, 480, 420);
    // The list's own stripes stay off because each row box paints its band through rowFill.
    m_listView->setStripe(false);
    m_listView->setRowHeight(76);
    m_listView->setCornerRadius(0);
    m_listView->setBorderColor(YLAppearance::instance()->placeholderColor());
    m_listView->setBorderWidth(1);
    m_listView->setFillColor(namedColor(u"yl-color-bgPop"_s, view->palette().color(QPalette::Base)));
    YLListViewDelegate delegate;
    delegate.owner = this;
    delegate.customRowView = [this](const YLListNodePtr& node, YLListRowView* row) { customRowView(node, row); };
    // Does nothing on purpose: selection colours are applied by updateRowStyle from the menu
    // handlers.
    delegate.customRowStyle = [](const YLListNodePtr&, YLListRowView*) {};
    m_listView->setDelegate(delegate);
    // The page starts in its empty state and stays there until refreshListData brings libraries.
    m_listView->setData({});
    m_listView->hide();
    if (m_uploadBtnView)
        m_uploadBtnView->hide();
    if (m_listEmptyView)
        m_listEmptyView->show();
    updateLocalizedString(view);
}

// Only the empty-state texts are renewed here; row texts are looked up when a row is built or its
// status changes.
void YLLibraryHomeListView::updateLocalizedString(QWidget*)
{
    if (!m_listEmptyView)
        return;
    if (auto* title = m_listEmptyView->findChild<QLabel*>(u"emptyTitleView"_s))
        title->setText(text(u"library_view_home_empty_title"_s));
    if (auto* content = m_listEmptyView->findChild<QLabel*>(u"emptyContentView"_s))
        content->setText(text(u"library_view_home_empty_content"_s));
    if (auto* button = m_listEmptyView->findChild<QPushButton*>(u"emptyUploadBtnView"_s))
        button->setText(text(u"library_view_home_empty_button_upload"_s));
}

void YLLibraryHomeListView::refreshListData(const QList<YLLibraryInfo>& libraries)
{
    // Stored first, because the row handlers look libraries up in this list by ID.
    m_libraries = libraries;
    m_listView->updateData(buildListData(libraries));
    // The list and the empty view take turns: one library is enough to show the list and hide the
    // other.
    const bool any = !libraries.isEmpty();
    m_listView->setVisible(any);
    if (m_uploadBtnView)
        m_uploadBtnView->setVisible(any);
    if (m_listEmptyView)
        m_listEmptyView->setVisible(!any);
}

QList<YLListNodePtr> YLLibraryHomeListView::buildListData(const QList<YLLibraryInfo>& libraries)
{
    QList<YLListNodePtr> nodes;
    for (qsizetype i = 0; i < libraries.size(); ++i) {
        auto node = std::make_shared<YLListNode>(libraries.at(i).name);
        // The position decides the row's background band.
        node->index = qint32(i);
        node->nodeID = libraries.at(i).libID;
        // The node carries a copy, so a later change to m_libraries does not reach it; setStatus
        // writes the copy again.
        node->data = QVariant::fromValue(libraries.at(i));
        nodes.append(node);
    }
    return nodes;
}

// Builds all widgets of one row inside a fresh box. The object names set here are the keys by
// which rowBox, statusButton, updateDot, progressRing and rowMenu find them later, so a name must
// change in both places.
void YLLibraryHomeListView::customRowView(const YLListNodePtr& node, YLListRowView* rowView)
{
    const YLLibraryInfo library = node->data.value<YLLibraryInfo>();
    // English gets a wider button, 76 instead of 64, and narrower labels. Both buttons end at x
    // 464: 388 + 76 and 400 + 64.
    const bool english = isEnglish();
    auto* box = new YLKitBox(rowView);
    box->setObjectName(u"rowBox"_s);
    box->setGeometry(0, 0, 480, 76);
    box->setFillColor(rowFill(node->index));

    auto* cover = new QLabel(box);
    cover->setObjectName(u"coverView"_s);
    cover->setGeometry(rowFrame(16, 18, 40, 40));
    cover->setAlignment(Qt::AlignCenter);
    cover->setStyleSheet(u"QLabel { background: white; border-radius: 4px; }"_s);
    if (!library.coverUrl.isEmpty()) {
        // The loader is a child of the cover label and is deleted with it when the row goes.
        auto* api = new YLCommonApi(m_request, cover);
        // The image can arrive after the row was rebuilt, so the callback checks a guarded
        // pointer. Data that is no image, or a failed load, leaves the white tile. An 80 by 40
        // picture is scaled to 40 by 20 and centred.
        QPointer<QLabel> target = cover;
        api->loadImage(
            m_request.completionURL(library.coverUrl), cover,
            [target](const QByteArray& data) {
                const QImage image = QImage::fromData(data);
                if (target && !image.isNull())
                    target->setPixmap(
                        QPixmap::fromImage(image.scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            },
            [](const YLError&) {});
    }

    auto* name = new QLabel(box);
    name->setObjectName(u"nameView"_s);
    // Plain text keeps markup in a library name from being rendered.
    name->setTextFormat(Qt::PlainText);
    name->setGeometry(rowFrame(66, 36, english ? 288 : 300, 22));
    QFont nameFont = name->font();
    nameFont.setPixelSize(14);
    name->setFont(nameFont);
    name->setText(node->label);
    YLPlainText::setToolTip(name, node->label);

    auto* info = new QLabel(box);
    info->setObjectName(u"infoView"_s);
    info->setTextFormat(Qt::PlainText);
    info->setGeometry(rowFrame(66, 17, english ? 288 : 300, 16));
    QFont infoFont = info->font();
    infoFont.setPixelSize(12);
    info->setFont(infoFont);
    // The four values go in with one arg call, which replaces all markers in a single pass; a "%1"
    // inside a user name is therefore left as it is.
    const QString infoText =
        u"v%1 · %2%3%4"_s.arg(library.version, library.updateUserName, text(u"library_view_home_list_info_update"_s),
                              uploadDate(library.fileUpdateTime));
    info->setText(infoText);
    YLPlainText::setToolTip(info, infoText);

    auto* button = new QPushButton(box);
    button->setObjectName(u"operatorBtnView"_s);
    // handleRowOperatorClick reads the library ID from here, so it needs no pointer to the node.
    button->setProperty("identifier", node->nodeID);
    button->setGeometry(rowFrame(english ? 388 : 400, 23, english ? 76 : 64, 30));
    connect(button, &QPushButton::clicked, this, [this, button] { handleRowOperatorClick(button); });

    auto* dot = new YLKitBox(box);
    dot->setObjectName(u"updateDotView"_s);
    // A 4 by 4 dot at (458, 22), on the upper right corner of the button.
    dot->setGeometry(rowFrame(458, 50, 4, 4));
    dot->setCornerRadius(2);
    setDotColor(dot, Qt::red);

    auto* ring = new YLProgressView(box);
    ring->setObjectName(u"importProgressView"_s);
    // The ring's centre, (432, 38), is that of the 64-wide button it replaces during an import.
    ring->setGeometry(rowFrame(420, 26, 24, 24));
    ring->setShowText(false);
    ring->setProgress(0);
    ring->setLineWidth(4);
    ring->hide();

    // The order of the two actions matters: updateMenuAuth takes open as the first and delete as
    // the second, and the menu handlers read the library ID from the first.
    auto* menu = new QMenu(box);
    menu->setObjectName(u"rowMenu"_s);
    QAction* open = menu->addAction(text(u"library_view_home_list_menu_open"_s));
    open->setObjectName(u"menuOpen"_s);
    // handleMenuAction tells the actions apart by this number, 1 for open and 2 for delete.
    open->setData(1);
    open->setProperty("identifier", library.libID);
    QAction* remove = menu->addAction(text(u"library_view_home_list_menu_delete"_s));
    remove->setObjectName(u"menuDelete"_s);
    remove->setData(2);
    remove->setProperty("identifier", library.libID);
    const MenuAuth auth = menuAuth(library);
    open->setEnabled(auth.openEnabled);
    remove->setEnabled(auth.deleteEnabled);
    connect(menu, &QMenu::triggered, this, &YLLibraryHomeListView::handleMenuAction);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { menuWillOpen(menu); });
    connect(menu, &QMenu::aboutToHide, this, [this, menu] { menuDidClose(menu); });
    // Without this policy the box would not emit customContextMenuRequested.
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, menu,
            [box, menu](const QPoint& point) { menu->popup(box->mapToGlobal(point)); });

    // Must come before updateRowStyle, which reads the "status" property that this call puts on
    // the button.
    updateOperatorBtnViewStatus(library.status, button, dot);
    updateRowStyle(node, rowView);
    // A row redrawn while shown does not show new children by itself.
    box->show();
    // A row rebuilt while its import runs keeps showing the import.
    for (YLLibraryImportFlow* flow : m_importFlows) {
        // Finished flows stay in the list until cancelAllImportFlows, so they have to be skipped
        // here, as do cancelled ones. A flow that has not reported yet has no "percent" property
        // and starts the ring at 0.
        if (flow->property("libID").toString() == library.libID && !flow->isCancel() &&
            !flow->property("finished").toBool()) {
            button->hide();
            button->setEnabled(false);
            dot->hide();
            ring->show();
            ring->updateProgrss(flow->property("percent").toDouble());
        }
    }
}

// Maps a status to its button title and two flags. Update sets both flags and enabled sets
// neither. An unknown status gives no look, and callers then leave the row as it is.
std::optional<YLLibraryHomeListView::StatusLook> YLLibraryHomeListView::statusLook(const QString& status)
{
    if (status == LIBRARY_ITEM_STATUS_IMPORT)
        return StatusLook{u"library_view_home_list_button_import"_s, false, true};
    if (status == LIBRARY_ITEM_STATUS_UPDATE)
        return StatusLook{u"library_view_home_list_button_update"_s, true, true};
    if (status == LIBRARY_ITEM_STATUS_ENABLE)
        return StatusLook{u"library_view_home_list_button_enable"_s, false, true};
    if (status == LIBRARY_ITEM_STATUS_ENABLED)
        return StatusLook{u"library_view_home_list_button_enabled"_s, false, false};
    return std::nullopt;
}

YLLibraryHomeListView::MenuAuth YLLibraryHomeListView::menuAuth(const YLLibraryInfo& library)
{
    // The import status means there is no local copy to open, and deleting would touch the cloud
    // library, so that needs the editable flag. Any other status allows both actions, whatever the
    // flag says.
    const bool onlyInCloud = library.status == LIBRARY_ITEM_STATUS_IMPORT;
    return MenuAuth{!onlyInCloud, !onlyInCloud || library.editable};
}

void YLLibraryHomeListView::updateOperatorBtnViewStatus(const QString& status, QPushButton* button, QWidget* dot)
{
    const std::optional<StatusLook> look = statusLook(status);
    if (!look || !button)
        return;
    button->setText(text(look->titleKey));
    // Kept so that updateRowStyle can restore the look when the row is no longer selected.
    button->setProperty("status", status);
    // A null dot means that its visibility should stay as it is.
    if (dot)
        dot->setVisible(look->dotShown);
    setBezel(button, look->accentBezel ? std::optional<QColor>(YLAppearance::instance()->accentColor()) : std::nullopt);
}

void YLLibraryHomeListView::updateMenuAuth(const YLLibraryInfo& library)
{
    // The row may not be built at the moment; customRowView sets the same rights when it builds
    // one.
    QMenu* menu = rowMenu(library.libID);
    if (!menu || menu->actions().size() < 2)
        return;
    const MenuAuth auth = menuAuth(library);
    menu->actions().at(0)->setEnabled(auth.openEnabled);
    menu->actions().at(1)->setEnabled(auth.deleteEnabled);
}

void YLLibraryHomeListView::updateRowStyle(const YLListNodePtr& node, YLListRowView* rowView)
{
    YLKitBox* box = currentBox(rowView);
    if (!box)
        return;
    auto* name = box->findChild<QLabel*>(u"nameView"_s);
    auto* info = box->findChild<QLabel*>(u"infoView"_s);
    auto* button = box->findChild<QPushButton*>(u"operatorBtnView"_s);
    QWidget* dot = box->findChild<QWidget*>(u"updateDotView"_s);
    // A selected row turns to the accent colour with white text and a white dot. The button gets
    // the plain bezel but keeps its title and "status" property for the way back.
    if (node->isSelected) {
        box->setFillColor(YLAppearance::instance()->accentColor());
        setLabelColor(name, Qt::white);
        setLabelColor(info, Qt::white);
        setBezel(button, std::nullopt);
        setDotColor(dot, Qt::white);
        return;
    }
    setLabelColor(name, YLAppearance::instance()->labelColor());
    setLabelColor(info, YLAppearance::instance()->placeholderColor());
    setDotColor(dot, Qt::red);
    // No dot is passed, so a dot hidden by a running import stays hidden.
    if (button)
        updateOperatorBtnViewStatus(button->property("status").toString(), button, nullptr);
    box->setFillColor(rowFill(node->index));
}

void YLLibraryHomeListView::menuWillOpen(QMenu* menu)
{
    if (!menu || menu->actions().isEmpty())
        return;
    const QString libID = menu->actions().first()->property("identifier").toString();
    // The node is looked up by ID each time, since a refresh may have replaced or dropped it.
    const YLListNodePtr node = m_listView->getItemNodeByNodeID(libID);
    if (!node)
        return;
    node->isSelected = true;
    // Marks the row whose menu is open; menuDidClose takes the mark away again.
    updateRowStyle(node, m_listView->getItemViewByNodeID(libID));
}

void YLLibraryHomeListView::menuDidClose(QMenu* menu)
{
    if (!menu || menu->actions().isEmpty())
        return;
    const QString libID = menu->actions().first()->property("identifier").toString();
    const YLListNodePtr node = m_listView->getItemNodeByNodeID(libID);
    if (!node)
        return;
    // Cleared before updateRowStyle, which picks the colours from this flag.
    node->isSelected = false;
    updateRowStyle(node, m_listView->getItemViewByNodeID(libID));
}

// Returns the first match as a pointer into m_libraries. It holds until that list is replaced, as
// refreshListData does, so it must not be kept.
YLLibraryInfo* YLLibraryHomeListView::libraryWithID(const QString& libID)
{
    for (YLLibraryInfo& library : m_libraries) {
        if (library.libID == libID)
            return &library;
    }
    return nullptr;
}

// Changes a library's status everywhere it is held. An ID that is no longer listed is ignored.
void YLLibraryHomeListView::setStatus(const QString& libID, const QString& status)
{
    YLLibraryInfo* library = libraryWithID(libID);
    if (!library)
        return;
    library->status = status;
    // A row rebuilt later is drawn from the node, so the node needs the new status too.
    if (const YLListNodePtr node = m_listView->getItemNodeByNodeID(libID))
        node->data = QVariant::fromValue(*library);
    updateOperatorBtnViewStatus(status, statusButton(libID), updateDot(libID));
    updateMenuAuth(*library);
    // The view model's list holds the same libraries.
    if (m_viewController && m_viewController->viewModel())
        m_viewController->viewModel()->setLibraries(m_libraries);
}

void YLLibraryHomeListView::showToast(const QString& message)
{
    if (m_viewController)
        m_viewController->message(message);
}

void YLLibraryHomeListView::handleRowOperatorClick(QPushButton* button)
{
    const QString libID = button->property("identifier").toString();
    YLLibraryInfo* library = libraryWithID(libID);
    if (!library)
        return;
    // Blocks a second click while the action runs. The enable branch unlocks the button at its
    // end; an import leaves that to the flow's completion callback.
    button->setEnabled(false);
    const QString status = library->status;
    if (status == LIBRARY_ITEM_STATUS_IMPORT || status == LIBRARY_ITEM_STATUS_UPDATE) {
        importLibraryTask(*library);
        return;
    }
    if (status == LIBRARY_ITEM_STATUS_ENABLE || status == LIBRARY_ITEM_STATUS_ENABLED) {
        // The status names what the button offers: enable means the library is off and a click
        // turns it on, enabled means a click turns it off. The status changes just when the helper
        // succeeds; otherwise a toast is shown.
        const bool enable = status == LIBRARY_ITEM_STATUS_ENABLE;
        if (YLLibraryHelper::changeLibraryEnable(library->name, enable))
            setStatus(libID, enable ? LIBRARY_ITEM_STATUS_ENABLED : LIBRARY_ITEM_STATUS_ENABLE);
        else
            showToast(text(enable ? u"library_tips_enable_library_fail"_s : u"library_tips_disable_library_fail"_s));
        button->setEnabled(true);
    }
}

void YLLibraryHomeListView::importLibraryTask(const YLLibraryInfo& library)
{
    // Copied because the callbacks run after the library reference may have become invalid.
    const QString libID = library.libID;
    // The ring takes the place of the button and the dot. Each is looked up separately and may be
    // missing if the row is not built.
    if (QPushButton* button = statusButton(libID)) {
        button->hide();
        button->setEnabled(false);
    }
    if (QWidget* dot = updateDot(libID))
        dot->hide();
    if (YLProgressView* ring = progressRing(libID)) {
        ring->updateProgrss(0);
        ring->show();
    }
    YLLibraryImportParam param;
    param.url = library.fileUrl;
    param.libID = libID;
    param.fileId = library.fileId;
    param.fileName = library.name;
    param.fileUpdateAt = library.fileUpdateTime;

    auto* flow = new YLLibraryImportFlow(m_request, this);
    // customRowView matches a running flow to its row through this property.
    flow->setProperty("libID", libID);
    m_importFlows.append(flow);
    // The callbacks check this pointer, because the flow may be deleted before they run.
    QPointer<YLLibraryImportFlow> guard = flow;
    flow->importLibrary(
        param,
        [this, guard, libID](int percent) {
            // Stored on the flow so that a row rebuilt halfway shows 40 again and not 0.
            if (guard)
                guard->setProperty("percent", percent);
            updateImportProgressView(libID, percent);
        },
        [this, guard, libID](const std::optional<QString>& message) {
            // After a cancel the outcome no longer matters, and the list may be on its way out, so
            // nothing here is touched.
            if (!guard || guard->isCancel())
                return;
            // Set before the row is changed, so that a rebuild from now on shows the button and
            // not the ring.
            guard->setProperty("finished", true);
            // The widgets are looked up again by ID, since the row may have been rebuilt since the
            // import began.
            if (QPushButton* button = statusButton(libID)) {
                button->show();
                button->setEnabled(true);
            }
            if (YLProgressView* ring = progressRing(libID))
                ring->hide();
            // A message means the import failed. The library keeps its status, and drawing that
            // status again brings back the dot that was hidden at the start.
            if (message) {
                showToast(*message);
                if (const YLLibraryInfo* current = libraryWithID(libID))
                    updateOperatorBtnViewStatus(current->status, statusButton(libID), updateDot(libID));
                return;
            }
            // A finished import counts as enabled, for a first import and an update alike.
            setStatus(libID, LIBRARY_ITEM_STATUS_ENABLED);
        });
}

void YLLibraryHomeListView::updateImportProgressView(const QString& libID, double progress)
{
    // With no row on screen the value is dropped here; the flow's "percent" property still has it.
    if (YLProgressView* ring = progressRing(libID))
        ring->updateProgrss(progress);
}

void YLLibraryHomeListView::handleMenuAction(QAction* item)
{
    const QString libID = item->property("identifier").toString();
    const YLLibraryInfo* library = libraryWithID(libID);
    if (!library || !m_viewController)
        return;
    if (item->data().toInt() == 1) {
        // The open call reports back later, so the page is held by a guarded pointer and may be
        // gone by then. An empty error text means success.
        QPointer<YLLibraryHomeViewController> page = m_viewController;
        YLLibraryHelper::openDocumentByPath(YLLibraryHelper::libraryFilePath(library->name),
                                            [page](const QString& error) {
                                                if (page && !error.isEmpty())
                                                    page->message(text(u"library_tips_open_library_fail"_s));
                                            });
        return;
    }
    YLLibraryDeleteDialogParam param;
    // The dialog gets its own copy, which stays valid when the list is refreshed behind it.
    param.library = *library;
    // The dialog can outlast this list, so its callback checks before it reports to
    // libraryDeleted.
    QPointer<YLLibraryHomeListView> list = this;
    param.callback = [list, libID](bool cloudDeleted, const std::optional<YLError>& error) {
        if (list)
            list->libraryDeleted(libID, cloudDeleted, error);
    };
    m_viewController->openDialog(YLLibraryScenes::Storyboard, u"YLLibraryDeleteDialogViewController"_s,
                                 QVariant::fromValue(param));
}

void YLLibraryHomeListView::libraryDeleted(const QString& libID, bool cloudDeleted, const std::optional<YLError>& error)
{
    const YLLibraryInfo* library = libraryWithID(libID);
    if (!library)
        return;
    if (error) {
        // A copy already taken out of the host can be imported again; the cloud library stays listed.
        if (library->status != LIBRARY_ITEM_STATUS_IMPORT)
            setStatus(libID, LIBRARY_ITEM_STATUS_IMPORT);
        showToast(error->message);
        return;
    }
    // The local copy is gone in either case. If the cloud library remains, the row stays and
    // offers import again.
    setStatus(libID, LIBRARY_ITEM_STATUS_IMPORT);
    if (!cloudDeleted)
        return;
    // Works on a copy, because refreshListData replaces m_libraries; after that call the library
    // pointer found above is no longer valid. Removing the last entry brings back the empty view.
    QList<YLLibraryInfo> remaining = m_libraries;
    remaining.removeIf([&](const YLLibraryInfo& entry) { return entry.libID == libID; });
    refreshListData(remaining);
    if (m_viewController && m_viewController->viewModel())
        m_viewController->viewModel()->setLibraries(remaining);
}

void YLLibraryHomeListView::cancelAllImportFlows()
{
    for (YLLibraryImportFlow* flow : std::as_const(m_importFlows)) {
        // A flow that was cancelled before is not cancelled twice.
        if (!flow->isCancel())
            flow->cancelImportFlow();
        // Deletion waits for the event loop, so a flow that is still inside one of its own calls
        // can return first.
        flow->deleteLater();
    }
    // The pointers would dangle once the deletions run.
    m_importFlows.clear();
}

// Gives null before the list exists, for an unknown ID and for a row without a current box. The
// four lookups below pass that null on, so their callers must check the result.
QWidget* YLLibraryHomeListView::rowBox(const QString& libID) const
{
    return currentBox(m_listView ? m_listView->getItemViewByNodeID(libID) : nullptr);
}

QPushButton* YLLibraryHomeListView::statusButton(const QString& libID) const
{
    QWidget* box = rowBox(libID);
    return box ? box->findChild<QPushButton*>(u"operatorBtnView"_s) : nullptr;
}

QWidget* YLLibraryHomeListView::updateDot(const QString& libID) const
{
    QWidget* box = rowBox(libID);
    return box ? box->findChild<QWidget*>(u"updateDotView"_s) : nullptr;
}

YLProgressView* YLLibraryHomeListView::progressRing(const QString& libID) const
{
    QWidget* box = rowBox(libID);
    return box ? box->findChild<YLProgressView*>(u"importProgressView"_s) : nullptr;
}

QMenu* YLLibraryHomeListView::rowMenu(const QString& libID) const
{
    QWidget* box = rowBox(libID);
    return box ? box->findChild<QMenu*>(u"rowMenu"_s) : nullptr;
}
