#include "YLBuildPaths.h"
#include "Application/Asset/View/Dialog/YLAssetAddGroupViewController.h"
#include "Application/Asset/View/Dialog/YLAssetAddResourceViewController.h"
#include "Application/Asset/View/Dialog/YLAssetCoverResourceViewController.h"
#include "Application/Asset/View/Dialog/YLAssetDeleteGroupViewController.h"
#include "Application/Asset/View/Dialog/YLAssetDeleteResourceViewController.h"
#include "Application/Asset/View/Dialog/YLAssetModifyGroupDescViewController.h"
#include "Application/Asset/View/Dialog/YLAssetModifyGroupNameViewController.h"
#include "Application/Asset/View/Dialog/YLAssetRenameResourceViewController.h"
#include "Application/Asset/View/Dialog/YLAssetUpdateSharedStyleTipsViewController.h"
#include "YLCore/UIComponent/YLAssetsViewController.h"
#include "YLCore/UIComponent/YLBoxView.h"
#include "YLCore/UIComponent/YLViewGeometry.h"

#include "YLAssetItemsTestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class YLAssetDialogsTest : public YLAssetItemsTest
{
protected:
    // Creates a dialog the way the tests need it: the view model and the parameters are set first
    // and the view is loaded last, so it is built with both in place. The caller owns the result.
    // Calling it without an argument gives an invalid QVariant, and then no router parameters are
    // set.
    template <typename Dialog> std::unique_ptr<Dialog> open(const QVariant& param = {})
    {
        auto dialog = std::make_unique<Dialog>();
        dialog->setHomeViewModel(m_model.get());
        if (param.isValid())
            dialog->setViewRouterParams(QVariantMap{{u"dialogParam"_s, param}});
        dialog->loadViewIfNeeded();
        return dialog;
    }

    // Saves a picture of the widget for people to look at. No check compares it, so a changed look
    // does not fail a test.
    static void shoot(QWidget* widget, const QString& name)
    {
        QDir().mkpath(QStringLiteral(YL_SCREENSHOT_DIR));
        widget->grab().save(QStringLiteral(YL_SCREENSHOT_DIR "/") + name + u".png"_s);
    }
};

} // namespace

// Adding a group under a type puts it first among the type's children and selects it. The type
// node then takes over the new group's items and record, because it stands for its first group.
TEST_F(YLAssetDialogsTest, addGroupUnderATypeSelectsItAndMirrorsTheType)
{
    loadLibrary();
    const YLAssetTreeNodePtr colors = node(u"color"_s);
    ASSERT_TRUE(colors);
    const qsizetype before = colors->children.size();
    auto dialog = open<YLAssetAddGroupViewController>(QVariantMap{{u"libID"_s, u"lib-asset-1"_s},
                                                                  {u"module"_s, u"color"_s},
                                                                  {u"collectionID"_s, u"color"_s},
                                                                  {u"treeNode"_s, QVariant::fromValue(colors)}});
    const QString base = YLI18n::localizedString(u"asset_view_dialog_new_group_default"_s);
    EXPECT_EQ(dialog->inputView()->text(), base);
    // The proposed name is usable as it is, so OK is on without any typing.
    EXPECT_TRUE(dialog->okButton()->isEnabled());

    // The spies are made before the click so that no signal is missed.
    QSignalSpy closed(dialog.get(), &YLAssetDialogViewController::dialogClosed);
    QSignalSpy changed(m_model.get(), &YLAssetHomeViewModel::updateView);
    dialog->inputView()->setText(u"  Fresh  "_s);
    dialog->okButton()->click();
    YL_TRY_VERIFY(!closed.isEmpty());
    ASSERT_EQ(colors->children.size(), before + 1);
    const YLAssetTreeNodePtr added = colors->children.first();
    EXPECT_EQ(added->name, u"  Fresh  "_s); // sent as typed
    EXPECT_EQ(m_model->selectedGroup(), added);
    // Compares the items pointers: the type node shares the list with its first group and does not
    // hold a copy.
    EXPECT_EQ(colors->items, added->items);
    EXPECT_EQ(colors->data.value(u"_id"_s), added->_id);
    // Exactly these two notifications, in this order: the list first, then the insertion into the
    // tree.
    EXPECT_EQ(keys(changed), (QStringList{ASSET_UPDATE_VIEW_HOME_LIST, ASSET_UPDATE_VIEW_HOME_TREE_INSERT}));
    EXPECT_EQ(received(u"PUT"_s, u"/add/color"_s).size(), 1);

    // The next proposal skips the names now taken.
    auto second = open<YLAssetAddGroupViewController>(
        QVariantMap{{u"collectionID"_s, u"color"_s}, {u"treeNode"_s, QVariant::fromValue(colors)}});
    // The dialog was opened while the group was still called Fresh. The rename counts all the
    // same, because defaultGroupName() looks at the siblings' names when it is called, and with
    // base taken it answers base followed by 1.
    added->name = base;
    EXPECT_EQ(second->defaultGroupName(), base + u"1"_s);
}

