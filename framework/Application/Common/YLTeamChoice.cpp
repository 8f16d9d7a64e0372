/*
 * Fetches a team list through the request layer and passes on the outcome while its load is still
 * the latest one. A load takes a new generation number, and both of its callbacks compare that
 * with the current one, so a later load or drop() silences them.
 */
#include "Application/Common/YLTeamChoice.h"

#include "Application/Common/YLLog.h"
#include "Application/Common/YLReplyEnvelope.h"
#include "YLCore/YLI18n.h"

using namespace Qt::Literals::StringLiterals;

YLTeamChoice::YLTeamChoice(YLRequest& request, List list, Match match, QObject* parent)
    : QObject(parent), m_api(request, this), m_list(list), m_match(match)
{
}

YLTeamChoice::~YLTeamChoice() = default;

void YLTeamChoice::loadList(std::function<void(const QJsonArray& list)> list, Failed failed)
{
    const quint64 generation = ++m_generation;
    auto answer = [this, generation, list = std::move(list), failed](const QJsonValue& reply) {
        if (generation != m_generation)
            return;
        // A delivered reply can still carry a refusal, so this test comes before the list is read;
        // a refusal must not end up as an empty list.
        if (const std::optional<YLError> failure = YLReplyEnvelope(reply).failure()) {
            YL_LOG(u"get teams error: %1"_s.arg(failure->message));
            failed(*failure);
            return;
        }
        list(YLReplyEnvelope(reply).payloadList());
    };
    auto fail = [this, generation, failed](const YLError& error) {
        if (generation == m_generation)
            failed(error);
    };
    if (m_list == List::Collaborator)
        m_api.getCollaboratorTeam(this, std::move(answer), std::move(fail));
    else
        m_api.getAllTeam(true, this, std::move(answer), std::move(fail));
}

qsizetype YLTeamChoice::defaultIndex(const QStringList& teamIDs, const QString& defaultTeamID) const
{
    // For ids a, b, a and default a, First gives 0 and Last gives 2. No match gives -1, turned
    // into 0 below, so an empty list also yields 0.
    const qsizetype found =
        m_match == Match::First ? teamIDs.indexOf(defaultTeamID) : teamIDs.lastIndexOf(defaultTeamID);
    return found < 0 ? 0 : found;
}

QString YLTeamChoice::failureMessage(const YLError& error)
{
    // Service codes are positive; transport failures and unreadable replies are not.
    if (error.code > 0 && !error.message.isEmpty())
        return error.message;
    return YLI18n::localizedString(u"common_http_error_request_desc"_s);
}
