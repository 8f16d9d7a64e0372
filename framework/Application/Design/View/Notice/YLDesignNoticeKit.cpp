/*
 * Turns a loosely typed team value into a record and passes service links to the browser, on
 * behalf of the notice pages.
 */
#include "Application/Design/View/Notice/YLDesignNoticeKit.h"

#include "Application/Design/Model/YLDesignTeamInfo.h"
#include "YLCore/YLBrowser.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLViewController.h"

#include <QJsonObject>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

YLDesignTeamInfo YLDesignNoticeKit::teamInfoFrom(const QVariant& value)
{
    // The stored type must match exactly, so a string or an unset variant falls through to a
    // default-constructed record.
    if (value.metaType() == QMetaType::fromType<YLDesignTeamInfo>())
        return value.value<YLDesignTeamInfo>();
    if (value.metaType() == QMetaType::fromType<QJsonObject>())
        return YLDesignTeamInfo::fromJson(value.toJsonObject());
    if (value.metaType() == QMetaType::fromType<QVariantMap>())
        return YLDesignTeamInfo::fromJson(QJsonObject::fromVariantMap(value.toMap()));
    return {};
}

void YLDesignNoticeKit::openServiceLink(YLViewController* page, const QString& url)
{
    if (YLBrowser::instance().openUrl(QUrl(url)))
        return;
    // With a null page the link is still tried, but a refusal shows no toast.
    if (page)
        page->message(YLI18n::localizedString(u"design_tips_invalid_link"_s));
}
