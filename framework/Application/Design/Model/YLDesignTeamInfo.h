#pragma once

#include "Application/Design/Model/YLDesignTeamLicenseInfo.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// One team of the user, from the collaborator team list.
struct YLDesignTeamInfo
{
    QString id;
    QString name;
    YLDesignTeamLicenseInfo license;
    QString roleInTeam;
    QString cover;
    QString admin;
    QString teamType;
    QString appShowType;

    // A team without a "license" dictionary gets an empty plan.
    static YLDesignTeamInfo fromJson(const QJsonObject& json);
    // The record as the notice pages read it.
    QJsonObject toJson() const;
};

Q_DECLARE_METATYPE(YLDesignTeamInfo)
