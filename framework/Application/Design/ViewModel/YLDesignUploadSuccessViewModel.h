#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// What the success page knows of a finished upload: the app and the pages published into it.
class YLDesignUploadSuccessViewModel
{
public:
    QString appID;
    QStringList ids;
    // Carried along with the record; the page does not show them.
    QVariantList groups;

    // The app's design page in the web app; with published ids they are chosen there.
    QString appDesignAddress() const;
    QString notifyMemberAddress() const;
    void goAppDesignByIDs() const;
    void notifyAppMember() const;
};
