#pragma once

#include <QJsonObject>
#include <QString>

// A service team's plan.
struct YLLibraryTeamLicenseInfo
{
    QString version;
    QString payment;
    QString expireTime;
    double remainDay = 0;
    double memberLimit = 0;
    double appNumberLimit = 0;
    double teamMemberLimit = 0;
    QString display;
    QString buyOrUpgrade;
    bool expired = false;

    static YLLibraryTeamLicenseInfo fromJson(const QJsonObject& entry);
};

// A service team as the library window reads it; only id, name and roleInTeam are used.
struct YLLibraryTeamInfo
{
    QString id;
    QString name;
    QString type;
    QString teamType;
    YLLibraryTeamLicenseInfo license;
    QString qnDesignExpireTime;
    QString qnDesiginPayment;
    QString wxExpireTime;
    QString wxPayment;
    QString roleInTeam;
    QString cover;

    static YLLibraryTeamInfo fromJson(const QJsonObject& entry);
};
