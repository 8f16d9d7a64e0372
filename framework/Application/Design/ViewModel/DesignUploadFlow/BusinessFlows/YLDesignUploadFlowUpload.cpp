/*
 * Publishes the artboards of a design upload once their images have addresses. uploadAllArtboards
 * starts the chain: design-data files are read and filled in on a queue, sent in artboard order,
 * and the last accepted reply leads to uploadComplete, which replaces a page, creates one or
 * publishes many, directly or group by group. Each of these ways ends in uploadSourceFile and then
 * finish. Every stage starts from the reply to the one before, and request callbacks hold a shared
 * pointer to the step so that it outlives them. A cancel or the first failure stops the chain,
 * because each reply checks isCancelled before going on.
 */
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowUpload.h"

#include "Application/Common/YLReplyEnvelope.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLDesignDataWriter.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerHQSlice.h"
#include "Application/Design/ViewModel/DesignUploadFlow/FlowModel/YLModelLayerSlice.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowApi.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadParam.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLMainQueue.h"
#include "YLCore/YLI18n.h"

#include "model/YLHostSafeName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QThreadPool>

using namespace Qt::Literals::StringLiterals;

namespace {

// A design-data record as a JSON value, through the one writer of design data.
template <typename T> QJsonValue jsonOf(const T& record)
{
    // The brackets make a one-element array, so whatever JSON value the writer gives, an object or
    // a plain value, parses as a document; the record is then the array's first element.
    const QByteArray text = YLDesignDataWriter::toJSON(record);
    const QJsonDocument document = QJsonDocument::fromJson("[" + text + "]");
    return document.array().first();
}

// The writer's form of a text as a JSON string, as the design data holds it.
QByteArray jsonString(const QString& text)
{
    // Going through the writer matters because replacePlaceholders compares bytes: quotes and
    // escapes must be the same as in the design-data file, or a placeholder is not found.
    YLDesignDataWriter writer;
    writer.value(text);
    return writer.take();
}

// The JSON text of a slice record of either kind; {} when there is none.
QByteArray sliceText(const QVariant& slice)
{
    // The variant's exact type decides, so a record stored as another type, like an empty variant,
    // falls through to the empty object at the end.
    if (slice.metaType() == QMetaType::fromType<YLModelLayerHQSlice>())
        return YLDesignDataWriter::toJSON(slice.value<YLModelLayerHQSlice>());
    if (slice.metaType() == QMetaType::fromType<YLModelLayerSlice>())
        return YLDesignDataWriter::toJSON(slice.value<YLModelLayerSlice>());
    return "{}";
}

// Appends `text` with every "\/" written as "/".
void appendUnescaped(QByteArray& out, const char* begin, const char* end)
{
    for (const char* at = begin; at < end; ++at) {
        // Escapes are taken two bytes at a time so that an escaped backslash before a slash is not
        // misread. The four bytes a\/b become a/b, while the three bytes \\/ stay as they are: the
        // first two are copied as a pair and the slash follows alone. A lone backslash as the last
        // byte is copied unchanged.
        if (*at == '\\' && at + 1 < end) {
            if (at[1] != '/')
                out.append(*at);
            out.append(at[1]);
            // Together with the loop's own step this passes both bytes of the escape, so the
            // second one can't start another escape.
            ++at;
            continue;
        }
        out.append(*at);
    }
}

// The design-data file of an artboard; nothing when its id, which comes from the document, makes no safe
// name inside the folder.
std::optional<QString> jsonFilePath(const QString& folder, const QString& artboardID)
{
    // An empty folder would make the path relative to the working directory, so it gives no path
    // at all.
    if (folder.isEmpty())
        return std::nullopt;
    const std::optional<QString> name = YLHostSafeName::fileName(artboardID + u".json"_s);
    if (!name)
        return std::nullopt;
    const QString path = QDir(folder).filePath(*name);
    // Both sides are made absolute before the comparison, so a relative folder works too. The file
    // must lie directly in the folder: A1.json in /tmp/json has the parent /tmp/json and passes,
    // while a name such as x/A1.json would have the parent /tmp/json/x and give nothing.
    if (QFileInfo(path).absoluteDir() != QDir(QFileInfo(folder).absoluteFilePath()))
        return std::nullopt;
    return path;
}

} // namespace

// Both pointers must be set, as isCancelled and the request bodies read them without a test. The
// object must be owned by a std::shared_ptr before uploadAllArtboards is called, since
// shared_from_this throws otherwise.
YLDesignUploadFlowUpload::YLDesignUploadFlowUpload(std::shared_ptr<YLDesignUploadData> data,
                                                   std::shared_ptr<YLDesignUploadParam> param)
    : m_data(std::move(data)), m_param(std::move(param))
{
}

// Destroying a QThreadPool waits for its tasks. A worker that dropped the last reference to the
// step would therefore wait for itself, which is why the workers pass their reference back to the
// main thread.
YLDesignUploadFlowUpload::~YLDesignUploadFlowUpload() = default;

// Without a delegate the reports are dropped, but the steps still run and a failure still stops
// them.
void YLDesignUploadFlowUpload::setDelegate(YLDesignUploadFlowUploadDelegate* delegate)
{
    m_delegate.set(delegate);
}

// Must be set before uploadAllArtboards, because the design data, the page records and the source
// file all go out through this client.
void YLDesignUploadFlowUpload::setUploadFlowApi(YLDesignUploadFlowApi* api)
{
    m_api = api;
}

