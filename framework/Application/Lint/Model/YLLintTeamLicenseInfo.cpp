/*
 * Reads a team's plan from its JSON object, keeping texts, numbers and the expiry flag in separate
 * kinds of field.
 */
#include "Application/Lint/Model/YLLintTeamLicenseInfo.h"

#include "Application/Lint/Model/YLLintJsonValues.h"

using namespace Qt::StringLiterals;
using namespace YLLintJsonValues;

YLLintTeamLicenseInfo YLLintTeamLicenseInfo::fromJson(const QJsonObject& json)
{
    YLLintTeamLicenseInfo info;
    info.version = text(json, u"version"_s);
    info.payment = text(json, u"payment"_s);
    info.expireTime = text(json, u"expireTime"_s);
    info.display = text(json, u"display"_s);
    info.buyOrUpgrade = text(json, u"buyOrUpgrade"_s);
    // The numbers may arrive as numbers or as numeric text; text that does not parse gives 0.
    info.remainDay = number(json, u"remainDay"_s);
    info.memberLimit = number(json, u"memberLimit"_s);
    info.appNumberLimit = number(json, u"appNumberLimit"_s);
    info.teamMemberLimit = number(json, u"teamMemberLimit"_s);
    // Accepts true or a non-zero number; any text, even "true", reads as false.
    info.expired = flag(json, u"expired"_s);
    return info;
}
