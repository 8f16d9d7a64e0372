#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

struct YLDesignTeamInfo;

// The web pages the team notices lead to: the service's web app, the team's purchase page and
// the price page, from the URL set of the stored language, server address and login type.
class YLDesignSimpleViewModel final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignSimpleViewModel)

public:
    using QObject::QObject;

    void viewDetailByNoTeam();
    void upgradeTeam(int state, const YLDesignTeamInfo& teamInfo);
    void openPricePage();

    // The purchase page for the team: the "ent" plan for state 1, else the team's own plan.
    static QUrl purchaseURL(const QString& homeDomain, int state, const YLDesignTeamInfo& teamInfo);
};