// The pool is made at the first call, and no lock guards that, so the callers must share one
// thread. It serves both the design-data files and the sending of the source file.
QThreadPool* YLDesignUploadFlowUpload::queue()
{
    if (!m_queue)
        m_queue = std::make_unique<QThreadPool>();
    return m_queue.get();
}

// True after the user's cancel and also after this step's own first failure, so one test at the
// top of a reply covers both. Workers call it as well, to skip reading a file nobody will send.
bool YLDesignUploadFlowUpload::isCancelled() const
{
    return m_data->isCancel.load() || m_failed;
}

// The comparison is exact: every login type other than this text counts as not online.
bool YLDesignUploadFlowUpload::isOnline() const
{
    return m_param->loginType == u"online"_s;
}

// Also an exact match, case included; another form of the language code counts as not English.
bool YLDesignUploadFlowUpload::isEnglish() const
{
    return m_param->userLang == u"en-us"_s;
}

// Nothing is reported after a cancel or a failure, so a late reply can't move the progress once
// the run has ended.
void YLDesignUploadFlowUpload::reportProgress(const QString& step, int total, int count)
{
    if (!isCancelled() && m_delegate)
        m_delegate->uploadProgress(step, total, count);
}

void YLDesignUploadFlowUpload::reportFailure(const QString& logFormat, const QString& subject, const YLError& error)
{
    // The first failure ends the step; requests that fail after it have nobody left to tell.
    if (isCancelled() || m_failed)
        return;
    // Set before the delegate is called, so whatever the delegate starts in answer, and every
    // reply still on its way, already finds the step stopped. No method here sets it back.
    m_failed = true;
    // The form of arg with two texts fills both places in a single pass, so an artboard named
    // "50%2" keeps its name in the log instead of having the error put into it. Callers whose
    // format has only one place pass QString() as the subject.
    YL_LOG(subject.isNull() ? logFormat.arg(error.message) : logFormat.arg(subject, error.message));
    if (!m_delegate)
        return;
    // Local failures, such as a design-data file that can't be read, come through here too and
    // carry the same type, title and description; only the error text tells them apart.
    m_delegate->uploadFailure(
        {{DESIGN_UPLOAD_FAILURE_TYPE, DESIGN_UPLOAD_FAILURE_HTTP_ERROR},
         {DESIGN_UPLOAD_FAILURE_TITLE, YLI18n::localizedString(u"common_http_error_request_title"_s)},
         {DESIGN_UPLOAD_FAILURE_DESC, YLI18n::localizedString(u"common_http_error_request_desc"_s)},
         {DESIGN_UPLOAD_FAILURE_ERROR, error.message}});
}

// Tells whether a reply that arrived nevertheless says no. Empty means accepted, so callers write
// the test as an if with the refusal in it and return from its body.
std::optional<YLError> YLDesignUploadFlowUpload::refusal(const QJsonValue& reply)
{
    return YLReplyEnvelope(reply).refusal();
}

// --- Design data ---------------------------------------------------------------------------------

QByteArray YLDesignUploadFlowUpload::replacePlaceholders(const QByteArray& text, const QString& artboardID,
                                                         const YLModelLayerExportList& exports)
{
    // Each placeholder string, as the design data writes it, to the JSON text that takes its place; the
    // first job with a placeholder decides it.
    QHash<QByteArray, QByteArray> values;
    // The key is the whole JSON string with its quotes, so the placeholder for P_URL can't match
    // inside a longer text such as P_URL2.
    const auto add = [&values](const QString& placeholder, const QByteArray& value) {
        const QByteArray key = jsonString(placeholder);
        if (!values.contains(key))
            values.insert(key, value);
    };
    for (const YLModelLayerExportPtr& job : exports) {
        // Only the artboard's own jobs fill the table; a string that belongs to another artboard's
        // job has no entry and is left in the text as it stands.
        if (!job || job->artboardID != artboardID)
            continue;
        // A job without a result still gets its entries, so its placeholders don't stay in the
        // published data: the address is then an empty text, the parts are null and a slice is an
        // empty object.
        const QVariantMap result = job->result.value_or(QVariantMap());
        // An artboard job with the placeholder P fills three strings, P_URL, P_parts and P_slice,
        // the last one always with an empty object. A layer job fills P_slice only, with its slice
        // record.
        if (job->isArtboard) {
            add(job->placeholder + u"_URL"_s, jsonString(result.value(u"URL"_s).toString()));
            const QVariant parts = result.value(u"parts"_s);
            add(job->placeholder + u"_parts"_s,
                parts.metaType() == QMetaType::fromType<QList<YLModelLayerParts>>()
                    ? YLDesignDataWriter::toJSON(parts.value<QList<YLModelLayerParts>>())
                    : QByteArray("null"));
            add(job->placeholder + u"_slice"_s, "{}");
        } else {
            add(job->placeholder + u"_slice"_s, sliceText(result.value(u"slice"_s)));
        }
    }
    QByteArray out;
    // Leaves room for values longer than their placeholders: 8000 bytes of text reserve 9000. This
    // only saves reallocations; the array still grows when the values need more.
    out.reserve(text.size() + text.size() / 8);
    const char* const begin = text.constData();
    const char* const end = begin + text.size();
    // Everything before this point has been written to the output. Text between replacements is
    // copied in one go when the next match, or the end, is reached.
    const char* copied = begin;
    // One pass over the text that stops at string literals only. Inserted values go straight to
    // the output and are not searched, so an address that looks like a placeholder is not replaced
    // again.
    for (const char* at = begin; at < end; ++at) {
        if (*at != '"')
            continue;
        // The whole string literal, escapes included.
        const char* close = at + 1;
        // A backslash takes the next byte with it, so an escaped quote doesn't end the literal.
        // The step of two can pass the end of the text, hence the test with >= below.
        while (close < end && *close != '"')
            close += *close == '\\' ? 2 : 1;
        // A literal that is never closed ends the search; its bytes are still copied by the last
        // append.
        if (close >= end)
            break;
        // Wraps the bytes without copying them, which is enough for the lookup. The array must not
        // be kept beyond it, as it points into the text.
        const QByteArray literal = QByteArray::fromRawData(at, qsizetype(close - at + 1));
        const auto value = values.constFind(literal);
        if (value != values.constEnd()) {
            // Slashes are unescaped only while copying. The search above has to see the original
            // bytes, because the keys are in the writer's form, where a slash may be escaped.
            appendUnescaped(out, copied, at);
            appendUnescaped(out, value->constData(), value->constData() + value->size());
            // Skips the literal with both of its quotes: the value brings its own quotes if it is
            // a string and must have none if it is an object, a list or null.
            copied = close + 1;
        }
        // Moves to the closing quote, and the loop then steps past it, so the next quote found
        // opens a new literal.
        at = close;
    }
    appendUnescaped(out, copied, end);
    return out;
}

