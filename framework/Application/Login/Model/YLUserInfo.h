#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The signed-in user's record, built afresh by each owner from the stored record.
struct YLUserInfo
{
    QString id = QStringLiteral("0");
    QString email;
    QString name;
    QString avatar;
    QString addTime;
    QString defaultQiroTeamID;
    QString phone;
    QString position;
    QString userType;
    QString larkUserID;
    QString larkOpenID;
    QString larkUnionID;
    bool emailBinded = false;
    bool isSystemAdmin = false;
    bool resetPassword = false;
    bool openResetPassword = false;

    // From the record the service sent: "id" as a decimal integer ("0" when absent or not a
    // number), the other texts as sent, numbers written in decimal.
    static YLUserInfo fromRecord(const std::optional<QJsonObject>& record);
};
