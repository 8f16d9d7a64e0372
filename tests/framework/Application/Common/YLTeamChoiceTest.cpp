#include "Application/Common/YLTeamChoice.h"

#include "YLCore/YLI18n.h"

#include "YLStandinRequestFixture.h"
#include "support/YLTestWait.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The least a module's team record needs.
struct Team
{
    QString id;
    // An entry without a text id gives an empty id, not an error.
    static Team fromJson(const QJsonObject& entry) { return {entry.value(u"id"_s).toString()}; }
};

// How one load ended: which callback ran, with what.
struct Ending
{
    // A count and not a flag, so that a second callback for the same load shows up.
    int calls = 0;
    QString kind; // "loaded", "noTeam" or "failed"
    QStringList teamIDs;
    // Stays -1 unless teams were loaded, since 0 is a valid choice.
    qsizetype chosen = -1;
    YLError error;
};

// The callbacks hold the ending by reference, so it must stay alive for as long as one of them can
// still run.
void load(YLTeamChoice& choice, const QString& defaultTeamID, Ending& ending)
{
    choice.load<Team>(
        defaultTeamID,
        [&ending](const QList<Team>& teams, qsizetype chosen) {
            ++ending.calls;
            ending.kind = u"loaded"_s;
            // IDs are appended, so a repeated answer would lengthen the list as well as raise the
            // count.
            for (const Team& team : teams)
                ending.teamIDs.append(team.id);
            ending.chosen = chosen;
        },
        [&ending] {
            ++ending.calls;
            ending.kind = u"noTeam"_s;
        },
        [&ending](const YLError& error) {
            ++ending.calls;
            ending.kind = u"failed"_s;
            ending.error = error;
        });
}

// Builds the payload in the given order and keeps repeated ids: "a", "b", "b" gives three entries.
// The rows on duplicate defaults depend on that.
QJsonArray teams(std::initializer_list<const char*> ids)
{
    QJsonArray list;
    for (const char* id : ids)
        list.append(QJsonObject{{u"id"_s, QString::fromLatin1(id)}, {u"name"_s, u"Team "_s + QString::fromLatin1(id)}});
    return list;
}

struct ChoiceRow
{
    const char* name;
    YLTeamChoice::List list;
    YLTeamChoice::Match match;
    const char* defaultTeamID;
    // A function, so that the reply is built when the case runs and not when the table is set up.
    std::function<YLStandinReply()> reply;
    const char* kind;
    // Compared only when the kind is "loaded"; the 0 in other rows is a filler.
    qsizetype chosen;
    const char* message; // a failure's message; empty: the request failure text
    friend void PrintTo(const ChoiceRow& row, std::ostream* os) { *os << row.name; }
};

class YLTeamChoiceTest : public YLStandinRequestFixture, public testing::WithParamInterface<ChoiceRow>
{
};

TEST_P(YLTeamChoiceTest, EndsInExactlyOneOutcome)
{
    const ChoiceRow& row = GetParam();
    // Must come before the load, or the request would not meet this row's reply.
    m_standin.scriptApi(u"GET"_s, u"team"_s, row.reply());
    YLTeamChoice choice(*m_request, row.list, row.match);
    Ending ending;
    load(choice, QString::fromLatin1(row.defaultTeamID), ending);
    YL_TRY_VERIFY(ending.calls > 0);

    // The wait above ends as soon as one callback has run; this check rejects a load that reported
    // more than one outcome.
    EXPECT_EQ(ending.calls, 1);
    EXPECT_EQ(ending.kind, QString::fromLatin1(row.kind));
    if (ending.kind == u"loaded"_s)
        EXPECT_EQ(ending.chosen, row.chosen);
    // A failure shows the service's own words when it sent some, and the general localized request
    // text otherwise.
    if (ending.kind == u"failed"_s) {
        const QString message = QString::fromUtf8(row.message);
        EXPECT_EQ(YLTeamChoice::failureMessage(ending.error),
                  message.isEmpty() ? YLI18n::localizedString(u"common_http_error_request_desc"_s) : message);
    }
    // Each list is asked for with its own query.
    const QList<YLStandinRequest> received = m_standin.receivedApi(u"GET"_s, u"team"_s);
    // Stops the test here on a mismatch, because first() below needs an entry in the list.
    ASSERT_EQ(received.size(), 1);
    if (row.list == YLTeamChoice::List::Collaborator)
        EXPECT_EQ(received.first().queryValue(u"collaboratorsOnly"_s), u"true"_s);
    else
        EXPECT_EQ(received.first().queryValue(u"isNeedGuestTeams"_s), u"true"_s);
}

constexpr auto Collaborator = YLTeamChoice::List::Collaborator;
constexpr auto WithGuests = YLTeamChoice::List::WithGuests;
// First and Last differ only when the default id occurs more than once.
constexpr auto First = YLTeamChoice::Match::First;
constexpr auto Last = YLTeamChoice::Match::Last;