void YLDesignUploadFlowUpload::uploadAllArtboards()
{
    const QList<YLModelArtboardInfoPtr> artboards = m_data->needUploadArtboardInfos;
    const int total = int(artboards.size());
    YL_LOG(u"upload artboard json data number: %1"_s.arg(total));
    // Cleared before anything is published, since the pages of this run are added one reply at a
    // time and finish hands the list to the delegate.
    m_data->uploadArtboardIDs.clear();
    if (total == 0) {
        // Nothing to publish: the run ends as when nothing changed, never waiting for replies that never come.
        if (!isCancelled() && m_delegate)
            m_delegate->uploadFailure(
                {{DESIGN_UPLOAD_FAILURE_TYPE, DESIGN_UPLOAD_FAILURE_DISCONTINUE},
                 {DESIGN_UPLOAD_FAILURE_TITLE,
                  YLI18n::localizedString(u"design_upload_flow_error_discontinue_title"_s)},
                 {DESIGN_UPLOAD_FAILURE_DESC,
                  YLI18n::localizedString(u"design_upload_flow_error_discontinue_desc_no_change"_s)}});
        return;
    }
    // The workers read copies of the export results: the jobs themselves stay on the main thread.
    auto exports = std::make_shared<YLModelLayerExportList>();
    for (const YLModelLayerExportPtr& job : m_data->needExports) {
        if (!job)
            continue;
        auto copy = std::make_shared<YLModelLayerExport>(*job);
        // The copy gives up its layer, as filling placeholders needs only the artboard id, the
        // placeholder, the artboard flag and the result. No worker then holds on to a layer of the
        // document.
        copy->exportLayer.reset();
        exports->append(copy);
    }
    // Starts with nothing prepared and nothing sent. The list shares its artboard records with
    // m_data, so an address stored through it is seen later by uploadComplete.
    m_designData = DesignData{artboards, exports, {}, 0, 0};
    prepareDesignData();
}

void YLDesignUploadFlowUpload::prepareDesignData()
{
    // Files are read and their bodies built on the step's queue, a bounded number ahead of the sending.
    DesignData& state = m_designData;
    const int total = int(state.artboards.size());
    // Files may be started only up to DesignDataAhead places beyond the next one to send, which
    // bounds the bodies held in memory. If that were 4 with two files sent, indexes 2 to 5 could
    // be started and 6 would wait until index 2 is sent.
    while (state.nextPrepared < total && state.nextPrepared < state.nextSent + DesignDataAhead) {
        const int index = state.nextPrepared++;
        const YLModelArtboardInfoPtr& artboard = state.artboards[index];
        const QString artboardID = artboard->artboardID.value_or(QString());
        // Worked out here, so the worker gets plain values and doesn't touch the artboard record.
        // No path leads to the same error as a file that can't be opened.
        const std::optional<QString> path = jsonFilePath(m_param->jsonFileDirPath, artboardID);
        queue()->start([self = shared_from_this(), index, artboardID, path, exports = state.exports]() mutable {
            PreparedData prepared;
            // After a cancel the result goes back with neither body nor error. It can't be sent by
            // mistake, because sendDesignData checks for the cancel before it looks at the result.
            if (!self->isCancelled()) {
                QFile file(path.value_or(QString()));
                if (path && file.open(QIODevice::ReadOnly))
                    prepared.body = replacePlaceholders(file.readAll(), artboardID, *exports);
                else
                    prepared.error = u"the design data could not be read: %1"_s.arg(file.errorString());
            }
            // The step (and its queue) is released on the main thread, never by its own worker.
            YLMainQueue::post([self = std::move(self), index, prepared = std::move(prepared)]() mutable {
                self->sendDesignData(index, std::move(prepared));
            });
        });
    }
}

