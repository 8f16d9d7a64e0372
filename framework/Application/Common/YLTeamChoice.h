#pragma once

#include "Application/Common/YLCommonApi.h"
#include "Application/Common/YLResult.h"

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// The user's teams and the default one among them, for the home pages of the modules. The modules differ
// only in which list they ask for and which team wins when several carry the default id. A reply to an
// earlier load is dropped; a refused or unreadable list is a failed load, never "no team".
class YLTeamChoice final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLTeamChoice)

public:
    enum class List { Collaborator, WithGuests };
    enum class Match { First, Last };

    template <typename Team> using Loaded = std::function<void(const QList<Team>& teams, qsizetype chosen)>;
    using NoTeam = std::function<void()>;
    using Failed = std::function<void(const YLError& error)>;

    YLTeamChoice(YLRequest& request, List list, Match match, QObject* parent = nullptr);
    ~YLTeamChoice() override;

    // Asks for the list; one of the callbacks runs, unless a later load or `drop` came first. `loaded` gets
    // the teams in reply order and the index of the default team (the one with `defaultTeamID`, else 0).
    template <typename Team> void load(const QString& defaultTeamID, Loaded<Team> loaded, NoTeam noTeam, Failed failed)
    {
        loadList(
            [this, defaultTeamID, loaded = std::move(loaded), noTeam = std::move(noTeam)](const QJsonArray& list) {
                QList<Team> teams;
                QStringList ids;
                for (const QJsonValue& entry : list) {
                    teams.append(Team::fromJson(entry.toObject()));
                    ids.append(teams.last().id);
                }
                if (teams.isEmpty())
                    noTeam();
                else
                    loaded(teams, defaultIndex(ids, defaultTeamID));
            },
            std::move(failed));
    }
    // Drops the reply of a load still running.
    void drop() { ++m_generation; }
    // The index of the team with `defaultTeamID` by this choice's match; 0 when none has it.
    qsizetype defaultIndex(const QStringList& teamIDs, const QString& defaultTeamID) const;
    // What a failed load tells the user: the service's own words for a refusal, else the request failure text.
    static QString failureMessage(const YLError& error);

private:
    void loadList(std::function<void(const QJsonArray& list)> list, Failed failed);

    YLCommonApi m_api;
    List m_list;
    Match m_match;
    quint64 m_generation = 0;
};
