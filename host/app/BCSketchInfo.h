#pragma once

#include <QString>
#include <QVariantMap>

// The running host's version record. Its "appVersion" is the host version setting (YLHostVersion),
// so changing one changes the other.
class BCSketchInfo
{
public:
    static BCSketchInfo* shared();

    // {"appVersion": "2025.2.1", "version": <newest document format written>}; "appVersion" is left
    // out when the setting is empty, as a host that cannot tell its version would.
    QVariantMap metadata() const;
    QString appVersion() const;
    void setAppVersion(const QString& version);
    // The document format this host writes.
    int documentFormat() const;

private:
    BCSketchInfo() = default;
};
