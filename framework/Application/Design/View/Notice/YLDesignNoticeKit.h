#pragma once

#include <QString>
#include <QVariant>

struct YLDesignTeamInfo;
class YLViewController;

// What the team and update notices share.
class YLDesignNoticeKit
{
public:
    YLDesignNoticeKit() = delete;

    // The team record a notice was handed, as a record or as its JSON; empty when absent.
    static YLDesignTeamInfo teamInfoFrom(const QVariant& value);
    // Opens a download address from the service; anything but http or https is refused with a toast.
    static void openServiceLink(YLViewController* page, const QString& url);
};
