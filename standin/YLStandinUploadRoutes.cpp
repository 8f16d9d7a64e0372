/*
 * Adds the routes that take a large file in slices and one route that reports what designs were
 * published. An upload passes through the info, slice and task handlers in that order, and they
 * share one JSON record per file under kBigFiles in the state's data, while the bytes lie in the
 * state's files. The record gets its taskID when the slices are joined, so the presence of that
 * field marks a finished upload. The handlers change copies of the record, so a change lasts only
 * if the copy is inserted back into the state.
 */
#include "YLStandinUploadRoutes.h"

#include "YLStandinServer.h"

#include "Application/Common/YLCommonUtils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace YLStandinUploadRoutes {

namespace {

// Large files in progress and done, kept in the state's data under this key.
const QString kBigFiles = u"bigFiles"_s;

// Serves for file ids and task ids alike. Id128 gives 32 hex digits without braces or hyphens, so
// an id can stand as one segment of a path or a key.
QString newID()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

bool signedIn(const YLStandinRequest& request, const YLStandinState& state)
{
    const QString token = request.bearerToken();
    // Without this check a request with no token would match a user whose record has no token,
    // since the missing value also reads as an empty string.
    if (token.isEmpty())
        return false;
    for (const QJsonValue& user : state.data.value(u"users"_s).toArray()) {
        if (user.toObject().value(u"token"_s).toString() == token)
            return true;
    }
    return false;
}

// Slice 3 of file "ab" is kept under "bigfile/slices/ab/3". Storing, looking for gaps and joining
// all go through this key, so its form can change here alone.
QString sliceKey(const QString& fileID, int sliceNo)
{
    return u"bigfile/slices/%1/%2"_s.arg(fileID).arg(sliceNo);
}

// The first slice the service does not hold yet, 0 when it holds them all.
int missingSlice(const QJsonObject& file, const YLStandinState& state)
{
    const int total = file.value(u"sliceTotal"_s).toInt();
    // Slices count from 1, which leaves 0 free to mean that none is missing. With a total of 3 and
    // slices 1 and 3 held, the result is 2, so slices may arrive in any order.
    for (int sliceNo = 1; sliceNo <= total; ++sliceNo) {
        if (!state.files.contains(sliceKey(file.value(u"fileID"_s).toString(), sliceNo)))
            return sliceNo;
    }
    return 0;
}

// Joins the slices into one stored file and opens a merge task for it.
QString finish(QJsonObject& file, YLStandinState& state)
{
    // The record is the caller's copy: the key and taskID set below are lost unless the caller
    // puts it back into the state. Call this only when missingSlice gives 0, since the loop does
    // not look for gaps.
    const QString fileID = file.value(u"fileID"_s).toString();
    QByteArray whole;
    // Ascending numbers restore the byte order of the file. take() removes each slice as it is
    // appended, so the parts do not stay in the state beside the whole.
    for (int sliceNo = 1; sliceNo <= file.value(u"sliceTotal"_s).toInt(); ++sliceNo)
        whole.append(state.files.take(sliceKey(fileID, sliceNo)).data);
    // Passing both values to one arg() call fills the two places in a single pass, so a "%1"
    // inside the client's file name is not replaced in turn.
    const QString key = u"bigfile/%1/%2"_s.arg(file.value(u"md5Sha1"_s).toString(), file.value(u"name"_s).toString());
    state.files.insert(key,
                       YLStandinStoredObject{whole, u"application/octet-stream"_s, QDateTime::currentDateTimeUtc()});
    const QString taskID = newID();
    // The task handler builds the address from this key, and the info handler takes the taskID as
    // the sign that the file is whole.
    file.insert(u"key"_s, key);
    file.insert(u"taskID"_s, taskID);
    return taskID;
}

// Whether an address the service or the storage gave names a file it holds.
bool isStored(const QString& url, const YLStandinState& state)
{
    if (url.isEmpty())
        return false;
    // Addresses under the CDN are looked up in the storage bucket. The extra 1 drops the slash
    // after the CDN's address, as object keys have none in front.
    if (url.startsWith(YLStandinServer::cdn() + u'/'))
        return state.buckets.value(YLStandinServer::storageBucket())
            .contains(url.mid(YLStandinServer::cdn().size() + 1));
    // Anything else is looked up among the service's own files: "/bigfile/h/a.zip" is sought as
    // "bigfile/h/a.zip".
    return state.files.contains(url.startsWith(u'/') ? url.mid(1) : url);
}

// What the design uploads published, per app: its groups, its pages with their files, its source files.
QJsonObject designSummary(const YLStandinState& state)
{
    QJsonArray apps;
    for (const QJsonValue& value : state.data.value(u"apps"_s).toArray()) {
        const QJsonObject app = value.toObject();
        const QString appID = app.value(u"_id"_s).toString();
        QJsonArray pages;
        for (const QJsonValue& pageValue : state.data.value(u"designPages"_s).toArray()) {
            const QJsonObject page = pageValue.toObject();
            // Pages lie in one list for all apps, so the whole list is walked once per app and
            // filtered by its id.
            if (page.value(u"appID"_s).toString() != appID)
                continue;
            // A missing object or field reads as empty here, so a page without a record is still
            // listed, with empty addresses that isStored reports as not stored.
            const QJsonObject record = page.value(u"record"_s).toObject();
            const QJsonObject files = record.value(u"fileRes"_s).toObject();
            const QString dataURL = files.value(u"data"_s).toObject().value(u"URL"_s).toString();
            const QString imageURL = files.value(u"image"_s).toObject().value(u"URL"_s).toString();
            // Reported beside the number of parts, so a gap between the two shows tiles that were
            // named but never arrived: 5 parts with 4 stored means one is missing.
            int storedParts = 0;
            const QJsonArray parts = record.value(u"parts"_s).toArray();
            for (const QJsonValue& part : parts)
                storedParts += isStored(part.toObject().value(u"imageURL"_s).toString(), state) ? 1 : 0;
            pages.append(QJsonObject{{u"name"_s, page.value(u"name"_s)},
                                     {u"clientID"_s, page.value(u"clientID"_s)},
                                     {u"group"_s, page.value(u"specifiedID"_s)},
                                     {u"pageName"_s, record.value(u"pageName"_s)},
                                     {u"states"_s, int(page.value(u"states"_s).toArray().size())},
                                     {u"dataURL"_s, dataURL},
                                     {u"dataStored"_s, isStored(dataURL, state)},
                                     {u"imageURL"_s, imageURL},
                                     {u"imageStored"_s, isStored(imageURL, state)},
                                     {u"parts"_s, int(parts.size())},
                                     {u"partsStored"_s, storedParts}});
        }
        QJsonArray sources;
        for (const QJsonValue& source : state.data.value(u"designSourceFiles"_s).toArray()) {
            if (source.toObject().value(u"appID"_s).toString() == appID)
                sources.append(source);
        }
        // Apps with neither pages nor source files are left out of the summary.
        if (pages.isEmpty() && sources.isEmpty())
            continue;
        apps.append(QJsonObject{{u"_id"_s, appID},
                                {u"name"_s, app.value(u"name"_s)},
                                {u"groups"_s, app.value(u"groups"_s)},
                                {u"pages"_s, pages},
                                {u"sourceFiles"_s, sources}});
    }
    return {{u"apps"_s, apps}};
}

} // namespace

