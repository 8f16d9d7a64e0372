#pragma once

#include <QJsonObject>
#include <QString>

// A team's plan, as the team list carries it.
struct YLDesignTeamLicenseInfo
{
    QString version;
    QString payment;
    double remainDay = 0;
    double memberLimit = 0;
    double appNumberLimit = 0;
    double teamMemberLimit = 0;
    QString display;
    QString buyOrUpgrade;
    bool expired = false;

    // Missing keys leave their fields empty.
    static YLDesignTeamLicenseInfo fromJson(const QJsonObject& json);
};
