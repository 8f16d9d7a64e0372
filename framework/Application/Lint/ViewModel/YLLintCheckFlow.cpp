/*
 * Runs one check in three stages: it picks artboards and library ids, requests each library's
 * details, then walks the artboards' layers on a pool thread. Replies and walk results are handled
 * on the flow's own thread, so the counters, the result tree and the error list need no lock. The
 * walk works from a copied Walk, with the shared atomic flag as its signal to stop. Later stages
 * test that flag before going on, and code that continues after a delegate call also tests that
 * the flow still exists.
 */
#include "Application/Lint/ViewModel/YLLintCheckFlow.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLReplyEnvelope.h"
#include "Application/Common/YLSketchVersionHelper.h"
#include "Application/Lint/Model/YLLintCache.h"
#include "Application/Lint/Model/YLLintHelper.h"
#include "YLCore/YLI18n.h"

#include "app/MSDocumentController.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayer.h"

#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// From this host version on, the walk makes one drop-shadow check in place of the separate shadow
// and inner-shadow checks.
const QString kNewShadowsRelease = u"2025.1.1"_s;

} // namespace

// What the walk reads: its own copies, so that a cancel may drop the flow's lists meanwhile.
struct YLLintCheckFlow::Walk
{
    // Shared rather than copied: a copy would never show a cancel made after the walk began.
    std::shared_ptr<std::atomic<bool>> isCancel;
    YLLintCheckHelper helper;
    QList<YLLintSpecInfo> libs;
    QList<YLLintResultIgnoreItem> ignores;
    // These pointers share ownership, so the layers outlast the clearing of m_artboards in
    // cancelLintFlow.
    QList<std::shared_ptr<MSLayer>> artboards;
    // Settled once before the walk starts, so all layers of a check are judged by the same shadow
    // rules.
    bool dropShadows = false;
    std::function<void()> layerHook;

    // Relaxed order is enough because the flag publishes no other data; the walk only has to
    // notice the change at a later layer.
    bool cancelled() const { return isCancel->load(std::memory_order_relaxed); }
};

YLLintCheckFlow::YLLintCheckFlow(YLRequest& request, QObject* parent) : QObject(parent), m_api(request)
{
    // lintArtboards queues a single operation, so this limit does not make the artboards run in
    // parallel.
    m_queue.setMaxThreadCount(MaxConcurrentOperations);
    // A check holds the session it started with; a sign-out or another token stops it.
    connect(&request, &YLRequest::sessionEnded, this, [this] {
        // A flow that has not started holds no session. Cancelling it here would set the flag for
        // good, and startLintFlow would then refuse to run. The stop is silent, as cancelLintFlow
        // itself calls no delegate.
        if (m_started && !isCancel())
            cancelLintFlow();
    });
}

YLLintCheckFlow::~YLLintCheckFlow()
{
    // The flag has to go up before the wait, or the wait would last for the whole remaining walk.
    // The wait is needed because the running operation captures this and posts its results to it.
    cancelLintFlow();
    m_queue.waitForDone();
}

bool YLLintCheckFlow::isWalking() const
{
    return m_queue.activeThreadCount() > 0;
}

// Sends the text only. It neither sets the cancel flag nor drops data, so after a refusal in
// startLintFlow isCancel() is still false and m_started alone bars a second start.
void YLLintCheckFlow::reportCancel(const QString& key)
{
    if (m_delegate)
        m_delegate->lintFlowCancel(YLI18n::localizedString(key));
}

void YLLintCheckFlow::startLintFlow(const std::optional<QStringList>& artboardIDs,
                                    const std::optional<QStringList>& libIDs)
{
    // A flow runs one check; a new check takes a new flow.
    if (m_started || isCancel())
        return;
    // Set ahead of the refusals below, so a flow refused for want of a document, artboards or
    // libraries cannot be started again.
    m_started = true;
    m_document = YLCommonUtils::getSelectedDocument();
    if (artboardIDs) {
        m_artboards = YLLintHelper::queryAllArtboardsByID(m_document, *artboardIDs);
        m_ignores.clear();
    } else {
        if (!m_document) {
            reportCancel(u"lint_tips_please_select_document"_s);
            return;
        }
        m_artboards = YLLintHelper::getAllSelectedArtboards(m_document);
        m_ignores = YLLintCache::ignoreItems().value_or(QList<YLLintResultIgnoreItem>());
    }
    // Catches an empty selection as well as given ids that yield no artboard.
    if (m_artboards.isEmpty()) {
        reportCancel(u"lint_tips_please_select_artboard"_s);
        return;
    }
    m_helper = YLLintCheckHelper();
    m_helper.document = m_document;
    if (m_document)
        connect(MSDocumentController::sharedDocumentController(), &MSDocumentController::documentRemoved, this,
                &YLLintCheckFlow::documentRemoved);
    m_libs.clear();
    m_layerResults.clear();
    m_classifyResults.clear();
    m_classifyIndex.clear();
    getAllLibrarySpecInfos(libIDs);
}

