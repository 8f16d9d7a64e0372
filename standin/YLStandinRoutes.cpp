/*
 * Registers the HTTP endpoints of the plug-in service and answers them from a shared
 * YLStandinState. Apart from the network probe and the update check, the handlers in addAll are
 * wrapped in signedIn, which turns the bearer token into a seed user before the handler runs.
 * Users and teams live as JSON in state.data, uploads in state.files under their key, and storage
 * credentials in state.credentials, so what one request changes is what later requests see.
 * Failures are reported as envelope codes with HTTP status 200.
 */
#include "YLStandinRoutes.h"

#include "YLStandinLoginRoutes.h"
#include "YLStandinServer.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QRandomGenerator>

namespace YLStandinRoutes {

namespace {

using Route = YLStandinServer::Handler;

// Ids may be JSON numbers or strings, and this brings both to one form for comparing: 1234567 and
// "1234567" both give "1234567". Going through qint64 matters, as QString::number on the double
// itself would give "1.23457e+06". Other types and absent values give an empty string.
QString text(const QJsonValue& value)
{
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return value.toString();
}

// The seed user whose token the request carries; empty when it carries none that is known.
QJsonObject signedInUser(const YLStandinRequest& request, const YLStandinState& state)
{
    const QString token = request.bearerToken();
    // Stops here because a user without a token field reads as an empty string below and would
    // match a request that carries no token.
    if (token.isEmpty())
        return {};
    for (const QJsonValue& user : state.data.value(QStringLiteral("users")).toArray()) {
        if (user.toObject().value(QStringLiteral("token")).toString() == token)
            return user.toObject();
    }
    return {};
}

YLStandinReply notSignedIn()
{
    return YLStandinReply::envelope(401, QStringLiteral("not signed in"));
}

// A user as the service shows it, without its token.
QJsonObject publicUser(QJsonObject user)
{
    // The user is taken by value, so the token leaves this copy alone and the seed data keeps it
    // for later lookups.
    user.remove(QStringLiteral("token"));
    return user;
}

// The user's role in a team: "owner", "member", "observer", "guest", or empty when not in it.
QString roleIn(const QJsonObject& team, const QString& userID)
{
    // The checks run in a fixed order and the first match wins: a user who is both the admin and
    // listed in members is reported as owner.
    if (text(team.value(QStringLiteral("admin"))) == userID)
        return QStringLiteral("owner");
    for (const QJsonValue& member : team.value(QStringLiteral("members")).toArray()) {
        if (text(member) == userID)
            return QStringLiteral("member");
    }
    for (const QJsonValue& observer : team.value(QStringLiteral("observers")).toArray()) {
        if (text(observer) == userID)
            return QStringLiteral("observer");
    }
    for (const QJsonValue& guest : team.value(QStringLiteral("guests")).toArray()) {
        if (text(guest) == userID)
            return QStringLiteral("guest");
    }
    return {};
}

// Shapes a stored team for one user: that user's role goes in and the three membership lists come
// out, while other fields, admin included, stay. The team is a copy, so the stored lists remain
// for the next roleIn call.
QJsonObject teamFor(QJsonObject team, const QString& role)
{
    team.insert(QStringLiteral("roleInTeam"), role);
    team.remove(QStringLiteral("members"));
    team.remove(QStringLiteral("guests"));
    team.remove(QStringLiteral("observers"));
    return team;
}

// Wraps an endpoint that needs a signed-in user.
Route signedIn(std::function<YLStandinReply(const YLStandinRequest&, YLStandinState&, const QJsonObject& user)> handler)
{
    // The returned lambda owns the handler, since it is called after signedIn has returned. The
    // user is looked up again on every call, so a change made through user/patch is visible to the
    // next request. With an unknown token the handler does not run.
    return [handler = std::move(handler)](const YLStandinRequest& request, YLStandinState& state) {
        const QJsonObject user = signedInUser(request, state);
        if (user.isEmpty())
            return notSignedIn();
        return handler(request, state, user);
    };
}

// A dotted version as numbers, for the upgrade check.
QList<int> versionParts(const QString& version)
{
    // Parts are compared as numbers, not text, so 1.10.0 ranks above 1.9.0. A part that is not a
    // number counts as 0.
    QList<int> parts;
    for (const QString& part : version.split(QLatin1Char('.')))
        parts.append(part.toInt());
    // QList ranks a shorter list below a longer one with the same start, so without padding "1.2"
    // would come before "1.2.0". Padded, both give 1, 2, 0.
    while (parts.size() < 3)
        parts.append(0);
    return parts;
}

QString randomHex(int bytes)
{
    QByteArray random(bytes, Qt::Uninitialized);
    // bounded(256) yields 0 to 255, and the loop fills the whole array, which starts
    // uninitialized. The hex text is twice as long as the byte count: 20 bytes give 40 characters.
    for (char& c : random)
        c = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(random.toHex());
}

// Base64 as the plug-in sends it: 64-character lines separated by CRLF.
std::optional<QByteArray> decodedBase64(const QString& text)
{
    QByteArray compact = text.toLatin1();
    // The line breaks have to go first, because the strict decoding below would reject CR and LF.
    compact.replace("\r\n", "");
    // With this option a stray character fails the whole decode and gives nullopt, where the
    // default would skip it.
    const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded;
}

// Stamps the object with the current UTC time, so storing under the same key again also renews its
// time.
YLStandinStoredObject storedFile(const QByteArray& data, const QString& contentType)
{
    return YLStandinStoredObject{data, contentType, QDateTime::currentDateTimeUtc()};
}

YLStandinReply badRequest(const QString& message)
{
    return YLStandinReply::envelope(400, message);
}

} // namespace

void addAll(YLStandinServer& server)
{
    const QString GET = QStringLiteral("GET");
    const QString POST = QStringLiteral("POST");
    const QString PUT = QStringLiteral("PUT");
    const QString PATCH = QStringLiteral("PATCH");

    // Creates the bucket empty up front, so that it exists before a credential naming it is handed
    // out.
    server.updateState([](YLStandinState& state) { state.buckets.insert(YLStandinServer::storageBucket(), {}); });

    // The network probe: any successful answer means the service is reachable.
    server.addApiRoute(GET, QStringLiteral("utils/foo"),
                       [](const YLStandinRequest&, YLStandinState&) { return YLStandinReply::ok(); });

    server.addApiRoute(GET, QStringLiteral("user/info"),
                       signedIn([](const YLStandinRequest&, YLStandinState&, const QJsonObject& user) {
                           return YLStandinReply::ok(publicUser(user));
                       }));

    server.addApiRoute(
        PATCH, QStringLiteral("user/patch"),
        signedIn([](const YLStandinRequest& request, YLStandinState& state, const QJsonObject& user) {
            const QString teamID = request.json().toObject().value(QStringLiteral("defaultQiroTeamID")).toString();
            if (teamID.isEmpty())
                return badRequest(QStringLiteral("defaultQiroTeamID is missing"));
            // JSON arrays and objects are values, so the edits below touch copies; the insert
            // after the loop is what makes the change take effect.
            QJsonArray users = state.data.value(QStringLiteral("users")).toArray();
            // Starts from the full user, token included. Writing back the result of publicUser
            // would lose the token, and the user's next request would be answered 401.
            QJsonObject changed = user;
            for (qsizetype i = 0; i < users.size(); ++i) {
                if (users[i].toObject().value(QStringLiteral("id")) == user.value(QStringLiteral("id"))) {
                    changed.insert(QStringLiteral("defaultQiroTeamID"), teamID);
                    users[i] = changed;
                }
            }
            state.data.insert(QStringLiteral("users"), users);
            return YLStandinReply::ok(publicUser(changed));
        }));

    // Code 1 and the release when a newer plug-in exists for the version asked about.
    server.addApiRoute(GET, QStringLiteral("software/checkUpdateForQiroPlugin"),
                       [](const YLStandinRequest& request, YLStandinState& state) {
                           const QJsonObject release = state.data.value(QStringLiteral("pluginRelease")).toObject();
                           const QString latest = release.value(QStringLiteral("version")).toString();
                           // Without a release in the state the answer is code 0. A request
                           // without a version reads as 0.0.0, so it is offered any release above
                           // that. With 1.10.0 as the latest, asking for 1.9.0 gives code 1 and
                           // asking for 1.10.0 gives 0.
                           if (!latest.isEmpty() &&
                               versionParts(request.queryValue(QStringLiteral("version"))) < versionParts(latest))
                               return YLStandinReply::envelope(1, QStringLiteral("a newer plug-in exists"), release);
                           return YLStandinReply::ok();
                       });

    // The user's teams: member teams, and with isNeedGuestTeams=true also teams it is a guest of.
    server.addApiRoute(GET, QStringLiteral("team"),
                       signedIn([](const YLStandinRequest& request, YLStandinState& state, const QJsonObject& user) {
                           const QString userID = text(user.value(QStringLiteral("id")));
                           // collaboratorsOnly=true overrides isNeedGuestTeams=true and leaves the
                           // guest teams out. Both are compared with the exact text "true", so "1"
                           // or "True" does not count.
                           const bool withGuests =
                               request.queryValue(QStringLiteral("isNeedGuestTeams")) == QLatin1String("true") &&
                               request.queryValue(QStringLiteral("collaboratorsOnly")) != QLatin1String("true");
                           QJsonArray teams;
                           for (const QJsonValue& value : state.data.value(QStringLiteral("teams")).toArray()) {
                               const QString role = roleIn(value.toObject(), userID);
                               // An empty role means the user is not in the team at all. Observers
                               // are listed whatever the flags say.
                               if (role.isEmpty() || (role == QLatin1String("guest") && !withGuests))
                                   continue;
                               teams.append(teamFor(value.toObject(), role));
                           }
                           return YLStandinReply::ok(teams);
                       }));

    server.addApiRoute(GET, QStringLiteral("team/:teamID"),
                       signedIn([](const YLStandinRequest& request, YLStandinState& state, const QJsonObject& user) {
                           const QString teamID = request.pathParams.value(QStringLiteral("teamID"));
                           for (const QJsonValue& value : state.data.value(QStringLiteral("teams")).toArray()) {
                               if (value.toObject().value(QStringLiteral("id")).toString() != teamID)
                                   continue;
                               // A guest gets the team here without any flag, unlike in the list
                               // above. The failures stay apart: 902 for a team that exists but
                               // does not include the user, 404 when no id matches.
                               const QString role = roleIn(value.toObject(), text(user.value(QStringLiteral("id"))));
                               if (role.isEmpty())
                                   return YLStandinReply::envelope(902, QStringLiteral("no access to this team"));
                               return YLStandinReply::ok(teamFor(value.toObject(), role));
                           }
                           return YLStandinReply::envelope(404, QStringLiteral("no such team"));
                       }));

    // Temporary storage credentials, remembered so that storage requests can be checked.
    server.addApiRoute(
        GET, QStringLiteral("user/zrsToken"),
        signedIn([](const YLStandinRequest&, YLStandinState& state, const QJsonObject& user) {
            // The counter is raised before use, so each call gets a new accessKeyId and earlier
            // credentials stay in the map under their own. The two random values are 40 and 64 hex
            // characters long.
            YLStandinCredential credential{QStringLiteral("STS.standin.%1").arg(++state.issuedCredentials),
                                           randomHex(20), randomHex(32), text(user.value(QStringLiteral("id")))};
            state.credentials.insert(credential.accessKeyId, credential);
            return YLStandinReply::ok(QJsonObject{{QStringLiteral("accessKeyId"), credential.accessKeyId},
                                                  {QStringLiteral("accessKeySecret"), credential.accessKeySecret},
                                                  {QStringLiteral("stsToken"), credential.securityToken},
                                                  {QStringLiteral("bucket"), YLStandinServer::storageBucket()},
                                                  {QStringLiteral("endpoint"), YLStandinServer::storageEndpoint()},
                                                  {QStringLiteral("cdn"), YLStandinServer::cdn()}});
        }));

    // The service's own file store.
    server.addApiRoute(
        POST, QStringLiteral("plugin/file/isExists"),
        signedIn([](const YLStandinRequest& request, YLStandinState& state, const QJsonObject&) {
            // A body that is not JSON ends up as an empty key, because an undefined value converts
            // to an empty object.
            const QString key = request.json().toObject().value(QStringLiteral("key")).toString();
            return YLStandinReply::ok(QJsonObject{{QStringLiteral("isExists"), state.files.contains(key)}});
        }));

    server.addApiRoute(POST, QStringLiteral("plugin/file/dir/isExists"),
                       signedIn([](const YLStandinRequest& request, YLStandinState& state, const QJsonObject&) {
                           // The added slash keeps sibling names out: for "a/b" the search is for
                           // "a/b/", which "a/bc.png" does not match.
                           const QString folder =
                               request.json().toObject().value(QStringLiteral("key")).toString() + QLatin1Char('/');
                           // Files are ordered by key, so those under the folder sit together. The
                           // first key not below "a/b/" is either one of them, such as
                           // "a/b/c.png", or shows that there is none, and then the path is empty.
                           // The end check must come before key() is read.
                           const auto first = state.files.lowerBound(folder);
                           const QString path = first != state.files.constEnd() && first.key().startsWith(folder)
                                                    ? first.key()
                                                    : QString();
                           return YLStandinReply::ok(QJsonObject{{QStringLiteral("path"), path}});
                       }));

    server.addApiRoute(POST, QStringLiteral("plugin/file/copy"),
                       signedIn([](const YLStandinRequest& request, YLStandinState& state, const QJsonObject&) {
                           const QJsonObject body = request.json().toObject();
                           const QString source = body.value(QStringLiteral("sourceName")).toString();
                           const QString key = body.value(QStringLiteral("key")).toString();
                           // An empty target key gets the same 404 as an unknown source.
                           if (key.isEmpty() || !state.files.contains(source))
                               return YLStandinReply::envelope(404, QStringLiteral("no such file"));
                           // value() returns a copy, so source and key may be equal. The new entry
                           // takes over the source's content type and time, and replaces what was
                           // stored under key.
                           state.files.insert(key, state.files.value(source));
                           return YLStandinReply::ok();
                       }));

    server.addApiRoute(POST, QStringLiteral("file/image/:teamID"),
                       signedIn([](const YLStandinRequest& request, YLStandinState& state, const QJsonObject&) {
                           const YLStandinRequest::Part* image = request.part(QStringLiteral("image"));
                           const YLStandinRequest::Part* objectKey = request.part(QStringLiteral("objectKey"));
                           // The pointer tests come first, since part() returns nullptr for an
                           // absent field. An image with no content is accepted; the objectKey
                           // must have some.
                           if (!image || !objectKey || objectKey->content.isEmpty())
                               return badRequest(QStringLiteral("image and objectKey are required"));
                           // The client picks the key, and a second upload under it replaces the
                           // first. The URL in the reply has a leading slash that the stored key
                           // lacks: "a/b.png" is returned as "/a/b.png".
                           const QString key = QString::fromUtf8(objectKey->content);
                           state.files.insert(key, storedFile(image->content, image->contentType));
                           return YLStandinReply::ok(QJsonObject{{QStringLiteral("URL"), QLatin1Char('/') + key}});
                       }));

    server.addApiRoute(PUT, QStringLiteral("file/image/base64/:teamID"),
                       signedIn([](const YLStandinRequest& request, YLStandinState& state, const QJsonObject&) {
                           const QJsonObject body = request.json().toObject();
                           const QString key = body.value(QStringLiteral("objectKey")).toString();
                           const auto data = decodedBase64(body.value(QStringLiteral("data")).toString());
                           if (key.isEmpty() || !data)
                               return badRequest(QStringLiteral("data and objectKey are required"));
                           // The content type comes from the text after the last dot of the name:
                           // "logo.png" gives "image/png".
                           const QString format =
                               body.value(QStringLiteral("name")).toString().section(QLatin1Char('.'), -1);
                           state.files.insert(key, storedFile(*data, QStringLiteral("image/") + format));
                           // The payload is a bare JSON string here, not an object with a URL
                           // field as in the form upload above.
                           return YLStandinReply::ok(QString(QLatin1Char('/') + key));
                       }));

    server.addApiRoute(
        PUT, QStringLiteral("file/base64/:teamID"),
        signedIn([](const YLStandinRequest& request, YLStandinState& state, const QJsonObject&) {
            const QJsonObject body = request.json().toObject();
            const QString name = body.value(QStringLiteral("name")).toString();
            const auto data = decodedBase64(body.value(QStringLiteral("data")).toString());
            if (name.isEmpty() || !data)
                return badRequest(QStringLiteral("data and name are required"));
            // The key is built from the team, the MD5 of the decoded data and the name, so the
            // same file sent twice lands on one entry, while changed content under the same name
            // gets a new one. The three-argument arg fills the markers in one pass, so a "%3"
            // inside the teamID stays as it is; chained calls would replace it.
            const QString key =
                QStringLiteral("sketch/source/%1/%2/%3")
                    .arg(request.pathParams.value(QStringLiteral("teamID")),
                         QString::fromLatin1(QCryptographicHash::hash(*data, QCryptographicHash::Md5).toHex()), name);
            state.files.insert(key, storedFile(*data, QStringLiteral("application/octet-stream")));
            return YLStandinReply::ok(QString(QLatin1Char('/') + key));
        }));

    server.addApiRoute(POST, QStringLiteral("file/:teamID"),
                       signedIn([](const YLStandinRequest& request, YLStandinState& state, const QJsonObject&) {
                           const YLStandinRequest::Part* file = request.part(QStringLiteral("file"));
                           const YLStandinRequest::Part* saveKey = request.part(QStringLiteral("saveKey"));
                           // Follows the image form upload, with file and saveKey as the field
                           // names: the file itself may be empty, the key may not.
                           if (!file || !saveKey || saveKey->content.isEmpty())
                               return badRequest(QStringLiteral("file and saveKey are required"));
                           const QString key = QString::fromUtf8(saveKey->content);
                           state.files.insert(key, storedFile(file->content, file->contentType));
                           return YLStandinReply::ok(QJsonObject{{QStringLiteral("URL"), QLatin1Char('/') + key}});
                       }));

    // Adds the login endpoints to the same server, so one call to this function sets up both
    // groups.
    YLStandinLoginRoutes::addAll(server);
}

} // namespace YLStandinRoutes