// A refusal by the server and a lost connection each show a toast of their own, keep the dialog
// open and add no group to the tree.
TEST_F(YLAssetDialogsTest, refusedOrDroppedRequestsLeaveTheDialogOpen)
{
    loadLibrary();
    const YLAssetTreeNodePtr colors = node(u"color"_s);
    const qsizetype before = colors->children.size();
    auto dialog = open<YLAssetAddGroupViewController>(QVariantMap{{u"libID"_s, u"lib-asset-1"_s},
                                                                  {u"module"_s, u"color"_s},
                                                                  {u"collectionID"_s, u"color"_s},
                                                                  {u"treeNode"_s, QVariant::fromValue(colors)}});
    QSignalSpy closed(dialog.get(), &YLAssetDialogViewController::dialogClosed);
    QSignalSpy changed(m_model.get(), &YLAssetHomeViewModel::updateView);

    m_standin.scriptApi(u"PUT"_s, u"qv/lib/lib-asset-1/add/color"_s, YLStandinReply::envelope(412, u"no"_s));
    dialog->okButton()->click();
    // The spy keeps collecting, so the count of toasts goes from 1 to 2 over the two failures and
    // tells when each request has finished.
    YL_TRY_VERIFY(toasts(changed).size() == 1);
    m_standin.scriptApi(u"PUT"_s, u"qv/lib/lib-asset-1/add/color"_s, YLStandinReply::dropped());
    dialog->okButton()->click();
    YL_TRY_VERIFY(toasts(changed).size() == 2);
    EXPECT_EQ(toasts(changed), (QStringList{YLI18n::localizedString(u"asset_tips_no_auth"_s),
                                            YLI18n::localizedString(u"common_http_error_request_desc"_s)}));
    EXPECT_TRUE(closed.isEmpty());
    EXPECT_EQ(colors->children.size(), before);

    // A third press goes through, and only once.
    const qsizetype sent = received(u"PUT"_s, u"/add/color"_s).size();
    dialog->okButton()->click();
    // The second press comes while the first request is still running and must not send another.
    dialog->okButton()->click();
    YL_TRY_VERIFY(!closed.isEmpty());
    EXPECT_EQ(colors->children.size(), before + 1);
    EXPECT_EQ(received(u"PUT"_s, u"/add/color"_s).size(), sent + 1);
}

