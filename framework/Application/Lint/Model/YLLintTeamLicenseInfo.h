/*
 * Holds a team's plan as plain values that fromJson fills.
 */
#pragma once

#include <QJsonObject>
#include <QString>

// A team's plan, from the team's "license" object.
struct YLLintTeamLicenseInfo
{
    QString version;
    QString payment;
    QString expireTime;
    QString display;
    QString buyOrUpgrade;
    // As doubles, these four keep fractions and values beyond 32 bits.
    double remainDay = 0;
    double memberLimit = 0;
    double appNumberLimit = 0;
    double teamMemberLimit = 0;
    bool expired = false;

    static YLLintTeamLicenseInfo fromJson(const QJsonObject& json);
};
