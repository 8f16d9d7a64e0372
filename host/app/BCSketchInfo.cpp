#include "app/BCSketchInfo.h"

#include "model/YLHostVersion.h"

namespace {

// The format of the newest host release this stand-in knows; a host from that release on writes it.
constexpr int kNewestFormat = 173;

} // namespace

BCSketchInfo* BCSketchInfo::shared()
{
    static BCSketchInfo info;
    return &info;
}

QVariantMap BCSketchInfo::metadata() const
{
    QVariantMap metadata;
    const QString version = appVersion();
    if (!version.isEmpty())
        metadata.insert(QStringLiteral("appVersion"), version);
    metadata.insert(QStringLiteral("version"), documentFormat());
    return metadata;
}

QString BCSketchInfo::appVersion() const
{
    return YLHostVersion::currentText();
}

void BCSketchInfo::setAppVersion(const QString& version)
{
    YLHostVersion::setCurrent(version);
}

int BCSketchInfo::documentFormat() const
{
    const int newest = YLHostVersion::newestReadableFormat(YLHostVersion::current());
    return newest < 0 ? kNewestFormat : newest;
}