void YLDesignUploadFlowUpload::sendDesignData(int index, PreparedData prepared)
{
    DesignData& state = m_designData;
    // Workers finish in any order, so each result waits under its index until its turn. If 1 and 2
    // arrive before 0, nothing is sent; when 0 arrives, the loop sends 0, 1 and 2 and nextSent
    // becomes 3.
    state.prepared.insert(index, std::move(prepared));
    const int total = int(state.artboards.size());
    // Sent in the order of the artboards, all without waiting for earlier replies.
    while (state.prepared.contains(state.nextSent)) {
        // Taken out rather than read, so the body is not kept in the waiting results once its
        // request has been made.
        const PreparedData next = state.prepared.take(state.nextSent);
        const YLModelArtboardInfoPtr artboard = state.artboards[state.nextSent];
        ++state.nextSent;
        const QString name = artboard->name.value_or(QString());
        if (isCancelled() || m_failed)
            return;
        // A file that could not be prepared ends the whole upload, and the files after it are not
        // sent.
        if (next.error) {
            reportFailure(u"upload artboard(%1) json data error: %2"_s, name, YLError{-1, *next.error});
            return;
        }
        if (!m_api)
            return;
        auto self = shared_from_this();
        // The success callback keeps the artboard itself and not its index, so replies may come in
        // any order and each address still lands in its own record.
        m_api->uploadJSONFile(
            m_param->teamID, next.body, isOnline(), isEnglish(),
            [self, artboard, total](const QJsonValue& reply) {
                if (self->isCancelled())
                    return;
                const QJsonValue payload = reply.toObject().value(u"payload"_s);
                // A page without its design data would be published as if it were complete.
                if (!payload.isString() || payload.toString().isEmpty()) {
                    self->reportFailure(u"upload artboard(%1) json data error: %2"_s,
                                        artboard->name.value_or(QString()),
                                        YLError{-1, u"the service gave no address for the design data"_s});
                    return;
                }
                // Must be stored before the count goes up, since the last reply calls
                // uploadComplete, which builds the page records from these addresses.
                artboard->dataURL = payload.toString();
                self->m_uploadedCount += 1;
                self->reportProgress(DESIGN_UPLOAD_PROGRESS_STEP_PROJECT, total, self->m_uploadedCount);
                // Replies are counted, not matched to a last index. With three artboards the third
                // accepted reply goes on, whichever artboard it is for; a failed one keeps the
                // count below the total, so publishing never starts.
                if (self->m_uploadedCount == total) {
                    YL_LOG(u"all artboard json data upload done!"_s);
                    self->uploadComplete();
                }
            },
            [self, name](const YLError& error) {
                self->reportFailure(u"upload artboard(%1) json data error: %2"_s, name, error);
            });
    }
    // Sending has moved nextSent on, which makes room for more files to be read. When nothing was
    // sent, or all files are already started, the call does nothing.
    prepareDesignData();
}

// --- Page records and publishing ------------------------------------------------------------------

QJsonObject YLDesignUploadFlowUpload::pageRecord(const YLModelArtboardInfo& artboard) const
{
    // The record needs the artboard's data address, so it is built only after all design data is
    // uploaded. Missing texts become empty ones and a missing size an empty object, so these keys
    // are present in every record.
    QJsonObject record{{u"appID"_s, m_param->appID},
                       {u"source"_s, u"sketch"_s},
                       {u"message"_s, m_param->updateRemark},
                       {u"name"_s, artboard.name.value_or(QString())},
                       {u"size"_s, artboard.size ? jsonOf(*artboard.size) : QJsonValue(QJsonObject())},
                       {u"clientHash"_s, artboard.content_hash.value_or(QString())}};
    // Unlike the other optional values, a missing background colour leaves its key out altogether.
    if (artboard.backgroundColor)
        record.insert(u"backgroundColor"_s, *artboard.backgroundColor);
    record.insert(u"uploadHighQuality"_s, artboard.isUploadHightQuality);
    QJsonArray flows;
    for (const YLModelArtboardFlow& flow : artboard.flows.value_or(QList<YLModelArtboardFlow>()))
        flows.append(jsonOf(flow));
    record.insert(u"flows"_s, flows);
    record.insert(u"clientID"_s, artboard.clientID.value_or(QString()));
    record.insert(u"clientAppID"_s, m_data->clientAppID);
    record.insert(u"pageID"_s, artboard.pageID.value_or(QString()));
    record.insert(u"device"_s, artboard.device.value_or(QString()));
    record.insert(u"pageName"_s, artboard.pageName.value_or(QString()));
    record.insert(u"version"_s, artboard.pluginVersion.value_or(QString()));
    record.insert(u"slicesCount"_s, artboard.slicesCount.value_or(0));
    // An address that isn't there is written as null and not as an empty text, which keeps "no
    // file" apart from a text value.
    record.insert(u"fileRes"_s,
                  QJsonObject{{u"data"_s, QJsonObject{{u"URL"_s, artboard.dataURL ? QJsonValue(*artboard.dataURL)
                                                                                  : QJsonValue(QJsonValue::Null)}}},
                              {u"image"_s, QJsonObject{{u"URL"_s, artboard.imageURL ? QJsonValue(*artboard.imageURL)
                                                                                    : QJsonValue(QJsonValue::Null)}}}});
    record.insert(u"positionX"_s, double(artboard.positionX.value_or(0)));
    record.insert(u"positionY"_s, double(artboard.positionY.value_or(0)));
    QJsonArray parts;
    for (const YLModelLayerParts& part : artboard.parts.value_or(QList<YLModelLayerParts>()))
        parts.append(jsonOf(part));
    record.insert(u"parts"_s, parts);
    record.insert(u"components"_s, QJsonArray());
    return record;
}

