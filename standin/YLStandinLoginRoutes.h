#pragma once

#include <QString>

class YLStandinServer;

// The sign-in side of the stand-in: the poll by plug-in code, and the pages a browser opens to
// sign in ("/plugin-signin/<code>" for the public service, "/signin?next=sketch&plugCode=<code>"
// for a private deployment). Opening a page signs the seeded user in with that code, so that the
// plug-in's next poll receives the user's token and record.
namespace YLStandinLoginRoutes {

// The poll's answer while no one has signed in with the code.
constexpr int NotSignedInCode = 40101;

void addAll(YLStandinServer& server);

// Which seeded user (by e-mail) the sign-in pages sign in; by default the first one.
void setSignInUser(YLStandinServer& server, const QString& email);
// Signs a user in with a code without a page, as if the browser had been used.
void approve(YLStandinServer& server, const QString& pluginCode);
// The codes signed in so far.
QStringList approvedCodes(const YLStandinServer& server);

} // namespace YLStandinLoginRoutes