void addAll(YLStandinServer& server)
{
    // A read-only look at what was published, outside the API, for the demo to print.
    server.addRoute(u"GET"_s, u"/standin/design-summary"_s, [](const YLStandinRequest&, YLStandinState& state) {
        // Sent raw, without the code and payload envelope that the API routes answer with.
        return YLStandinReply::raw(200, QJsonDocument(designSummary(state)).toJson(), "application/json");
    });

    server.addApiRoute(u"POST"_s, u"file/bigfile/info"_s, [](const YLStandinRequest& request, YLStandinState& state) {
        if (!signedIn(request, state))
            return YLStandinReply::envelope(401, u"not signed in"_s);
        const QJsonObject body = request.json().toObject();
        const QString hash = body.value(u"md5Sha1"_s).toString();
        const int total = body.value(u"sliceTotal"_s).toInt();
        // A missing or non-numeric sliceTotal reads as 0 and is refused here, so a stored record
        // has a total of at least 1.
        if (hash.isEmpty() || total < 1)
            return YLStandinReply::envelope(400, u"md5Sha1 and sliceTotal are required"_s);
        QJsonObject files = state.data.value(kBigFiles).toObject();
        // A file the service already holds whole is not sent again.
        for (const QJsonValue& value : files) {
            const QJsonObject known = value.toObject();
            // A record with the same hash but no taskID is an unfinished upload and does not
            // count; the request then gets a fresh record with slices of its own.
            if (known.value(u"md5Sha1"_s).toString() == hash && known.contains(u"taskID"_s))
                return YLStandinReply::ok(
                    QJsonObject{{u"urlTaskID"_s, known.value(u"taskID"_s)}, {u"fileID"_s, known.value(u"fileID"_s)}});
        }
        const QString fileID = newID();
        const QJsonObject file{{u"fileID"_s, fileID},
                               {u"name"_s, body.value(u"name"_s).toString()},
                               {u"md5Sha1"_s, hash},
                               {u"sliceTotal"_s, total},
                               {u"polls"_s, 0}};
        // Records are keyed by file id, not by hash, so two unfinished uploads of the same content
        // stay apart.
        files.insert(fileID, file);
        state.data.insert(kBigFiles, files);
        return YLStandinReply::ok(QJsonObject{{u"sliceNo"_s, 1}, {u"fileID"_s, fileID}, {u"urlTaskID"_s, u""_s}});
    });

    server.addApiRoute(
        u"POST"_s, u"file/bigfile/slice/:fileID"_s, [](const YLStandinRequest& request, YLStandinState& state) {
            if (!signedIn(request, state))
                return YLStandinReply::envelope(401, u"not signed in"_s);
            QJsonObject files = state.data.value(kBigFiles).toObject();
            const QString fileID = request.pathParams.value(u"fileID"_s);
            if (!files.contains(fileID))
                return YLStandinReply::envelope(404, u"no such file"_s);
            QJsonObject file = files.value(fileID).toObject();
            const YLStandinRequest::Part* part = request.part(u"file"_s);
            const YLStandinRequest::Part* hash = request.part(u"md5Sha1"_s);
            const YLStandinRequest::Part* number = request.part(u"sliceNo"_s);
            // An absent or unreadable number becomes 0, which the range check below refuses
            // together with numbers above the announced total.
            const int sliceNo = number ? QString::fromUtf8(number->content).toInt() : 0;
            if (!part || !hash || sliceNo < 1 || sliceNo > file.value(u"sliceTotal"_s).toInt())
                return YLStandinReply::envelope(400, u"file, md5Sha1 and a slice number are required"_s);
            // Checked before anything is stored, so a damaged slice leaves the state as it was and
            // can be sent again.
            if (YLCommonUtils::computeHashForData(part->content) != QString::fromUtf8(hash->content))
                return YLStandinReply::envelope(422, u"the slice does not match its hash"_s);
            // Sending the same number again replaces the earlier slice.
            state.files.insert(sliceKey(fileID, sliceNo), YLStandinStoredObject{part->content, part->contentType,
                                                                                QDateTime::currentDateTimeUtc()});
            // Must follow the insert above, so that the slice just received counts. With a total
            // of 2, slice 1 gives 2 and slice 2 then gives 0, which starts the join.
            const int next = missingSlice(file, state);
            QJsonObject payload{{u"fileID"_s, fileID}, {u"urlTaskID"_s, u""_s}};
            if (next == 0)
                payload.insert(u"urlTaskID"_s, finish(file, state));
            else
                payload.insert(u"sliceNo"_s, next);
            // Comes after finish(), which adds the key and taskID to this copy.
            files.insert(fileID, file);
            state.data.insert(kBigFiles, files);
            return YLStandinReply::ok(payload);
        });

    // The merge takes one poll: the first answer has no address yet.
    server.addApiRoute(u"GET"_s, u"file/bigfile/task/:taskID"_s,
                       [](const YLStandinRequest& request, YLStandinState& state) {
                           if (!signedIn(request, state))
                               return YLStandinReply::envelope(401, u"not signed in"_s);
                           QJsonObject files = state.data.value(kBigFiles).toObject();
                           const QString taskID = request.pathParams.value(u"taskID"_s);
                           // Records are keyed by file id, so a task is found by walking through
                           // them.
                           for (auto it = files.begin(); it != files.end(); ++it) {
                               QJsonObject file = it->toObject();
                               if (file.value(u"taskID"_s).toString() != taskID)
                                   continue;
                               // The count is kept in the record, not per client. A file that was
                               // polled twice and is then announced again gets its old task back,
                               // and the next poll gives the address at once.
                               const int polls = file.value(u"polls"_s).toInt() + 1;
                               file.insert(u"polls"_s, polls);
                               *it = file;
                               state.data.insert(kBigFiles, files);
                               const QString url = polls > 1 ? u"/"_s + file.value(u"key"_s).toString() : QString();
                               return YLStandinReply::ok(QJsonObject{{u"url"_s, url}});
                           }
                           return YLStandinReply::envelope(404, u"no such task"_s);
                       });
}

} // namespace YLStandinUploadRoutes
