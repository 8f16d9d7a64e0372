#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// Builds small .sketch archives in memory for tests: stored or deflated entries, and entries whose
// header can lie about their size or checksum.
class YLSketchFileBuilder
{
public:
    struct Entry
    {
        QString name;
        QByteArray content;
        bool deflate = true;
        qint64 declaredSize = -1; // -1: the real size
        bool wrongChecksum = false;
    };

    // A minimal valid document of the given format: one page with the given layers.
    static YLSketchFileBuilder minimalDocument(int format, const QJsonArray& layers);

    YLSketchFileBuilder& add(const QString& name, const QByteArray& content);
    YLSketchFileBuilder& add(const Entry& entry);
    YLSketchFileBuilder& addJson(const QString& name, const QJsonObject& json);
    YLSketchFileBuilder& remove(const QString& name);
    QByteArray build() const;
    // Writes the archive into the test's HOME and returns its path.
    QString writeTo(const QString& fileName) const;

    static QString pageId() { return QStringLiteral("11111111-2222-3333-4444-555555555555"); }

private:
    QList<Entry> m_entries;
};
