/*
 * Converts a team record between JSON and the struct, using the same keys in both directions. The
 * plan under "license" is read by its own type but written out here. A round trip normalizes the
 * record: ids sent as numbers come back as texts, and missing keys come back with empty, zero or
 * false values.
 */
#include "Application/Design/Model/YLDesignTeamInfo.h"

#include "Application/Design/Model/YLDesignJson.h"

using namespace Qt::StringLiterals;

YLDesignTeamInfo YLDesignTeamInfo::fromJson(const QJsonObject& json)
{
    YLDesignTeamInfo team;
    team.id = YLDesignJson::text(json.value(u"id"_s));
    team.name = YLDesignJson::text(json.value(u"name"_s));
    team.roleInTeam = YLDesignJson::text(json.value(u"roleInTeam"_s));
    team.cover = YLDesignJson::text(json.value(u"cover"_s));
    team.admin = YLDesignJson::text(json.value(u"admin"_s));
    team.teamType = YLDesignJson::text(json.value(u"teamType"_s));
    team.appShowType = YLDesignJson::text(json.value(u"appShowType"_s));
    // toObject gives an empty object when the key is missing or holds another type, so the plan's
    // reader runs either way.
    team.license = YLDesignTeamLicenseInfo::fromJson(json.value(u"license"_s).toObject());
    return team;
}

QJsonObject YLDesignTeamInfo::toJson() const
{
    // A plan field added to the license type must also be added to the nested object below, or it
    // is lost on the way out.
    return {{u"id"_s, id},
            {u"name"_s, name},
            {u"roleInTeam"_s, roleInTeam},
            {u"cover"_s, cover},
            {u"admin"_s, admin},
            {u"teamType"_s, teamType},
            {u"appShowType"_s, appShowType},
            {u"license"_s, QJsonObject{{u"version"_s, license.version},
                                       {u"payment"_s, license.payment},
                                       {u"remainDay"_s, license.remainDay},
                                       {u"memberLimit"_s, license.memberLimit},
                                       {u"appNumberLimit"_s, license.appNumberLimit},
                                       {u"teamMemberLimit"_s, license.teamMemberLimit},
                                       {u"display"_s, license.display},
                                       {u"buyOrUpgrade"_s, license.buyOrUpgrade},
                                       {u"expired"_s, license.expired}}}};
}
