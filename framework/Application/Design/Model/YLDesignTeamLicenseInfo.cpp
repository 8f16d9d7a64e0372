/*
 * Reads a team's plan from its JSON object, taking the texts and the expired flag through
 * YLDesignJson and the day count and limits straight from Qt.
 */
#include "Application/Design/Model/YLDesignTeamLicenseInfo.h"

#include "Application/Design/Model/YLDesignJson.h"

using namespace Qt::StringLiterals;

YLDesignTeamLicenseInfo YLDesignTeamLicenseInfo::fromJson(const QJsonObject& json)
{
    YLDesignTeamLicenseInfo license;
    license.version = YLDesignJson::text(json.value(u"version"_s));
    license.payment = YLDesignJson::text(json.value(u"payment"_s));
    license.remainDay = json.value(u"remainDay"_s).toDouble();
    license.memberLimit = json.value(u"memberLimit"_s).toDouble();
    license.appNumberLimit = json.value(u"appNumberLimit"_s).toDouble();
    license.teamMemberLimit = json.value(u"teamMemberLimit"_s).toDouble();
    license.display = YLDesignJson::text(json.value(u"display"_s));
    license.buyOrUpgrade = YLDesignJson::text(json.value(u"buyOrUpgrade"_s));
    license.expired = YLDesignJson::truth(json.value(u"expired"_s));
    return license;
}
