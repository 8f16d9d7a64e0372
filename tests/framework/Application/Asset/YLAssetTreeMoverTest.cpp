#include "Application/Asset/ViewModel/YLAssetTreeMover.h"

#include "Application/Asset/Model/YLAssetHelper.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"

#include "support/YLStandinSession.h"
#include "support/YLTestWait.h"

#include <QJsonArray>
#include <QSignalSpy>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The request paths in the tests spell this id out again as a literal, so the two must change
// together.
const QString kLibrary = u"lib-asset-2"_s;

// The path lists the ancestors from ROOT down and leaves out the group itself, so b11 under b1
// under b has "ROOT,b,b1". The name is the id in upper case.
QJsonObject group(const QString& id, const QString& path, int sort, const QJsonArray& items = {})
{
    return QJsonObject{
        {u"_id"_s, id}, {u"name"_s, id.toUpper()}, {u"path"_s, path}, {u"sort"_s, sort}, {u"items"_s, items}};
}

// Mixes keys the service owns, such as _id and sort, with content such as variableName. The
// resource move test relies on both kinds being present.
QJsonObject colour(const QString& id, const QString& groupID)
{
    return QJsonObject{{u"_id"_s, id},
                       {u"collectionID"_s, groupID},
                       {u"libID"_s, kLibrary},
                       {u"name"_s, u"#ff0000"_s},
                       {u"value"_s, u"#ff0000"_s},
                       {u"sort"_s, 0},
                       {u"userID"_s, u"10005"_s},
                       {u"variableName"_s, u"red"_s}};
}

// Colour groups a, b, c, d at the top; b holds b1 and b2, b1 holds b11. Text styles: t.
QJsonObject groups()
{
    // The array is flat: nesting comes only from each path, and sort starts again at 0 under each
    // parent. Group a holds the single resource that the resource tests move.
    return QJsonObject{{u"color"_s, QJsonArray{group(u"a"_s, u"ROOT"_s, 0, {colour(u"red"_s, u"a"_s)}),
                                               group(u"b"_s, u"ROOT"_s, 1), group(u"c"_s, u"ROOT"_s, 2),
                                               group(u"d"_s, u"ROOT"_s, 3), group(u"b1"_s, u"ROOT,b"_s, 0),
                                               group(u"b2"_s, u"ROOT,b"_s, 1), group(u"b11"_s, u"ROOT,b,b1"_s, 0)}},
                       {u"fontStyle"_s, QJsonArray{group(u"t"_s, u"ROOT"_s, 0)}}};
}

class YLAssetTreeMoverTest : public testing::Test, public YLStandinSession
{
protected:
    // The order counts: groups are seeded before the tree is loaded, the library is selected
    // before its info is requested, and the mover is created once the model has its tree.
    void SetUp() override
    {
        ASSERT_TRUE(startStandin(u"standin-token-ivo"_s));
        seedGroups();
        m_model = std::make_unique<YLAssetHomeViewModel>(*m_request);
        YLAssetLibInfo library;
        library._id = kLibrary;
        library.editable = true;
        m_model->setSelectedLibrary(library);
        m_model->setLibraries({library});
        loadTree();
        m_mover = std::make_unique<YLAssetTreeMover>(m_model.get(), *m_request);
    }

    void seedGroups()
    {
        // Qt's JSON getters return copies, so the changed library has to be put back into the
        // array and the array back into data, or the edit would be lost. The library's whole
        // groups value is replaced, which undoes earlier moves.
        m_standin.updateData([](QJsonObject& data) {
            QJsonArray libraries = data[u"libraries"_s].toArray();
            for (qsizetype i = 0; i < libraries.size(); ++i) {
                QJsonObject library = libraries[i].toObject();
                if (library.value(u"_id"_s).toString() == kLibrary) {
                    library.insert(u"groups"_s, groups());
                    libraries[i] = library;
                }
            }
            data[u"libraries"_s] = libraries;
        });
    }

    // The view model's tree as the service has it now.
    void loadTree()
    {
        // The spy exists before the request so that no signal is missed. Loading is over when the
        // latest signal carries false; the emptiness check protects last().
        QSignalSpy loading(m_model.get(), &YLAssetHomeViewModel::loadingChanged);
        m_model->getLibraryInfo();
        YL_TRY_VERIFY(!loading.isEmpty() && !loading.last().at(0).toBool());
    }

    // The helpers below dereference the result without a check, so the id must be in the tree.
    // Type nodes are found the same way, by ids such as "color".
    YLAssetTreeNodePtr node(const QString& id) const { return YLAssetTreeMover::findTreeNode(m_model->treeData(), id); }