void YLLintCheckFlow::getAllLibrarySpecInfos(const std::optional<QStringList>& libIDs)
{
    // Only an absent list falls back to the stored libraries; a list that is given but empty is
    // refused below.
    const QStringList ids = libIDs ? *libIDs : YLLintCache::checkLibs().value_or(QStringList());
    if (ids.isEmpty()) {
        reportCancel(u"lint_tips_please_select_library"_s);
        return;
    }
    // Both counters are ready before the first request goes out, because each answer compares
    // them. The total is at least 1 here, which the division in libraryAnswered relies on.
    m_libTotal = ids.size();
    m_libAnswered = 0;
    // One context serves all the requests, so deleting it drops them together.
    m_requestContext = new QObject(this);
    for (const QString& libID : ids) {
        m_api.getLibraryDetail(
            libID, m_requestContext, [this, libID](const QJsonValue& reply) { libraryAnswered(libID, reply); },
            [this](const YLError&) { libraryFailed(); });
    }
}

void YLLintCheckFlow::libraryAnswered(const QString& libID, const QJsonValue& reply)
{
    // deleteLater leaves the request context alive until the event loop runs again; this test
    // covers the time in between.
    if (isCancel())
        return;
    if (YLReplyEnvelope(reply).integerCode() != 0) {
        // The service no longer offers this library to the user.
        YLLintCache::removeCheckLib(libID);
    } else {
        const QJsonObject payload = reply.toObject().value(u"payload"_s).toObject();
        YLLintSpecInfo spec;
        spec.color = YLLintHelper::handleLibraryData(payload.value(u"color"_s));
        spec.fontStyle = YLLintHelper::handleLibraryData(payload.value(u"fontStyle"_s));
        spec.layerStyle = YLLintHelper::handleLibraryData(payload.value(u"layerStyle"_s));
        spec.component = YLLintHelper::handleLibraryData(payload.value(u"component"_s));
        // Appended as replies come in, which need not be the order of the ids.
        m_libs.append(std::move(spec));
    }
    // A refused library counts as answered too, or the total would never be reached and the walk
    // never start. With three libraries the progress reads 33, 66, 100.
    ++m_libAnswered;
    // The page may delete the flow from inside the progress call. The pointer is null then, and no
    // member may be touched any more.
    const QPointer<YLLintCheckFlow> alive(this);
    if (m_delegate)
        m_delegate->lintFlowProgress(LINT_CHECK_PROGRESS_LIB, int(m_libAnswered * 100 / m_libTotal));
    if (!alive || isCancel())
        return;
    if (m_libAnswered == m_libTotal)
        lintArtboards();
}

void YLLintCheckFlow::libraryFailed()
{
    if (isCancel())
        return;
    // Cancelling first drops the other requests and sets the flag, so several failing libraries
    // still give one report.
    cancelLintFlow();
    const QString message = YLI18n::localizedString(u"common_http_error_request_desc"_s);
    const QPointer<YLLintCheckFlow> alive(this);
    if (m_delegate)
        m_delegate->lintFlowError(u"http"_s, message);
    if (alive && m_delegate)
        m_delegate->lintFlowCancel(message);
}

void YLLintCheckFlow::documentRemoved(MSDocument* document)
{
    // Other documents may close freely during a check. After a cancel m_document is null and the
    // flag is set, so nothing is reported twice.
    if (document != m_document || isCancel())
        return;
    cancelLintFlow();
    // The host deletes the document once control returns to the event loop. The walk sees the cancel
    // at its next layer and never waits for the main thread, so this wait is short.
    m_queue.waitForDone();
    // Comes last, since the page may delete the flow in answer and nothing here touches a member
    // afterwards.
    reportCancel(u"lint_tips_document_closed"_s);
}

