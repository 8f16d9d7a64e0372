/*
 * Builds a team record from one JSON element, with the plan nested inside it. The team's fromJson
 * hands the "license" object to the plan's own fromJson, and both read their keys through the same
 * tolerant readers, so an incomplete element still gives a complete record.
 */
#include "Application/Library/Model/YLLibraryTeamInfo.h"

#include "Application/Library/Model/YLLibraryRead.h"

YLLibraryTeamLicenseInfo YLLibraryTeamLicenseInfo::fromJson(const QJsonObject& entry)
{
    using namespace YLLibraryRead;
    YLLibraryTeamLicenseInfo info;
    info.version = text(entry, QStringLiteral("version"));
    info.payment = text(entry, QStringLiteral("payment"));
    info.expireTime = text(entry, QStringLiteral("expireTime"));
    // The day count and the limits stay doubles, so fractions and values beyond 32 bits are kept.
    info.remainDay = number(entry, QStringLiteral("remainDay"));
    info.memberLimit = number(entry, QStringLiteral("memberLimit"));
    info.appNumberLimit = number(entry, QStringLiteral("appNumberLimit"));
    info.teamMemberLimit = number(entry, QStringLiteral("teamMemberLimit"));
    info.display = text(entry, QStringLiteral("display"));
    info.buyOrUpgrade = text(entry, QStringLiteral("buyOrUpgrade"));
    info.expired = boolean(entry, QStringLiteral("expired"));
    return info;
}

YLLibraryTeamInfo YLLibraryTeamInfo::fromJson(const QJsonObject& entry)
{
    using namespace YLLibraryRead;
    // The type field is not filled here; only teamType is read from the entry.
    YLLibraryTeamInfo info;
    info.id = text(entry, QStringLiteral("id"));
    info.name = text(entry, QStringLiteral("name"));
    info.teamType = text(entry, QStringLiteral("teamType"));
    // A missing or mistyped "license" turns into an empty object, which gives a plan with empty
    // texts, zeros and expired false.
    info.license = YLLibraryTeamLicenseInfo::fromJson(entry.value(QStringLiteral("license")).toObject());
    info.qnDesignExpireTime = text(entry, QStringLiteral("qnDesignExpireTime"));
    info.qnDesiginPayment = text(entry, QStringLiteral("qnDesiginPayment"));
    info.wxExpireTime = text(entry, QStringLiteral("wxExpireTime"));
    info.wxPayment = text(entry, QStringLiteral("wxPayment"));
    info.roleInTeam = text(entry, QStringLiteral("roleInTeam"));
    info.cover = text(entry, QStringLiteral("cover"));
    return info;
}