void YLDesignUploadFlowUpload::uploadComplete()
{
    QJsonArray records;
    for (const YLModelArtboardInfoPtr& artboard : m_data->needUploadArtboardInfos) {
        if (isCancelled())
            return;
        records.append(pageRecord(*artboard));
    }
    // Replacing and creating a state work on a single page, so only the first record goes out.
    // There is at least one, as uploadAllArtboards ends the run early when the list is empty.
    // Every other method publishes all records.
    if (m_param->stateMethod == u"cover"_s)
        completeWithCoverState(records.first().toObject());
    else if (m_param->stateMethod == u"create"_s)
        completeWithCreateState(records.first().toObject());
    else
        completeWithUploadPages(records);
}

void YLDesignUploadFlowUpload::completeWithCoverState(const QJsonObject& record)
{
    // Starts from the complete page record, and insert replaces keys that are already there.
    // Values not named below, such as the flows, the parts and the file addresses, therefore go
    // out as pageRecord made them, while the version becomes that of the parameters.
    QJsonObject body = record;
    body.insert(u"appID"_s, m_param->appID);
    body.insert(u"device"_s, m_param->device.value_or(QString()));
    body.insert(u"specifiedID"_s, m_param->groupID);
    body.insert(u"message"_s, m_param->updateRemark);
    // The user's values win over the artboard's: with an empty state name the page takes the
    // artboard's name, and the page id below follows the same rule.
    body.insert(u"name"_s, m_param->stateName.isEmpty() ? record.value(u"name"_s) : QJsonValue(m_param->stateName));
    body.insert(u"pageID"_s, m_param->pageID.isEmpty() ? record.value(u"pageID"_s) : QJsonValue(m_param->pageID));
    body.insert(u"moduleID"_s, u"design"_s);
    body.insert(u"parentID"_s, u""_s);
    body.insert(u"version"_s, m_param->pluginVersion);
    body.insert(u"source"_s, u"sketch"_s);
    body.insert(u"slicesCount"_s, record.value(u"slicesCount"_s));
    body.insert(u"markExtraArea"_s, m_param->isMarkVisibleArea);
    body.insert(u"artboardData"_s, QJsonObject{{u"positionX"_s, record.value(u"positionX"_s)},
                                               {u"positionY"_s, record.value(u"positionY"_s)}});
    auto self = shared_from_this();
    m_api->coverStateOfPage(
        m_param->pageID, body.toVariantMap(),
        [self](const QJsonValue& reply) {
            if (self->isCancelled())
                return;
            if (const auto refused = refusal(reply)) {
                self->reportFailure(u"cover state upload artboard data error: %1"_s, QString(), *refused);
                return;
            }
            // The page existed before, so its id comes from the parameters and not from the reply.
            self->m_data->uploadArtboardIDs = QStringList{self->m_param->pageID};
            self->uploadSourceFile();
        },
        [self](const YLError& error) {
            self->reportFailure(u"cover state upload artboard data error: %1"_s, QString(), error);
        });
}

void YLDesignUploadFlowUpload::completeWithCreateState(const QJsonObject& record)
{
    // Built key by key, unlike the body for covering a page. A key added to pageRecord reaches the
    // service through this request only if it is listed here as well; backgroundColor and parts,
    // for example, are not sent.
    QJsonObject body;
    body.insert(u"appID"_s, m_param->appID);
    body.insert(u"source"_s, u"sketch"_s);
    body.insert(u"message"_s, m_param->updateRemark);
    body.insert(u"slicesCount"_s, record.value(u"slicesCount"_s));
    body.insert(u"name"_s, m_param->stateName.isEmpty() ? record.value(u"name"_s) : QJsonValue(m_param->stateName));
    body.insert(u"size"_s, record.value(u"size"_s));
    body.insert(u"pageID"_s, m_param->pageID.isEmpty() ? record.value(u"pageID"_s) : QJsonValue(m_param->pageID));
    // These values are copied from the record unchanged; the keys set on their own mostly come
    // from the parameters or need a fallback.
    for (const QString& key : {u"clientID"_s, u"clientHash"_s, u"clientAppID"_s, u"flows"_s})
        body.insert(key, record.value(key));
    body.insert(u"device"_s, m_param->device.value_or(QString()));
    body.insert(u"pageName"_s, record.value(u"pageName"_s));
    body.insert(u"version"_s, m_param->pluginVersion);
    for (const QString& key : {u"fileRes"_s, u"positionX"_s, u"positionY"_s, u"components"_s})
        body.insert(key, record.value(key));
    body.insert(u"artboardData"_s, QJsonObject{{u"positionX"_s, record.value(u"positionX"_s)},
                                               {u"positionY"_s, record.value(u"positionY"_s)}});
    body.insert(u"specifiedID"_s, m_param->groupID);
    body.insert(u"moduleID"_s, u"design"_s);
    body.insert(u"parentID"_s, u""_s);
    body.insert(u"markExtraArea"_s, m_param->isMarkVisibleArea);
    auto self = shared_from_this();
    m_api->createStateOfPage(
        m_param->appID, body.toVariantMap(),
        [self](const QJsonValue& reply) {
            if (self->isCancelled())
                return;
            if (const auto refused = refusal(reply)) {
                self->reportFailure(u"add state upload artboard data error: %1"_s, QString(), *refused);
                return;
            }
            // The new page's id is known only from the reply. If it isn't a text, the list stays
            // empty, as uploadAllArtboards left it, and the run goes on.
            const QJsonValue id = reply.toObject().value(u"payload"_s).toObject().value(u"_id"_s);
            if (id.isString())
                self->m_data->uploadArtboardIDs = QStringList{id.toString()};
            self->uploadSourceFile();
        },
        [self](const YLError& error) {
            self->reportFailure(u"add state upload artboard data error: %1"_s, QString(), error);
        });
}