void YLLintCheckFlow::cancelLintFlow()
{
    // Raised before any data is dropped, so results already queued for artboardWalked are ignored
    // and cannot refill the lists. Calling this again is harmless, which the destructor relies on
    // after an earlier cancel.
    m_isCancel->store(true);
    // Replies still in flight are aborted with their context and never arrive.
    if (m_requestContext)
        m_requestContext->deleteLater();
    m_requestContext.clear();
    // Removes only operations that have not begun; a running walk is not interrupted and ends by
    // the flag.
    m_queue.clear();
    m_document = nullptr;
    m_helper = YLLintCheckHelper();
    m_libs.clear();
    m_artboards.clear();
    m_ignores.clear();
    m_layerResults.clear();
    m_classifyResults.clear();
    m_classifyIndex.clear();
}

void YLLintCheckFlow::lintArtboards()
{
    m_walked = 0;
    auto walk = std::make_shared<Walk>();
    walk->isCancel = m_isCancel;
    walk->helper = m_helper;
    walk->libs = m_libs;
    walk->ignores = m_ignores;
    walk->artboards = m_artboards;
    walk->dropShadows = YLSketchVersionHelper::instance().isGreateAndEqualWithString(kNewShadowsRelease);
    walk->layerHook = m_layerHook;
    if (m_document && m_document->documentData())
        // The walk looks symbols up off the main thread: the lookup must not be built there.
        m_document->documentData()->buildSymbolIndex();

    // One operation walks the artboards in turn and posts each finished tree by itself, so
    // progress moves per artboard and the results arrive in artboard order.
    m_queue.start([this, walk] {
        for (const std::shared_ptr<MSLayer>& artboard : std::as_const(walk->artboards)) {
            if (walk->cancelled())
                return;
            QList<YLLintResultErrorInfo> errors;
            // A cancel during this call leaves a partial tree. It is still posted, and
            // artboardWalked discards it by the flag.
            std::shared_ptr<YLLintResultLayerNode> node = lintLayer(*walk, artboard, errors);
            // The flow waits for this operation before it goes, so it is alive here; a queued call
            // to a flow that has gone since is dropped with it.
            QMetaObject::invokeMethod(
                this, [this, node = std::move(node), errors = std::move(errors)] { artboardWalked(node, errors); },
                Qt::QueuedConnection);
        }
    });
}

void YLLintCheckFlow::artboardWalked(const std::shared_ptr<YLLintResultLayerNode>& node,
                                     const QList<YLLintResultErrorInfo>& errors)
{
    if (isCancel())
        return;
    for (const YLLintResultErrorInfo& error : errors)
        addErrorInfoToClassify(error);
    ++m_walked;
    // Read before the delegate call, because a cancel made there empties m_artboards. It is at
    // least 1, as startLintFlow refuses an empty list; four artboards give 25, 50, 75 and 100.
    const qsizetype total = m_artboards.size();
    const QPointer<YLLintCheckFlow> alive(this);
    if (m_delegate)
        m_delegate->lintFlowProgress(LINT_CHECK_PROGRESS_CHECK, int(m_walked * 100 / total));
    if (!alive || isCancel())
        return;
    m_layerResults.append(node);
    // The last tree is already appended at this point, so the page finds complete results when it
    // is told.
    if (m_walked == total && m_delegate)
        m_delegate->lintFlowDone();
}

void YLLintCheckFlow::addErrorInfoToClassify(const YLLintResultErrorInfo& error)
{
    // Type and message together make a kind: two font errors with different texts get two entries,
    // while the same text on two layers gives one entry with two ids.
    const QPair<quint32, QString> kind(error.type, error.message);
    const auto found = m_classifyIndex.constFind(kind);
    if (found != m_classifyIndex.constEnd()) {
        m_classifyResults[*found]._ids.append(error._id);
        return;
    }
    // The size before the append is the new entry's position: 0 for the first kind, 1 for the
    // second. Entries are never removed singly, so stored positions stay valid until the list and
    // the index are cleared together.
    m_classifyIndex.insert(kind, m_classifyResults.size());
    m_classifyResults.append({error.type, error.message, {error._id}});
}