    // Child ids in order, for a parent id.
    QStringList children(const QString& id) const
    {
        QStringList ids;
        for (const YLAssetTreeNodePtr& child : node(id)->children)
            ids.append(child->_id);
        return ids;
    }

    // Child ids in the order of their sort numbers.
    QStringList childrenBySort(const QString& id) const
    {
        // Sorts a copy, so the order of the tree itself is left alone. The stable sort keeps equal
        // indexes in their listed order.
        QList<YLAssetTreeNodePtr> list = node(id)->children;
        std::stable_sort(list.begin(), list.end(),
                         [](const YLAssetTreeNodePtr& a, const YLAssetTreeNodePtr& b) { return a->index < b->index; });
        QStringList ids;
        for (const YLAssetTreeNodePtr& child : list)
            ids.append(child->_id);
        return ids;
    }

    // Runs one move to its end.
    void run(const std::function<void()>& move)
    {
        // Watching starts before the move, so a finished signal emitted during the call itself is
        // counted too.
        QSignalSpy finished(m_mover.get(), &YLAssetTreeMover::finished);
        move();
        YL_TRY_VERIFY(!finished.isEmpty());
    }

    std::unique_ptr<YLAssetHomeViewModel> m_model;
    // Holds a raw pointer to the model. Members are destroyed in reverse order, so declaring the
    // mover last makes it go first.
    std::unique_ptr<YLAssetTreeMover> m_mover;
};

} // namespace

// Only plans are computed here and nothing is sent, so every case sees the same seeded tree.
TEST_F(YLAssetTreeMoverTest, positionsSent)
{
    const struct
    {
        const char* dragged;
        const char* target;
        const char* insertType;
        bool send;
        const char* path;
        // The position counts as if the dragged group had already left its old place. Moving b (1)
        // after d (3) shifts d to 2, so b lands on 3, and before d it lands on 2. Moving up or in
        // from another parent shifts nothing ahead of the target: d after b (1) gives 2.
        qint32 sort;
    } cases[] = {
        // Down under the same parent.
        {"b", "d", "after", true, "ROOT", 3},
        {"b", "d", "before", true, "ROOT", 2},
        // Up under the same parent.
        {"d", "b", "after", true, "ROOT", 2},
        {"d", "b", "before", true, "ROOT", 1},
        // Into a group: at the end of its children.
        {"a", "b", "child", true, "ROOT,b", 2},
        // Already a direct child.
        {"b1", "b", "child", false, "", 0},
        // Under another parent.
        {"a", "b2", "after", true, "ROOT,b", 2},
        {"a", "b2", "before", true, "ROOT,b", 1},
        {"b11", "c", "before", true, "ROOT", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            u"%1 %2 %3"_s
                .arg(QLatin1StringView(c.dragged), QLatin1StringView(c.insertType), QLatin1StringView(c.target))
                .toStdString());
        const YLAssetGroupMovePlan plan =
            YLAssetTreeMover::planGroupMove(node(QString::fromLatin1(c.dragged)), node(QString::fromLatin1(c.target)),
                                            QString::fromLatin1(c.insertType));
        EXPECT_EQ(plan.send, c.send);
        // A plan that sends nothing has no meaningful path or sort, so these are compared only for
        // real moves.
        if (c.send) {
            EXPECT_EQ(plan.path, QString::fromLatin1(c.path));
            EXPECT_EQ(plan.sort, c.sort);
        }
    }
}

TEST_F(YLAssetTreeMoverTest, ancestry)
{
    // The possible descendant comes second and the possible ancestor third. The walk goes from b11
    // to b1 to b, so indirect ancestors count, and swapping the two arguments gives false.
    EXPECT_TRUE(YLAssetTreeMover::isAncestor(m_model->treeData(), node(u"b11"_s), node(u"b"_s)));
    EXPECT_TRUE(YLAssetTreeMover::isAncestor(m_model->treeData(), node(u"b11"_s), node(u"b1"_s)));
    EXPECT_FALSE(YLAssetTreeMover::isAncestor(m_model->treeData(), node(u"b11"_s), node(u"b2"_s)));
    EXPECT_FALSE(YLAssetTreeMover::isAncestor(m_model->treeData(), node(u"b"_s), node(u"b11"_s)));
    // "ROOT" names no node: the walk ends.
    EXPECT_FALSE(YLAssetTreeMover::isAncestor(m_model->treeData(), node(u"a"_s), node(u"c"_s)));
}