QJsonArray YLDesignUploadFlowUpload::orderedPages(const QJsonArray& records) const
{
    // The records come in the order of the artboards to upload. Unless the order is to be kept, A,
    // B, C is sent as C, B, A. Plain uploads, new groups and existing groups all go through here,
    // so they agree on the order.
    if (m_param->syncPagesOrder)
        return records;
    QJsonArray reversed;
    for (qsizetype i = records.size() - 1; i >= 0; --i)
        reversed.append(records.at(i));
    return reversed;
}

void YLDesignUploadFlowUpload::appendArtboardIDs(const QJsonValue& reply)
{
    // Adds to the list instead of replacing it, because an upload by groups gets one reply per
    // group. A reply without the list adds nothing. Numeric ids are written with up to 17
    // significant digits, enough to tell any two doubles apart, so 12345 becomes "12345".
    for (const QJsonValue& id : reply.toObject().value(u"payload"_s).toObject().value(u"artboardIDs"_s).toArray())
        m_data->uploadArtboardIDs.append(id.isString() ? id.toString() : QString::number(id.toDouble(), 'g', 17));
}

void YLDesignUploadFlowUpload::completeWithUploadPages(const QJsonArray& records)
{
    // An upload of all pages is spread over groups; any other kind sends its records in one
    // request to the chosen group.
    if (m_param->uploadType == DESIGN_UPLOAD_TYPE_ALL_PAGES) {
        transferSketchPageToGroup(records);
        return;
    }
    const QJsonObject body{{u"appID"_s, m_param->appID},         {u"device"_s, m_param->device.value_or(QString())},
                           {u"specifiedID"_s, m_param->groupID}, {u"message"_s, m_param->updateRemark},
                           {u"pages"_s, orderedPages(records)},  {u"markExtraArea"_s, m_param->isMarkVisibleArea},
                           {u"source"_s, u"sketch"_s},           {u"version"_s, m_param->pluginVersion}};
    auto self = shared_from_this();
    m_api->uploadPages(
        body.toVariantMap(),
        [self](const QJsonValue& reply) {
            if (self->isCancelled())
                return;
            if (const auto refused = refusal(reply)) {
                self->reportFailure(u"upload artboard json data error: %1"_s, QString(), *refused);
                return;
            }
            self->appendArtboardIDs(reply);
            self->uploadSourceFile();
        },
        [self](const YLError& error) {
            self->reportFailure(u"upload artboard json data error: %1"_s, QString(), error);
        });
}

void YLDesignUploadFlowUpload::transferSketchPageToGroup(const QJsonArray& records)
{
    auto self = shared_from_this();
    m_api->getSketchGroup(
        m_param->appID,
        [self, records](const QJsonValue& reply) {
            if (self->isCancelled())
                return;
            if (const auto refused = refusal(reply)) {
                self->reportFailure(u"get group data error: %1"_s, QString(), *refused);
                return;
            }
            // The records are divided by the groups the service already has: pages for groups
            // still to be made, and pages for groups that exist.
            const QJsonObject split =
                YLCommonUtils::formatPagesFromGroups(records, reply.toObject().value(u"payload"_s).toArray());
            const QJsonArray newGroups = split.value(u"needUploadPages"_s).toArray();
            const QJsonArray existing = split.value(u"needCoverPages"_s).toArray();
            // New groups come first, one after another, and existing ones only after them. With no
            // new groups createGroupTask calls this function at once, so both cases take the same
            // path.
            self->createGroupByPage(newGroups, [self, existing] {
                // The test is needed because coverPagesOfPageID calls back only from a reply; with
                // no groups there would be no reply and the run would not go on.
                if (existing.isEmpty())
                    self->uploadSourceFile();
                else
                    self->coverPagesOfPageID(existing, [self] { self->uploadSourceFile(); });
            });
        },
        [self](const YLError& error) { self->reportFailure(u"get group data error: %1"_s, QString(), error); });
}

void YLDesignUploadFlowUpload::createGroupByPage(const QJsonArray& newGroups, std::function<void()> callback)
{
    // One options object is shared by the whole chain of requests, since it also carries the count
    // of finished groups from one group to the next.
    auto options = std::make_shared<YLModelCreateGroupOptions>();
    options->appID = m_param->appID;
    options->deviceSize = m_param->device.value_or(QString());
    options->updateRemark = m_param->updateRemark;
    options->pluginVersion = m_param->pluginVersion;
    options->isMarkVisibleArea = m_param->isMarkVisibleArea;
    options->syncPagesOrder = m_param->syncPagesOrder;
    createGroupTask(newGroups, 0, options, std::move(callback));
}