// Calls itself for containers and judges leaves. Errors from all depths go into the one list
// passed down, while each node keeps its own count. It is static and reads its input through walk,
// so the pool thread does not touch the flow's members.
std::shared_ptr<YLLintResultLayerNode> YLLintCheckFlow::lintLayer(const Walk& walk,
                                                                  const std::shared_ptr<MSLayer>& layer,
                                                                  QList<YLLintResultErrorInfo>& errors)
{
    auto node = std::make_shared<YLLintResultLayerNode>();
    node->layerID = layer->objectID();
    node->layerName = layer->name();
    node->layerType = YLLintHelper::getLintResultLayerType(layer.get());
    if (walk.layerHook)
        walk.layerHook();
    // Hidden children are already skipped by the loop below, so the visibility test matters for an
    // artboard, which gets a bare node when hidden.
    if (walk.cancelled() || !layer->isVisible())
        return node;

    const quint32 type = node->layerType;
    if (type == YLLintLayerType::Artboard || type == YLLintLayerType::Group || type == YLLintLayerType::Shape) {
        // Set before the test for children, so an empty group is still marked as a container.
        node->isLeaf = false;
        const QList<std::shared_ptr<MSLayer>> children = YLCommonUtils::getLayerChildren(layer.get());
        if (children.isEmpty())
            return node;
        QList<std::shared_ptr<YLLintResultLayerNode>> childNodes;
        childNodes.reserve(children.size());
        for (const std::shared_ptr<MSLayer>& child : children) {
            if (walk.cancelled()) {
                node->layers = std::move(childNodes);
                return node;
            }
            if (!child->isVisible())
                continue;
            std::shared_ptr<YLLintResultLayerNode> childNode = lintLayer(walk, child, errors);
            // Counts add up towards the root: a group whose children hold 2 and 3 errors shows 5,
            // though the error texts stay on the leaves.
            node->errorCount += childNode->errorCount;
            childNodes.append(std::move(childNode));
        }
        // The top-most layer first, as the host's layer list shows them.
        std::reverse(childNodes.begin(), childNodes.end());
        node->layers = std::move(childNodes);
        return node;
    }

    const YLLintCheckHelper& helper = walk.helper;
    const MSLayer& leaf = *layer;
    // Records a finding twice: in the artboard's flat list, for merging by kind, and on the leaf's
    // own node. An empty optional means there is nothing to report.
    const auto judge = [&](quint32 errorType, const std::optional<QString>& message) {
        if (!message)
            return;
        YLLintResultErrorInfo error{node->layerID, *message, errorType};
        errors.append(error);
        node->errorInfos.append(std::move(error));
        ++node->errorCount;
    };

    // An instance is judged as a whole; none of the style checks below run on it.
    if (YLCommonUtils::isSymbolInstance(&leaf)) {
        judge(YLLintErrorType::SymbolInstance, helper.checkSymbolInstance(leaf, walk.libs, walk.ignores));
        return node;
    }
    if (!YLCommonUtils::isStyledLayer(&leaf))
        return node;
    const bool isText = YLCommonUtils::isText(&leaf);
    if (isText)
        judge(YLLintErrorType::Font, helper.checkFont(leaf, walk.libs, walk.ignores));
    // A shared style on a layer other than text is judged by one check in place of the colour
    // checks. Text with a shared style goes on to the colour checks.
    if (!isText && !leaf.sharedStyleID().isEmpty()) {
        judge(YLLintErrorType::Layer, helper.checkLayer(leaf, walk.libs, walk.ignores));
        return node;
    }
    judge(YLLintErrorType::FillColor, helper.checkFillColor(leaf, walk.libs, walk.ignores));
    judge(YLLintErrorType::BorderColor, helper.checkBorderColor(leaf, walk.libs, walk.ignores));
    // A text layer therefore gets five checks with the drop-shadow rule and six without it,
    // counting font and text colour.
    if (walk.dropShadows) {
        judge(YLLintErrorType::ShadowColor, helper.checkDropShadowColor(leaf, walk.libs, walk.ignores));
    } else {
        judge(YLLintErrorType::ShadowColor, helper.checkShadowColor(leaf, walk.libs, walk.ignores));
        judge(YLLintErrorType::InnerShadowColor, helper.checkInnerShadowColor(leaf, walk.libs, walk.ignores));
    }
    if (isText)
        judge(YLLintErrorType::TextColor, helper.checkTextColor(leaf, walk.libs, walk.ignores));
    return node;
}