TEST_F(YLAssetTreeMoverTest, acceptedMovesMatchTheServiceAndKeepIndexesInStep)
{
    const struct
    {
        const char* dragged;
        const char* target;
        const char* insertType;
        const char* parent;
        QStringList order;
    } cases[] = {
        {"b", "d", "after", "color", {u"a"_s, u"c"_s, u"d"_s, u"b"_s}},
        {"b", "a", "before", "color", {u"b"_s, u"a"_s, u"c"_s, u"d"_s}},
        {"a", "b2", "before", "b", {u"b1"_s, u"a"_s, u"b2"_s}},
        {"b1", "c", "child", "c", {u"b1"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dragged);
        // Each case starts from the seeded tree again, because the previous move changed both the
        // service and the model.
        seedGroups();
        loadTree();
        QSignalSpy moved(m_mover.get(), &YLAssetTreeMover::groupMoved);
        const YLAssetTreeNodePtr dragged = node(QString::fromLatin1(c.dragged));
        // Taken before the move, which changes parentID. Top-level groups name "ROOT" as their
        // parent, but the node that lists them is the type node "color".
        const QString oldParent = dragged->parentID == u"ROOT"_s ? u"color"_s : dragged->parentID;
        run([&] {
            m_mover->moveGroup(dragged, node(QString::fromLatin1(c.target)), QString::fromLatin1(c.insertType));
        });
        // Stops here if the move was not reported exactly once, since the checks below would then
        // describe the wrong tree.
        ASSERT_EQ(moved.size(), 1);
        EXPECT_EQ(children(QString::fromLatin1(c.parent)), c.order);
        // Every index is the record's sort and the child's position, in both parents.
        for (const QString& parent : {oldParent, QString::fromLatin1(c.parent)}) {
            // The parent left behind matters as well: when b1 moves into c, b2 stays alone under b
            // and its index must drop from 1 to 0.
            const QList<YLAssetTreeNodePtr>& list = node(parent)->children;
            for (qsizetype i = 0; i < list.size(); ++i) {
                EXPECT_EQ(list[i]->index, i) << list[i]->_id.toStdString();
                EXPECT_EQ(list[i]->data.value(u"sort"_s).toInt(), i) << list[i]->_id.toStdString();
            }
        }
        // The service's sort numbers agree once the library is loaded again.
        const QStringList local = children(QString::fromLatin1(c.parent));
        // Read before the reload, so that the comparison below sets the mover's own result against
        // the service's answer.
        const QString movedPath = dragged->path;
        loadTree();
        EXPECT_EQ(childrenBySort(QString::fromLatin1(c.parent)), local);
        EXPECT_EQ(node(QString::fromLatin1(c.dragged))->path, movedPath);
    }
}

TEST_F(YLAssetTreeMoverTest, movedSubtreeKeepsPathsTheServiceFollows)
{
    // Paths of all descendants must be rewritten, not just that of the dragged group: b gets
    // "ROOT,c", b1 "ROOT,c,b" and b11 "ROOT,c,b,b1". There is no reload before the second move, so
    // that one depends on these local paths.
    run([&] { m_mover->moveGroup(node(u"b"_s), node(u"c"_s), u"child"_s); });
    EXPECT_EQ(node(u"b11"_s)->path, u"ROOT,c,b,b1"_s);
    // A later move inside the moved subtree sends the new path.
    run([&] { m_mover->moveGroup(node(u"b2"_s), node(u"b11"_s), u"child"_s); });
    loadTree();
    EXPECT_EQ(node(u"b2"_s)->path, u"ROOT,c,b,b1,b11"_s);
    EXPECT_EQ(children(u"b11"_s), QStringList{u"b2"_s});
}

TEST_F(YLAssetTreeMoverTest, childOfItsOwnParentSendsNothing)
{
    m_mover->moveGroup(node(u"b1"_s), node(u"b"_s), u"child"_s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_standin.receivedApi(u"POST"_s, u"qv/lib/lib-asset-2/move/b1"_s).isEmpty());
}

TEST_F(YLAssetTreeMoverTest, refusedOrLostMovesChangeNothing)
{
    // Three ways to fail: a refusal inside a normal reply envelope, a connection lost without an
    // answer, and a server error with a body that is not an envelope.
    const YLStandinReply replies[] = {YLStandinReply::envelope(412, u"no right"_s), YLStandinReply::dropped(),
                                      YLStandinReply::raw(500, "oops")};
    for (const YLStandinReply& reply : replies) {
        m_standin.scriptApi(u"POST"_s, u"qv/lib/lib-asset-2/move/b"_s, reply);
        QSignalSpy moved(m_mover.get(), &YLAssetTreeMover::groupMoved);
        // The finished signal must come after a failure too, or this wait would fail. As nothing
        // has moved, the next reply meets the same starting tree.
        run([&] { m_mover->moveGroup(node(u"b"_s), node(u"d"_s), u"after"_s); });
        EXPECT_TRUE(moved.isEmpty());
        // The extra parentheses keep the commas in the braced list from splitting the macro's
        // arguments.
        EXPECT_EQ(children(u"color"_s), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
        EXPECT_EQ(node(u"b"_s)->index, 1);
    }
}

TEST_F(YLAssetTreeMoverTest, resourceMoveAddsFirstAndDeletesAfter)
{
    // A copy of the record, since the original disappears from group a during the move and its id
    // is still needed for comparison.
    const QVariantMap red = node(u"a"_s)->items->first();
    QSignalSpy moved(m_mover.get(), &YLAssetTreeMover::resourceMoved);
    run([&] { m_mover->moveResource(red, u"color"_s, u"c"_s); });
    ASSERT_EQ(moved.size(), 1);
    EXPECT_TRUE(node(u"a"_s)->items->isEmpty());
    ASSERT_EQ(node(u"c"_s)->items->size(), 1);
    const QVariantMap added = node(u"c"_s)->items->first();
    // The resource is added as a new record, so it gets a new id and the target group's
    // collectionID, while content such as variableName survives.
    EXPECT_NE(added.value(u"_id"_s), red.value(u"_id"_s));
    EXPECT_EQ(added.value(u"collectionID"_s).toString(), u"c"_s);
    EXPECT_EQ(added.value(u"variableName"_s).toString(), u"red"_s);
    // The service's add carried none of the keys it owns.
    const auto adds = m_standin.receivedApi(u"PUT"_s, u"qv/lib/lib-asset-2/addResources/color/c"_s);
    ASSERT_EQ(adds.size(), 1);
    // The request body wraps the records in a "data" array; the moved colour is its only checked
    // entry.
    const QJsonObject sent = adds[0].json().toObject().value(u"data"_s).toArray().at(0).toObject();
    for (const char* key : {"_id", "collectionID", "libID", "sort", "userID"})
        EXPECT_FALSE(sent.contains(QLatin1StringView(key))) << key;
    // The reload shows that the service dropped the old record as well, not just the local tree.
    loadTree();
    EXPECT_TRUE(node(u"a"_s)->items->isEmpty());
    EXPECT_EQ(node(u"c"_s)->items->size(), 1);
}

TEST_F(YLAssetTreeMoverTest, refusedAddDeletesNothing)
{
    const QVariantMap red = node(u"a"_s)->items->first();
    for (const YLStandinReply& reply : {YLStandinReply::envelope(412, u"no right"_s), YLStandinReply::dropped()}) {
        // Twice: the network layer may send an idempotent request again once after a dropped connection.
        m_standin.clearScripts();
        m_standin.scriptApi(u"PUT"_s, u"qv/lib/lib-asset-2/addResources/color/c"_s, reply, 2);
        QSignalSpy moved(m_mover.get(), &YLAssetTreeMover::resourceMoved);
        run([&] { m_mover->moveResource(red, u"color"_s, u"c"_s); });
        EXPECT_TRUE(moved.isEmpty());
        // Deletion must wait for a successful add; otherwise a refused add would lose the resource
        // altogether.
        EXPECT_TRUE(m_standin.receivedApi(u"DELETE"_s, u"qv/lib/lib-asset-2/remove/color/a/red"_s).isEmpty());
        EXPECT_EQ(node(u"a"_s)->items->size(), 1);
        EXPECT_TRUE(node(u"c"_s)->items->isEmpty());
    }
}

// The add succeeds and only the delete is refused, so the resource ends up twice rather than not
// at all. The local tree must show both records, one in a and one in c, just as the service holds
// them.
TEST_F(YLAssetTreeMoverTest, failedDeleteLeavesTheCopyInBothGroups)
{
    m_standin.scriptApi(u"DELETE"_s, u"qv/lib/lib-asset-2/remove/color/a/red"_s,
                        YLStandinReply::envelope(500, u"busy"_s));
    const QVariantMap red = node(u"a"_s)->items->first();
    run([&] { m_mover->moveResource(red, u"color"_s, u"c"_s); });
    EXPECT_EQ(node(u"a"_s)->items->size(), 1);
    EXPECT_EQ(node(u"c"_s)->items->size(), 1);
    // Loading again confirms that the duplicate is the service's real state and that the local
    // tree did not hide it.
    loadTree();
    EXPECT_EQ(node(u"a"_s)->items->size(), 1);
    EXPECT_EQ(node(u"c"_s)->items->size(), 1);
}