// With teams a, b, b and default b, First chooses index 1 and Last index 2. A default that is not
// in the list, such as z, falls back to index 0. An empty array and a reply without a payload both
// end as "noTeam".
INSTANTIATE_TEST_SUITE_P(
    Replies, YLTeamChoiceTest,
    testing::Values(
        ChoiceRow{"FirstOfTwoDefaults", Collaborator, First, "b",
                  [] {
                      return YLStandinReply::ok(teams({"a", "b", "b"}));
                  },
                  "loaded", 1, ""},
        ChoiceRow{"LastOfTwoDefaults", WithGuests, Last, "b",
                  [] {
                      return YLStandinReply::ok(teams({"a", "b", "b"}));
                  },
                  "loaded", 2, ""},
        ChoiceRow{"NoDefaultTakesTheFirst", WithGuests, Last, "z",
                  [] {
                      return YLStandinReply::ok(teams({"a", "b"}));
                  },
                  "loaded", 0, ""},
        ChoiceRow{"EmptyList", WithGuests, Last, "a", [] { return YLStandinReply::ok(QJsonArray()); }, "noTeam", 0, ""},
        ChoiceRow{"NoPayload", Collaborator, First, "a", [] { return YLStandinReply::raw(200, R"({"code":0})"); },
                  "noTeam", 0, ""},
        ChoiceRow{"AcceptedWithTwoHundred", WithGuests, Last, "a",
                  [] { return YLStandinReply::envelope(200, u"ok"_s, teams({"a"})); }, "loaded", 0, ""},
        // A refused or unreadable list is a failure, never an empty list that sends the user to "no team".
        ChoiceRow{"Refused", Collaborator, First, "a", [] { return YLStandinReply::envelope(403, u"denied"_s); },
                  "failed", 0, "denied"},
        ChoiceRow{"RefusedWithoutWords", WithGuests, Last, "a", [] { return YLStandinReply::envelope(500, u""_s); },
                  "failed", 0, ""},
        ChoiceRow{"Unreadable", WithGuests, Last, "a",
                  [] { return YLStandinReply::raw(200, "<html>login</html>", "text/html"); }, "failed", 0, ""},
        ChoiceRow{"Dropped", Collaborator, First, "a", [] { return YLStandinReply::dropped(); }, "failed", 0, ""}),
    [](const testing::TestParamInfo<ChoiceRow>& row) { return std::string(row.param.name); });

class YLTeamChoiceOrderTest : public YLStandinRequestFixture
{
};

// Starts three loads on one choice: the second supersedes the first, drop() silences the second,
// and only the third may answer.
TEST_F(YLTeamChoiceOrderTest, OnlyTheLatestLoadIsAnswered)
{
    m_standin.scriptApi(u"GET"_s, u"team"_s, YLStandinReply::ok(teams({"old"})));
    m_standin.scriptApi(u"GET"_s, u"team"_s, YLStandinReply::ok(teams({"dropped"})));
    m_standin.scriptApi(u"GET"_s, u"team"_s, YLStandinReply::ok(teams({"new"})));
    YLTeamChoice choice(*m_request, WithGuests, Last);
    Ending superseded;
    Ending dropped;
    Ending latest;
    load(choice, QString(), superseded);
    load(choice, QString(), dropped);
    // Drops the second load without starting another. Both requests still reach the service, as
    // the wait below shows, so the silence comes from the choice and not from a request that was
    // never sent.
    choice.drop();
    // The last load goes out after both others, so its answer comes last.
    YL_TRY_VERIFY(m_standin.receivedApi(u"GET"_s, u"team"_s).size() == 2);
    load(choice, QString(), latest);
    YL_TRY_VERIFY(latest.calls > 0);

    // Only the third scripted reply holds this id, so an answer meant for an earlier load would be
    // noticed.
    EXPECT_EQ(latest.teamIDs, QStringList{u"new"_s});
    EXPECT_EQ(superseded.calls, 0);
    EXPECT_EQ(dropped.calls, 0);
}

TEST_F(YLTeamChoiceOrderTest, NoCallbackRunsOnceTheChoiceIsGone)
{
    // Held by pointer so that it can be destroyed while its request is outstanding and the request
    // layer lives on.
    auto choice = std::make_unique<YLTeamChoice>(*m_request, Collaborator, First);
    Ending ending;
    load(*choice, QString(), ending);
    choice.reset();
    // A later request on the same layer is answered; the deleted choice's never is.
    YLTeamChoice later(*m_request, Collaborator, First);
    Ending laterEnding;
    load(later, QString(), laterEnding);
    // Waiting for the later load gives the earlier answer time to arrive. How the later load ends
    // does not matter here.
    YL_TRY_VERIFY(laterEnding.calls > 0);
    EXPECT_EQ(ending.calls, 0);
}

} // namespace
