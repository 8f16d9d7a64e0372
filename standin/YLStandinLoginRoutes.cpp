/*
 * Links plug-in codes to seeded users and hands out a user's token once a code is linked. A
 * sign-in page or approve() goes through approveCode, which stores the user's e-mail under the
 * code in the server's data; the poll route later follows code to e-mail to user record. Until
 * that link exists, the poll answers NotSignedInCode, so a page must be opened, or approve()
 * called, first. setSignInUser affects only codes approved after it.
 */
#include "YLStandinLoginRoutes.h"

#include "YLStandinServer.h"

#include <QJsonArray>

namespace {

// An object from plug-in code to the e-mail of the user who signed in with it.
const QString SignInsKey = QStringLiteral("pluginSignIns");
const QString SignInUserKey = QStringLiteral("signInUser");

// The seeded user the pages sign in: the chosen one, else the first.
QJsonObject signInUser(const QJsonObject& data)
{
    const QJsonArray users = data.value(QStringLiteral("users")).toArray();
    const QString chosen = data.value(SignInUserKey).toString();
    for (const QJsonValue& user : users) {
        // With nothing chosen, the first pass through the loop returns the first user. A chosen
        // e-mail that matches nobody gives an empty object rather than falling back to the first
        // user.
        if (chosen.isEmpty() || user.toObject().value(QStringLiteral("email")).toString() == chosen)
            return user.toObject();
    }
    return {};
}

// Records that the user signed in with the code; false when there is no code or no user.
bool approveCode(QJsonObject& data, const QString& code)
{
    const QJsonObject user = signInUser(data);
    if (code.isEmpty() || user.isEmpty())
        return false;
    // JSON objects are values, so this is a copy that must be inserted back to take effect.
    // Approving the same code again replaces its user. The e-mail is stored instead of the token,
    // so the poll reads the user's record as it is then.
    QJsonObject signIns = data.value(SignInsKey).toObject();
    signIns.insert(code, user.value(QStringLiteral("email")));
    data.insert(SignInsKey, signIns);
    return true;
}

QJsonObject userByEmail(const QJsonObject& data, const QString& email)
{
    for (const QJsonValue& user : data.value(QStringLiteral("users")).toArray()) {
        if (user.toObject().value(QStringLiteral("email")).toString() == email)
            return user.toObject();
    }
    return {};
}

// The name is placed inside HTML, so its markup characters must be escaped; the UTF-8 bytes match
// the charset the page declares.
QByteArray escapedHtml(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// Approves first and renders second, so merely loading the page changes the state. Without a code
// or a user nothing is recorded and the page is a 400.
YLStandinReply signInPage(QJsonObject& data, const QString& code)
{
    if (!approveCode(data, code)) {
        return YLStandinReply::raw(400, "<!doctype html><title>Sign in</title><p>No plug-in code to sign in with.</p>",
                                   "text/html; charset=utf-8");
    }
    const QString name = signInUser(data).value(QStringLiteral("name")).toString();
    return YLStandinReply::raw(200,
                               "<!doctype html><title>Signed in</title><p>Signed in as " + escapedHtml(name) +
                                   ". You can go back to Sketch now.</p>",
                               "text/html; charset=utf-8");
}

} // namespace

namespace YLStandinLoginRoutes {

void addAll(YLStandinServer& server)
{
    server.addApiRoute(
        QStringLiteral("GET"), QStringLiteral("user/checkPluginLogin"),
        [](const YLStandinRequest& request, YLStandinState& state) {
            QJsonObject& data = state.data;
            const QString code = request.queryValue(QStringLiteral("pluginCode"));
            if (code.isEmpty())
                return YLStandinReply::envelope(400, QStringLiteral("pluginCode is required"));
            const QString email = data.value(SignInsKey).toObject().value(code).toString();
            QJsonObject user = userByEmail(data, email);
            // The e-mail is tested as well as the user, because a seeded user lacking an "email"
            // would match the empty string an unknown code yields.
            if (email.isEmpty() || user.isEmpty())
                return YLStandinReply::envelope(NotSignedInCode, QStringLiteral("not signed in yet"));
            // take() removes the token from this copy, so the reply carries it beside the user and
            // not inside; the stored record keeps it. The code is not used up, so a repeated poll
            // gets the same answer.
            const QString token = user.take(QStringLiteral("token")).toString();
            return YLStandinReply::ok(QJsonObject{{QStringLiteral("token"), token}, {QStringLiteral("user"), user}});
        });
    // The public service's plug-in sign-in page: the code is the last path segment.
    server.addRoute(QStringLiteral("GET"), QStringLiteral("/plugin-signin/:code"),
                    [](const YLStandinRequest& request, YLStandinState& state) {
                        return signInPage(state.data, request.pathParams.value(QStringLiteral("code")));
                    });
    // A private deployment's sign-in page, which goes back to the plug-in afterwards.
    server.addRoute(QStringLiteral("GET"), QStringLiteral("/signin"),
                    [](const YLStandinRequest& request, YLStandinState& state) {
                        // Without next=sketch the page is plain and signs nobody in, even if a
                        // plugCode is present.
                        if (request.queryValue(QStringLiteral("next")) != QStringLiteral("sketch"))
                            return YLStandinReply::raw(200, "<!doctype html><title>Sign in</title><p>Sign in.</p>",
                                                       "text/html; charset=utf-8");
                        return signInPage(state.data, request.queryValue(QStringLiteral("plugCode")));
                    });
}

void setSignInUser(YLStandinServer& server, const QString& email)
{
    server.updateData([&email](QJsonObject& data) { data.insert(SignInUserKey, email); });
}

void approve(YLStandinServer& server, const QString& pluginCode)
{
    // The result is dropped: with an empty code or no user to sign in, nothing is recorded and the
    // caller is not told.
    server.updateData([&pluginCode](QJsonObject& data) { approveCode(data, pluginCode); });
}

QStringList approvedCodes(const YLStandinServer& server)
{
    // QJsonObject keeps its keys sorted, so the list is in key order, not in the order of sign-in.
    return server.data().value(SignInsKey).toObject().keys();
}

} // namespace YLStandinLoginRoutes
