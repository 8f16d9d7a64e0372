#pragma once

#include <QList>
#include <QMap>
#include <QSizeF>
#include <QString>

#include <optional>

// The platform and size value that stand for "match the artboards".
inline const QString DESIGN_CONST_AUTO_MATCH = QStringLiteral("auto_match");

// One upload range: its name, its label and the number of artboards it holds (0 in the table).
struct YLDesignUploadTypeEntry
{
    QString name;
    QString title;
    int value = 0;
};

// One device size: `name` is what the auto match answers, `value` what the store keeps and the run receives.
struct YLDesignDeviceSizeEntry
{
    QString name;
    QString title;
    QString value;
    QString desc;
    double sliceScale = 1;
    double artboardScale = 1;
};

// One device platform with its sizes.
struct YLDesignDeviceTypeEntry
{
    QString platform;
    QString title;
    QList<YLDesignDeviceSizeEntry> sizes;
};

// The fixed tables of the range and device pop-ups, and the device size that suits the document's
// artboards. Built afresh on every call, so titles follow the language and HMI follows the settings.
class YLDesignConfigData
{
public:
    YLDesignConfigData() = delete;

    static QList<YLDesignUploadTypeEntry> getUploadTypes();
    static QList<YLDesignDeviceTypeEntry> getDeviceTypes();
    static QList<YLDesignDeviceTypeEntry> getDeviceTypes(bool supportHMI);
    static QMap<QString, QList<YLDesignDeviceSizeEntry>> getAllDeviceSizes();
    // Nothing for an unknown platform, "auto_match" included.
    static std::optional<QList<YLDesignDeviceSizeEntry>> getDeviceSizes(const QString& platform);
    // The entry whose name or value is the text, platforms in the order iOS, Android, Web, HMI.
    static std::optional<YLDesignDeviceSizeEntry> getDeviceSize(const QString& text);
    static std::optional<YLDesignDeviceSizeEntry> getDeviceSize(const QString& text, bool supportHMI);

    // The size name matched from the selected document's artboards (those holding the selection, or
    // every top-level layer); never empty.
    static QString autoMatchDeviceSize();
    // The same for given artboard sizes, in order.
    static QString autoMatchDeviceSize(const QList<QSizeF>& frames, bool supportHMI);
};
