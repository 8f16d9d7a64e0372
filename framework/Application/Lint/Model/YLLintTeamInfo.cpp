/*
 * Builds a team record from one JSON object, with the nested plan read by its own fromJson.
 */
#include "Application/Lint/Model/YLLintTeamInfo.h"

#include "Application/Lint/Model/YLLintJsonValues.h"

using namespace Qt::StringLiterals;
using namespace YLLintJsonValues;

YLLintTeamInfo YLLintTeamInfo::fromJson(const QJsonObject& json)
{
    YLLintTeamInfo info;
    // A numeric id is accepted too: 42 is kept as the text "42".
    info.id = text(json, u"id"_s);
    info.name = text(json, u"name"_s);
    info.teamType = text(json, u"teamType"_s);
    info.qnDesignExpireTime = text(json, u"qnDesignExpireTime"_s);
    info.qnDesiginPayment = text(json, u"qnDesiginPayment"_s);
    info.wxExpireTime = text(json, u"wxExpireTime"_s);
    info.wxPayment = text(json, u"wxPayment"_s);
    info.roleInTeam = text(json, u"roleInTeam"_s);
    info.cover = text(json, u"cover"_s);
    // A missing or null license converts to an empty object, which leaves the plan with empty
    // texts, zero limits and not expired.
    info.license = YLLintTeamLicenseInfo::fromJson(json.value(u"license"_s).toObject());
    return info;
}
