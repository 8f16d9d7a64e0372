/*
 * Points YLBundle at a temporary folder while an object of this class lives, and writes settings
 * and localisation files into that folder. The resources path is global, so two such objects must
 * not overlap: the first to go would take the path away from the other.
 */
#pragma once

#include "YLBuildPaths.h"
#include "Application/Common/YLPropertyList.h"
#include "YLCore/YLBundle.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A private resources folder for one test: its own settings file and localisation tables.
class YLTestResources
{
public:
    YLTestResources() { YLBundle::setResourcesPathForTesting(m_dir.path()); }
    // Runs before m_dir is destroyed, so the bundle has left the folder when it is deleted.
    ~YLTestResources() { YLBundle::setResourcesPathForTesting(QStringLiteral(YL_RESOURCES_SOURCE_DIR)); }
    YLTestResources(const YLTestResources&) = delete;
    YLTestResources& operator=(const YLTestResources&) = delete;

    QString path() const { return m_dir.path(); }
    QString configsPath() const { return m_dir.filePath(QStringLiteral("plugin_configs.plist")); }

    void writeConfigs(const QVariantMap& configs) const
    {
        ASSERT_TRUE(YLPropertyList::writeFile(configsPath(), configs));
    }

    // The bytes are written unchanged, so a test can supply a settings file that does not parse.
    void writeRawConfigs(const QByteArray& bytes) const { writeFile(configsPath(), bytes); }

    void writeTable(const QString& language, const QString& module, const QJsonObject& table) const
    {
        writeRawTable(language, module, QJsonDocument(table).toJson());
    }

    void writeRawTable(const QString& language, const QString& module, const QByteArray& bytes) const
    {
        // mkpath also succeeds when the folder exists, so one language can get several modules.
        QDir(m_dir.path()).mkpath(QStringLiteral("i18n/") + language);
        writeFile(m_dir.filePath(QStringLiteral("i18n/%1/%2.json").arg(language, module)), bytes);
    }

private:
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // ASSERT leaves only this function: a failed write marks the test as failed, but its body
        // goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir m_dir;
};
