#include "Application/Design/ViewModel/YLDesignUploadSuccessViewModel.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Login/ViewModel/YLLoginViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The app id is one path segment, whatever the service put in it.
QString appSegment(const QString& appID)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(appID));
}

} // namespace

QString YLDesignUploadSuccessViewModel::appDesignAddress() const
{
    QString address = u"%1/app/%2/design"_s.arg(YLLoginViewModel::storedUrl(u"homepage"_s), appSegment(appID));
    if (!ids.isEmpty()) {
        const QByteArray json = QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact);
        // Every reserved character is encoded, so an id can never add a parameter of its own.
        address =
            u"%1?selectPages=%2"_s.arg(address, QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(json))));
    }
    return address;
}

QString YLDesignUploadSuccessViewModel::notifyMemberAddress() const
{
    return u"%1/app/%2/design?update-notify=design"_s.arg(YLLoginViewModel::storedUrl(u"homepage"_s),
                                                          appSegment(appID));
}

void YLDesignUploadSuccessViewModel::goAppDesignByIDs() const
{
    YLCommonUtils::openUrlInBrowser(appDesignAddress());
}

void YLDesignUploadSuccessViewModel::notifyAppMember() const
{
    YLCommonUtils::openUrlInBrowser(notifyMemberAddress());
}