void YLDesignUploadFlowUpload::createGroupTask(const QJsonArray& newGroups, int index,
                                               std::shared_ptr<YLModelCreateGroupOptions> options,
                                               std::function<void()> callback)
{
    // Reached at once when there are no new groups. Otherwise the reply for the last group calls
    // the callback itself, without another round.
    if (index >= newGroups.size()) {
        callback();
        return;
    }
    const QJsonObject group = newGroups.at(index).toObject();
    const QString name = group.value(u"name"_s).toString();
    auto self = shared_from_this();
    m_api->createGroup(
        options->appID, m_param->groupID, name, u"design"_s,
        group.contains(u"id"_s) ? std::optional<QString>(group.value(u"id"_s).toString()) : std::nullopt,
        [self, group, index, newGroups, options, callback, name](const QJsonValue& reply) {
            if (self->isCancelled())
                return;
            if (const auto refused = refusal(reply)) {
                self->reportFailure(u"create artboard group data error: %1"_s, QString(), *refused);
                return;
            }
            const QJsonObject created = reply.toObject().value(u"payload"_s).toObject();
            // Without its id the pages would be published outside the group.
            if (!created.value(u"_id"_s).isString() || created.value(u"_id"_s).toString().isEmpty()) {
                self->reportFailure(u"create artboard group data error: %1"_s, QString(),
                                    YLError{-1, u"the service gave no id for the group %1"_s.arg(name)});
                return;
            }
            // Recorded as soon as the group exists, before its pages are sent. finish gives the
            // list to the delegate along with the page ids.
            self->m_data->createGroups.append(created.toVariantMap());
            const QJsonObject body{{u"appID"_s, options->appID},
                                   {u"device"_s, options->deviceSize},
                                   {u"specifiedID"_s, created.value(u"_id"_s)},
                                   {u"message"_s, options->updateRemark},
                                   {u"pages"_s, self->orderedPages(group.value(u"children"_s).toArray())},
                                   {u"isSynchronous"_s, false},
                                   {u"markExtraArea"_s, options->isMarkVisibleArea},
                                   {u"source"_s, u"sketch"_s},
                                   {u"version"_s, options->pluginVersion}};
            // The pages can be sent only now, as their body needs the id the service has just
            // given the group.
            self->m_api->uploadPages(
                body.toVariantMap(),
                [self, index, newGroups, options, callback](const QJsonValue& pages) {
                    if (self->isCancelled())
                        return;
                    if (const auto refused = refusal(pages)) {
                        self->reportFailure(u"upload artboard group data error: %1"_s, QString(), *refused);
                        return;
                    }
                    self->appendArtboardIDs(pages);
                    options->completeCount += 1;
                    // The next group starts only after the pages of this one are accepted, so ids
                    // are collected in group order. With two groups the first reply makes the
                    // count 1 and starts index 1; the second makes it 2 and calls back. A failure
                    // does neither, which ends the chain.
                    if (options->completeCount >= newGroups.size())
                        callback();
                    else
                        self->createGroupTask(newGroups, index + 1, options, callback);
                },
                [self](const YLError& error) {
                    self->reportFailure(u"upload artboard group data error: %1"_s, QString(), error);
                });
        },
        [self](const YLError& error) {
            self->reportFailure(u"create artboard group data error: %1"_s, QString(), error);
        });
}

void YLDesignUploadFlowUpload::coverPagesOfPageID(const QJsonArray& groups, std::function<void()> callback)
{
    auto self = shared_from_this();
    // Shared by the callbacks of all requests, because this method has returned long before the
    // last of them runs.
    auto answered = std::make_shared<int>(0);
    const int total = int(groups.size());
    for (const QJsonValue& value : groups) {
        if (isCancelled())
            return;
        const QJsonObject group = value.toObject();
        const QJsonObject body{{u"appID"_s, m_param->appID},
                               {u"device"_s, m_param->device.value_or(QString())},
                               {u"specifiedID"_s, group.value(u"id"_s)},
                               {u"message"_s, m_param->updateRemark},
                               {u"pages"_s, orderedPages(group.value(u"children"_s).toArray())},
                               {u"isSynchronous"_s, false},
                               {u"markExtraArea"_s, m_param->isMarkVisibleArea},
                               {u"source"_s, u"sketch"_s},
                               {u"version"_s, m_param->pluginVersion}};
        // The requests go out without waiting for each other, unlike those for new groups, since
        // the group ids are already known. The page ids are therefore collected in the order of
        // the replies.
        m_api->uploadPages(
            body.toVariantMap(),
            [self, answered, total, callback](const QJsonValue& reply) {
                if (self->isCancelled())
                    return;
                if (const auto refused = refusal(reply)) {
                    self->reportFailure(u"conver pages of pageID upload error: %1"_s, QString(), *refused);
                    return;
                }
                self->appendArtboardIDs(reply);
                // Only accepted replies count. With three groups the third one calls back, and a
                // single refusal keeps the count at two or less, so the callback doesn't run.
                if (++*answered == total)
                    callback();
            },
            [self](const YLError& error) {
                self->reportFailure(u"conver pages of pageID upload error: %1"_s, QString(), error);
            });
    }
}

// --- Source file and the end ---------------------------------------------------------------------