// The dialog edits the selected group, so it takes no parameters. OK needs a name that is valid
// and differs from the present one.
TEST_F(YLAssetDialogsTest, renameKeepsOkOffUntilTheNameChanges)
{
    loadLibrary();
    m_model->setSelectedGroup(node(u"grp-color-brand"_s));
    auto dialog = open<YLAssetModifyGroupNameViewController>();
    EXPECT_EQ(dialog->inputView()->text(), u"Brand"_s);
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    // Spaces at the ends do not count as a change, so "  Brand " leaves OK off without an error.
    // Twenty characters pass and twenty-one show the error, as do spaces alone. The changed row
    // has to stay last, because its text is what the click after the loop sends.
    const struct
    {
        const char* name;
        QString text;
        bool ok;
        bool error;
    } rows[] = {
        {"same", u"Brand"_s, false, false},         {"same with spaces", u"  Brand "_s, false, false},
        {"twenty", QString(20, u'b'), true, false}, {"twenty-one", QString(21, u'b'), false, true},
        {"spaces only", u"   "_s, false, true},     {"changed", u"Brand 2"_s, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        dialog->inputView()->setText(row.text);
        EXPECT_EQ(dialog->okButton()->isEnabled(), row.ok);
        // The dialog is not shown here, so isVisible() would be false for every child. isHidden()
        // tells whether the error view itself was hidden.
        EXPECT_EQ(!dialog->errorView()->isHidden(), row.error);
    }
    QSignalSpy closed(dialog.get(), &YLAssetDialogViewController::dialogClosed);
    dialog->okButton()->click();
    YL_TRY_VERIFY(!closed.isEmpty());
    EXPECT_EQ(m_model->selectedGroup()->name, u"Brand 2"_s);
    // The name is kept twice, in the node's name and in its data record, and both have to follow
    // the rename.
    EXPECT_EQ(node(u"grp-color-brand"_s)->data.value(u"name"_s), u"Brand 2"_s);
    // The type node stands for its first group: it shows the new name at once.
    EXPECT_EQ(node(u"color"_s)->data.value(u"name"_s), u"Brand 2"_s);
    const auto bodies = received(u"POST"_s, u"/update/color/grp-color-brand"_s);
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(bodies[0].value(u"name"_s).toString(), u"Brand 2"_s);

    // A group that is not its type's first leaves the type node's name alone.
    m_model->setSelectedGroup(node(u"grp-color-accent"_s));
    ASSERT_TRUE(m_model->selectedGroup());
    auto nested = open<YLAssetModifyGroupNameViewController>();
    QSignalSpy nestedClosed(nested.get(), &YLAssetDialogViewController::dialogClosed);
    nested->inputView()->setText(u"Accent 2"_s);
    nested->okButton()->click();
    YL_TRY_VERIFY(!nestedClosed.isEmpty());
    EXPECT_EQ(node(u"grp-color-accent"_s)->name, u"Accent 2"_s);
    EXPECT_EQ(node(u"color"_s)->data.value(u"name"_s), u"Brand 2"_s);
}

// 800 characters is the last length allowed. At 801 OK goes off, the error shows and the counter
// turns red, and a shorter text brings OK back so that it can be sent.
TEST_F(YLAssetDialogsTest, descriptionCountsUpTo800)
{
    loadLibrary();
    m_model->setSelectedGroup(node(u"grp-color-brand"_s));
    auto dialog = open<YLAssetModifyGroupDescViewController>();
    // The group starts without a description, so the counter begins at 0.
    EXPECT_EQ(dialog->lengthView()->text(), u"0/800"_s);
    dialog->inputView()->setPlainText(QString(800, u'd'));
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    EXPECT_TRUE(dialog->errorView()->isHidden());
    EXPECT_EQ(dialog->lengthView()->text(), u"800/800"_s);
    dialog->inputView()->setPlainText(QString(801, u'd'));
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    EXPECT_FALSE(dialog->errorView()->isHidden());
    EXPECT_EQ(dialog->lengthView()->palette().color(QPalette::WindowText), QColor(Qt::red));
    dialog->inputView()->setPlainText(u"Brand colours"_s);
    QSignalSpy closed(dialog.get(), &YLAssetDialogViewController::dialogClosed);
    dialog->okButton()->click();
    YL_TRY_VERIFY(!closed.isEmpty());
    EXPECT_EQ(m_model->selectedGroup()->data.value(u"desc"_s), u"Brand colours"_s);
}

// The request names the group to delete and its parent node. After the deletion the selection
// moves to the group that is now first, or to the type node when no group is left.
TEST_F(YLAssetDialogsTest, deleteGroupMovesTheSelection)
{
    loadLibrary();
    const YLAssetTreeNodePtr colors = node(u"color"_s);
    ASSERT_GE(colors->children.size(), 1);
    const YLAssetTreeNodePtr brand = node(u"grp-color-brand"_s);
    m_model->setSelectedGroup(brand);
    // Worked out before the deletion, since afterwards the list of children is already shorter.
    const bool onlyChild = colors->children.size() == 1;
    auto dialog = open<YLAssetDeleteGroupViewController>(QVariantMap{{u"libID"_s, u"lib-asset-1"_s},
                                                                     {u"module"_s, u"color"_s},
                                                                     {u"collectionID"_s, brand->_id},
                                                                     {u"treeNode"_s, QVariant::fromValue(brand)},
                                                                     {u"parentNode"_s, QVariant::fromValue(colors)}});
    QSignalSpy closed(dialog.get(), &YLAssetDialogViewController::dialogClosed);
    QSignalSpy changed(m_model.get(), &YLAssetHomeViewModel::updateView);
    dialog->okButton()->click();
    YL_TRY_VERIFY(!closed.isEmpty());
    EXPECT_EQ(m_model->selectedGroup(), onlyChild ? colors : colors->children.value(0));
    EXPECT_EQ(keys(changed), (QStringList{ASSET_UPDATE_VIEW_HOME_LIST, ASSET_UPDATE_VIEW_HOME_TREE_REMOVE}));
    // The last notification is the removal from the tree, and its second argument carries the
    // position the group had: 0, for Brand was the first child.
    EXPECT_EQ(changed.last().at(1).toMap().value(u"index"_s), 0);
    EXPECT_EQ(received(u"DELETE"_s, u"/remove/color/grp-color-brand"_s).size(), 1);
}

// With a type node selected, the requests name its first group, never the type string.
TEST_F(YLAssetDialogsTest, resourceRenameAndDeleteUseTheGroupRecordsID)
{
    loadLibrary();
    // Selecting the type node shows the items of its first group, while the requests below still
    // have to carry the id grp-color-brand.
    m_model->setSelectedGroup(node(u"color"_s));
    const QVariantMap red = m_model->selectedGroup()->items->first();
    const QVariantMap base{
        {u"libID"_s, u"lib-asset-1"_s}, {u"module"_s, u"color"_s}, {u"collectionID"_s, u"grp-color-brand"_s}};
    QVariantMap renameParam = base;
    renameParam.insert(u"data"_s, red);
    auto rename = open<YLAssetRenameResourceViewController>(renameParam);
    // Opened with the old name in the field, so there is nothing to save yet.
    EXPECT_FALSE(rename->okButton()->isEnabled());
    rename->inputView()->setText(u" Signal "_s);
    QSignalSpy renamed(rename.get(), &YLAssetDialogViewController::dialogClosed);
    rename->okButton()->click();
    YL_TRY_VERIFY(!renamed.isEmpty());
    // The spaces around the name are kept, both in the list and in what the user sees; only the
    // group rename compares names without them.
    EXPECT_EQ(m_model->selectedGroup()->items->first().value(u"name"_s), u" Signal "_s);
    EXPECT_EQ(received(u"POST"_s, u"/update/color/grp-color-brand/itm-red"_s).size(), 1);

    QVariantMap deleteParam = base;
    // Deleting needs just the item's id, where renaming takes the whole record as data.
    deleteParam.insert(u"itemID"_s, u"itm-red"_s);
    auto remove = open<YLAssetDeleteResourceViewController>(deleteParam);
    QSignalSpy removed(remove.get(), &YLAssetDialogViewController::dialogClosed);
    const qsizetype before = m_model->selectedGroup()->items->size();
    remove->okButton()->click();
    YL_TRY_VERIFY(!removed.isEmpty());
    EXPECT_EQ(m_model->selectedGroup()->items->size(), before - 1);
    // Red was the first item, so another one has to have moved up to its place.
    EXPECT_NE(m_model->selectedGroup()->items->first().value(u"_id"_s), u"itm-red"_s);
}

// Checks the chooser's grid by numbers and then how the tiles, the select-all box and OK depend on
// each other.
TEST_F(YLAssetDialogsTest, chooserLaysSevenColoursInRowsOfThree)
{
    YLAssetsViewController assets; // fills the registry of images and colours
    loadLibrary();
    m_model->setSelectedGroup(node(u"grp-color-brand"_s));
    QVariantList colours;
    // Seven leaves a last row with a single tile, and one entry is written as rgba() so that both
    // notations are used.
    for (const char* text : {"#ff0000", "#00ff00", "#0000ff", "rgba(1,2,3,0.50)", "#123456", "#abcdef", "#000000"})
        colours.append(QString::fromLatin1(text));
    auto dialog = open<YLAssetAddResourceViewController>(QVariantMap{{u"data"_s, colours}});
    // Each row started adds 120, a 100 high tile with a gap of 20, and there is one more gap of
    // 20: three rows give 3 * 120 + 20 = 380, one row gives 140.
    EXPECT_EQ(YLAssetAddResourceViewController::contentHeight(7), 380);
    EXPECT_EQ(YLAssetAddResourceViewController::contentHeight(3), 140);
    EXPECT_EQ(dialog->documentView()->height(), 380);
    ASSERT_EQ(dialog->itemViews().size(), 7);
    const double height = dialog->documentView()->height();
    // These are distances from the bottom edge, so the first row has the largest value.
    // fromBottomLeft() turns them into Qt's coordinates: with a height of 380 the tile at 260 ends
    // up 380 - 260 - 100 = 20 below the top.
    const double rowY[] = {260, 260, 260, 140, 140, 140, 20};
    // Tiles are 80 wide with gaps of 20, which puts the columns 100 apart.
    const double colX[] = {20, 120, 220, 20, 120, 220, 20};
    for (int i = 0; i < 7; ++i) {
        const QRectF frame = YLViewGeometry::fromBottomLeft(QRectF(colX[i], rowY[i], 80, 100), height);
        EXPECT_EQ(QRectF(dialog->itemViews()[i]->geometry()), frame) << i;
    }
    // Everything is selected when the chooser opens.
    EXPECT_TRUE(dialog->selectAllView()->isChecked());
    EXPECT_EQ(dialog->selectedItems().size(), 7);

    // One tile off clears the select-all box but leaves OK on, since six are still selected.
    // Switching it back on checks the box again.
    dialog->toggleItem(1);
    EXPECT_FALSE(dialog->selectAllView()->isChecked());
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    dialog->toggleItem(1);
    EXPECT_TRUE(dialog->selectAllView()->isChecked());
    // With nothing selected there is nothing to add, so OK goes off.
    dialog->selectAllResource(false);
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    EXPECT_TRUE(dialog->selectedItems().isEmpty());
    dialog->selectAllResource(true);
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    EXPECT_EQ(dialog->selectedItems().size(), 7);
    shoot(dialog.get(), u"asset-add-resource-dialog"_s);
}

// A dropped connection leaves the chooser open; the next press adds the colours once.
TEST_F(YLAssetDialogsTest, chooserAddsOnceAfterAFailure)
{
    loadLibrary();
    m_model->setSelectedGroup(node(u"grp-color-brand"_s));
    const qsizetype before = m_model->selectedGroup()->items->size();
    auto dialog =
        open<YLAssetAddResourceViewController>(QVariantMap{{u"data"_s, QVariantList{u"#111111"_s, u"#222222"_s}}});
    QSignalSpy closed(dialog.get(), &YLAssetDialogViewController::dialogClosed);
    QSignalSpy changed(m_model.get(), &YLAssetHomeViewModel::updateView);
    m_standin.scriptApi(u"PUT"_s, u"qv/lib/lib-asset-1/addResources/color/grp-color-brand"_s,
                        YLStandinReply::dropped());
    dialog->okButton()->click();
    YL_TRY_VERIFY(!toasts(changed).isEmpty());
    EXPECT_EQ(toasts(changed), QStringList{u"网络连接错误"_s});
    EXPECT_TRUE(closed.isEmpty());
    EXPECT_EQ(m_model->selectedGroup()->items->size(), before);

    // Taken after the failed attempt, so that the difference shows what the double press sent.
    const qsizetype sent = received(u"PUT"_s, u"/addResources/color/grp-color-brand"_s).size();
    dialog->okButton()->click();
    dialog->okButton()->click();
    YL_TRY_VERIFY(!closed.isEmpty());
    // Both colours travel in one request: two more items, one more PUT.
    EXPECT_EQ(m_model->selectedGroup()->items->size(), before + 2);
    EXPECT_EQ(received(u"PUT"_s, u"/addResources/color/grp-color-brand"_s).size(), sent + 1);

    // A refusal toasts and closes.
    auto refused =
        open<YLAssetAddResourceViewController>(QVariantMap{{u"data"_s, QVariantList{u"#333333"_s, u"#444444"_s}}});
    QSignalSpy refusedClosed(refused.get(), &YLAssetDialogViewController::dialogClosed);
    // A refusal is treated differently from a lost connection here: the chooser closes, since
    // pressing again would not help, and the items stay as they were.
    m_standin.scriptApi(u"PUT"_s, u"qv/lib/lib-asset-1/addResources/color/grp-color-brand"_s,
                        YLStandinReply::envelope(412, u"no"_s));
    refused->okButton()->click();
    YL_TRY_VERIFY(!refusedClosed.isEmpty());
    EXPECT_EQ(toasts(changed).last(), u"权限错误"_s);
    EXPECT_EQ(m_model->selectedGroup()->items->size(), before + 2);
}

// Overwriting merges two records. The values read from the design replace those of the old record,
// but only under keys the old record already had, and what was not read stays.
TEST_F(YLAssetDialogsTest, overwriteKeepsTheOldRecordsKeys)
{
    loadLibrary();
    m_model->setSelectedGroup(node(u"grp-font-body"_s));
    // A copy with two more keys, which is then stored back, so the model and the dialog start from
    // the same record.
    QVariantMap oldData = m_model->selectedGroup()->items->first();
    oldData.insert(u"desc"_s, u"for paragraphs"_s);
    oldData.insert(u"state"_s, 1);
    (*m_model->selectedGroup()->items)[0] = oldData;
    // Has name and fontSize in common with the old record, while tags is new to it.
    const QVariantMap read{{u"name"_s, u"Body 2"_s},
                           {u"fontSize"_s, 17},
                           {u"sharedStyleID"_s, u"S1"_s},
                           {u"tags"_s, QVariantList{u"read"_s}}};
    auto dialog =
        open<YLAssetCoverResourceViewController>(QVariantMap{{u"oldData"_s, oldData}, {u"coverData"_s, read}});
    QSignalSpy closed(dialog.get(), &YLAssetDialogViewController::dialogClosed);
    QSignalSpy changed(m_model.get(), &YLAssetHomeViewModel::updateView);
    dialog->okButton()->click();
    YL_TRY_VERIFY(!closed.isEmpty());
    const auto bodies = received(u"POST"_s, u"/update/fontStyle/grp-font-body/itm-body"_s);
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(bodies[0].value(u"name"_s).toString(), u"Body 2"_s);
    EXPECT_EQ(bodies[0].value(u"fontSize"_s).toInt(), 17);
    // desc, state and sort are not in the read data, so they can only come from the old record.
    EXPECT_EQ(bodies[0].value(u"desc"_s).toString(), u"for paragraphs"_s);
    EXPECT_EQ(bodies[0].value(u"state"_s).toInt(), 1);
    EXPECT_EQ(bodies[0].value(u"sort"_s).toInt(), 0);
    // The old record had no tags, so the read ones are dropped.
    EXPECT_FALSE(bodies[0].contains(u"tags"_s));
    const QVariantMap shown = m_model->selectedGroup()->items->first();
    // The item keeps its _id, so it is the same resource with new content.
    EXPECT_EQ(shown.value(u"_id"_s), u"itm-body"_s);
    EXPECT_EQ(shown.value(u"name"_s), u"Body 2"_s);
    // Only the list is refreshed; overwriting an item does not change the tree.
    EXPECT_EQ(keys(changed), QStringList{ASSET_UPDATE_VIEW_HOME_LIST});
}

// A failed image upload leaves the overwrite open and sends nothing to the group.
TEST_F(YLAssetDialogsTest, overwriteWithAFailedUploadStaysOpen)
{
    loadLibrary();
    m_model->setSelectedGroup(node(u"grp-comp-buttons"_s));
    const QVariantMap oldData = m_model->selectedGroup()->items->first();
    // Holds four data URLs, the picture, the thumbnail, the SVG and the layer archive, and each of
    // them is uploaded before the component record may be sent.
    const QVariantMap read{{u"name"_s, u"Button"_s},
                           {u"symbolId"_s, oldData.value(u"symbolId"_s)},
                           {u"pngBase64Data"_s, u"data:image/png;base64,iVBORw0KGgo="_s},
                           {u"thumbImageBase64Data"_s, u"data:image/png;base64,iVBORw0KGgo="_s},
                           {u"svgBase64Data"_s, u"data:image/svg+xml;base64,PHN2Zy8+"_s},
                           {u"layerBase64Data"_s, u"data:application/x-skla;base64,e30="_s}};
    auto dialog =
        open<YLAssetCoverResourceViewController>(QVariantMap{{u"oldData"_s, oldData}, {u"coverData"_s, read}});
    QSignalSpy closed(dialog.get(), &YLAssetDialogViewController::dialogClosed);
    m_standin.scriptApi(u"POST"_s, u"qv/uploadBase64"_s, YLStandinReply::dropped());
    dialog->okButton()->click();
    // All four uploads go out even though one of them loses its connection.
    YL_TRY_VERIFY(m_standin.receivedApi(u"POST"_s, u"qv/uploadBase64"_s).size() == 4);
    // OK coming back on marks the end of the failed attempt. Checking earlier could miss an update
    // that was sent late.
    YL_TRY_VERIFY(dialog->okButton()->isEnabled());
    EXPECT_TRUE(closed.isEmpty());
    EXPECT_TRUE(received(u"POST"_s, u"/update/component/"_s).isEmpty());
    EXPECT_EQ(m_model->selectedGroup()->items->first(), oldData);
}

// Looks at the mapping from language to picture first, then at the dialog as it opens in two
// languages.
TEST_F(YLAssetDialogsTest, tipsPictureFollowsTheLanguage)
{
    EXPECT_EQ(YLAssetUpdateSharedStyleTipsViewController::imageNameFor(u"zh-tw"_s), u"yl_img_asset_style_modify_tw"_s);
    EXPECT_EQ(YLAssetUpdateSharedStyleTipsViewController::imageNameFor(u"en-us"_s), u"yl_img_asset_style_modify_en"_s);
    // A language with no picture of its own gets no name at all, not that of another language.
    EXPECT_EQ(YLAssetUpdateSharedStyleTipsViewController::imageNameFor(u"de"_s), QString());
    for (const QString& language : {u"zh-cn"_s, u"en-us"_s}) {
        // Switched before the dialog is opened, because its text and picture are chosen for the
        // language in use at that time.
        YLI18n::changeLanguage(language);
        // The parameter is a plain string here, the style's name, and not a map as in the other
        // dialogs.
        auto dialog = open<YLAssetUpdateSharedStyleTipsViewController>(u"Heading / Large"_s);
        const auto* text = dialog->findChild<QLabel*>(u"tipsTextView"_s);
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->text().contains(u"Heading / Large"_s));
        EXPECT_EQ(dialog->shownImageName(), YLAssetUpdateSharedStyleTipsViewController::imageNameFor(language));
        shoot(dialog.get(), u"asset-style-tips-"_s + language);
    }
}
