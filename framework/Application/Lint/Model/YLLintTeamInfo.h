#pragma once

#include "Application/Lint/Model/YLLintTeamLicenseInfo.h"

#include <QJsonObject>
#include <QString>

// One team of the service, from the team list.
struct YLLintTeamInfo
{
    QString id;
    QString name;
    QString teamType;
    QString qnDesignExpireTime;
    QString qnDesiginPayment;
    QString wxExpireTime;
    QString wxPayment;
    QString roleInTeam;
    QString cover;
    YLLintTeamLicenseInfo license;
    QString type; // left empty

    static YLLintTeamInfo fromJson(const QJsonObject& json);
};