void YLDesignUploadFlowUpload::uploadSourceFile()
{
    if (isCancelled())
        return;
    MSDocument* document = m_data->sourceDocument;
    const QString path = document ? document->fileURL().toLocalFile() : QString();
    const QString name = document ? document->displayName() : QString();
    YL_LOG(u"upload sketch document source file: %1"_s.arg(name));
    // Without a source file to send the upload is complete, because the pages are already
    // published at this point.
    if (!m_param->isUploadSourceFile) {
        finish();
        return;
    }
    QFile file(path);
    // A document that is missing or has no local file gives an empty path. As the source file was
    // asked for, that counts as a failure and is not skipped.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        reportFailure(u"upload sketch document source file error: %1"_s, QString(),
                      YLError{-1, u"the document's file could not be read: %1"_s.arg(file.errorString())});
        return;
    }
    // Read before the worker starts, so the worker needs nothing from the document. The size sent
    // later is that of these bytes, even if the file changes on disk in the meantime.
    const QByteArray bytes = file.readAll();
    const qint64 size = bytes.size();
    reportProgress(DESIGN_UPLOAD_PROGRESS_STEP_SOURCE_FILE, 100, 0);
    auto self = shared_from_this();
    QPointer<YLDesignUploadFlowApi> api = m_api;
    // The request's settings are copied here, so the worker doesn't read the parameters while the
    // main thread may be using them.
    const QString teamID = m_param->teamID;
    const bool online = isOnline();
    const bool english = isEnglish();
    queue()->start([self, api, teamID, bytes, online, english, name, size]() mutable {
        // The step (and its queue) is released on the main thread, never by its own worker.
        const auto release = qScopeGuard([&self] { YLMainQueue::post([self = std::move(self)] {}); });
        if (!api)
            return;
        api->uploadSourceFile(
            teamID, bytes, online, english,
            [self](qint64 done, qint64 total) {
                // Multiplying first keeps the integer division useful: 3 of 8 bytes give 300 / 8 =
                // 37, where 3 / 8 would give 0. An unknown total counts as 0 percent, which also
                // avoids dividing by zero.
                const int percent = total > 0 ? int(done * 100 / total) : 0;
                YLMainQueue::post([self, percent] {
                    // A report that arrives after the file is stored is out of date.
                    if (self->isCancelled() || self->m_sourceFileStored)
                        return;
                    YL_LOG(u"source file upload progress: %1%2"_s.arg(percent).arg(u"%"_s));
                    self->reportProgress(DESIGN_UPLOAD_PROGRESS_STEP_SOURCE_FILE, 100, percent);
                });
            },
            [self, name, size](const QJsonValue& reply) {
                if (self->isCancelled())
                    return;
                const QJsonValue payload = reply.toObject().value(u"payload"_s);
                // The address is accepted in two shapes, as the payload itself or as the URL of a
                // payload object. Anything else gives an empty text and is reported below.
                const QString url = payload.isString()   ? payload.toString()
                                    : payload.isObject() ? payload.toObject().value(u"URL"_s).toString()
                                                         : QString();
                if (url.isEmpty()) {
                    self->reportFailure(u"upload sketch document source file error: %1"_s, QString(),
                                        YLError{-1, u"the service gave no address for the source file"_s});
                    return;
                }
                // Set before 100 percent is reported, so progress posts still waiting on the main
                // queue are dropped and the display can't fall back to a lower number.
                self->m_sourceFileStored = true;
                self->reportProgress(DESIGN_UPLOAD_PROGRESS_STEP_SOURCE_FILE, 100, 100);
                if (!self->m_api)
                    return;
                // Storing the bytes doesn't attach them to the project; that takes a group id, so
                // the groups are fetched first. In an upload by groups they may have changed since
                // the earlier request.
                self->m_api->getSketchGroup(
                    self->m_param->appID,
                    [self, url, name, size](const QJsonValue& tree) {
                        if (self->isCancelled())
                            return;
                        if (const auto refused = refusal(tree)) {
                            self->reportFailure(u"get group data error: %1"_s, QString(), *refused);
                            return;
                        }
                        const QJsonArray nodes = tree.toObject().value(u"payload"_s).toArray();
                        // The file goes to the first group in the service's list; with no groups
                        // the id is left empty.
                        const QString groupID =
                            nodes.isEmpty() ? QString() : nodes.first().toObject().value(u"_id"_s).toString();
                        const QJsonObject body{
                            {u"fileArr"_s,
                             QJsonArray{QJsonObject{{u"URL"_s, url},
                                                    {u"name"_s, YLCommonUtils::genSketchNameForQiro(name)},
                                                    {u"fileType"_s, u"sketch"_s},
                                                    {u"fileSize"_s, double(size)}}}}};
                        // Success is reported only after the service has accepted this request
                        // too, so a source file that was stored but not attached ends as a
                        // failure.
                        self->m_api->asyncSourceFilePath(
                            self->m_param->appID, groupID, body.toVariantMap(),
                            [self](const QJsonValue& attached) {
                                if (self->isCancelled())
                                    return;
                                if (const auto refused = refusal(attached)) {
                                    self->reportFailure(u"synchronize source file url error: %1"_s, QString(),
                                                        *refused);
                                    return;
                                }
                                self->finish();
                            },
                            [self](const YLError& error) {
                                self->reportFailure(u"synchronize source file url error: %1"_s, QString(), error);
                            });
                    },
                    [self](const YLError& error) {
                        self->reportFailure(u"get group data error: %1"_s, QString(), error);
                    });
            },
            [self](const YLError& error) {
                self->reportFailure(u"upload sketch document source file error: %1"_s, QString(), error);
            });
    });
}

// The last stage, reached directly when no source file is wanted or after the file is attached.
// The delegate gets the ids of the published pages and the groups made by createGroupTask; that
// list gets no entries from the other ways of publishing.
void YLDesignUploadFlowUpload::finish()
{
    if (isCancelled())
        return;
    YL_LOG(u"design upload done!"_s);
    if (m_delegate)
        m_delegate->uploadSuccess({{DESIGN_UPLOAD_SUCCESS_IDS, QVariant(m_data->uploadArtboardIDs)},
                                   {DESIGN_UPLOAD_SUCCESS_GROUPS, QVariant(m_data->createGroups)}});
}
