#include "Application/Design/Model/YLDesignConfigData.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLPluginConfigs.h"
#include "Application/Design/Model/YLDesignCache.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadFlowDefines.h"
#include "YLCore/YLI18n.h"

#include "model/MSDocument.h"
#include "model/MSRect.h"

using namespace Qt::StringLiterals;

namespace {

const QString kWeb1x = u"Web @1x"_s;
const QString kWeb2x = u"Web @2x"_s;
const QString kHMI1x = u"HMI @1x"_s;
const QString kAndroidXXXHdpi = u"Android xxxhdpi"_s;

QList<YLDesignDeviceSizeEntry> iosSizes()
{
    return {{u"iOS @1x"_s, u"@1x"_s, u"ios1x"_s, u"375 * 667"_s, 1, 2},
            {u"iOS @2x"_s, u"@2x"_s, u"ios2x"_s, u"750 * 1334"_s, 2, 1},
            {u"iOS @3x"_s, u"@3x"_s, u"ios3x"_s, u"1242 * 2208"_s, 3, 1}};
}

QList<YLDesignDeviceSizeEntry> androidSizes()
{
    return {{u"Android mdpi"_s, u"mdpi"_s, u"mdpi"_s, u"320 * 480"_s, 1, 2},
            {u"Android hdpi"_s, u"hdpi"_s, u"hdpi"_s, u"480 * 800"_s, 1.5, 2},
            {u"Android xhdpi"_s, u"xhdpi"_s, u"xhdpi"_s, u"720 * 1280"_s, 2, 1},
            {u"Android xxhdpi"_s, u"xxhdpi"_s, u"xxhdpi"_s, u"1080 * 1920"_s, 3, 1},
            {kAndroidXXXHdpi, u"xxxhdpi"_s, u"xxxhdpi"_s, u"1440 * 2560"_s, 4, 1}};
}

QList<YLDesignDeviceSizeEntry> webSizes()
{
    return {{kWeb1x, u"@1x"_s, u"Web1x"_s, u"1920 * 1080"_s, 1, 1},
            {kWeb2x, u"@2x"_s, u"Web2x"_s, u"3840 * 2160"_s, 2, 1}};
}

QList<YLDesignDeviceSizeEntry> hmiSizes()
{
    return {{kHMI1x, u"@1x"_s, u"HMI1x"_s, u"1920 * 1080"_s, 1, 1}};
}

// Size names in match order with the artboard widths that select them, in table order.
QList<std::pair<QString, QList<double>>> widthTable(bool supportHMI)
{
    QList<std::pair<QString, QList<double>>> table{
        {u"iOS @1x"_s, {375, 390, 393, 430, 414, 428, 768, 744, 810, 820, 834, 1024, 136, 156, 162, 176, 184, 198}},
        {u"iOS @2x"_s,
         {750, 780, 786, 828, 856, 860, 1536, 1488, 1620, 1640, 1668, 2048, 272, 312, 324, 352, 368, 396}},
        {u"iOS @3x"_s, {2250, 1170, 1242, 1284, 1125, 1179, 1290}},
        {u"Android mdpi"_s, {360, 411, 412, 900, 454, 280, 241}},
        {u"Android hdpi"_s, {480}},
        {u"Android xhdpi"_s, {720, 1800, 1536}},
        {u"Android xxhdpi"_s, {1080}},
        {kAndroidXXXHdpi, {1440}},
        {kWeb1x, {1200, 1280, 1366, 1440, 1920}},
        {kWeb2x, {3840, 2880, 5120, 4096, 2560, 6016}}};
    if (supportHMI)
        table.append({kHMI1x, {1280, 1920, 2560}});
    return table;
}

// The size a frame decides, or nothing when it leaves the choice to the next one.
std::optional<QString> matchFrame(const QSizeF& frame, bool supportHMI)
{
    const double width = frame.width();
    const double height = frame.height();
    if (width == 1440) {
        if (height == 2560 || height == 2960 || height == 3040 || height == 3120)
            return kAndroidXXXHdpi;
        return kWeb1x;
    }
    if (supportHMI) {
        if (width == 1280)
            return height == 720 ? kHMI1x : kWeb1x;
        if (width == 1920)
            return height == 1080 ? kHMI1x : kWeb1x;
        if (width == 2560)
            return height == 1440 ? kHMI1x : kWeb2x;
    }
    for (const auto& [name, widths] : widthTable(supportHMI)) {
        if (widths.contains(width))
            return name;
    }
    if (width > 4000)
        return kWeb2x;
    return std::nullopt;
}

} // namespace

QList<YLDesignUploadTypeEntry> YLDesignConfigData::getUploadTypes()
{
    return {
        {DESIGN_UPLOAD_TYPE_ALL_PAGES, YLI18n::localizedString(u"design_view_home_upload_type_all_page"_s), 0},
        {DESIGN_UPLOAD_TYPE_ALL_ARTBOARDS, YLI18n::localizedString(u"design_view_home_upload_type_all_artboard"_s), 0},
        {DESIGN_UPLOAD_TYPE_SELECTED_ARTBOARDS, YLI18n::localizedString(u"design_view_home_upload_type_sel_artboard"_s),
         0}};
}

QList<YLDesignDeviceTypeEntry> YLDesignConfigData::getDeviceTypes()
{
    return getDeviceTypes(YLPluginConfigs::supportHMI());
}

QList<YLDesignDeviceTypeEntry> YLDesignConfigData::getDeviceTypes(bool supportHMI)
{
    QList<YLDesignDeviceTypeEntry> types{
        {DESIGN_CONST_AUTO_MATCH, YLI18n::localizedString(u"design_view_home_device_auto_discern"_s), {}},
        {u"iOS"_s, u"iOS"_s, iosSizes()},
        {u"Android"_s, u"Android"_s, androidSizes()}};
    if (supportHMI)
        types.append({u"HMI"_s, u"HMI"_s, hmiSizes()});
    types.append({u"Web"_s, u"Web"_s, webSizes()});
    return types;
}

QMap<QString, QList<YLDesignDeviceSizeEntry>> YLDesignConfigData::getAllDeviceSizes()
{
    QMap<QString, QList<YLDesignDeviceSizeEntry>> sizes{
        {u"iOS"_s, iosSizes()}, {u"Android"_s, androidSizes()}, {u"Web"_s, webSizes()}};
    if (YLPluginConfigs::supportHMI())
        sizes.insert(u"HMI"_s, hmiSizes());
    return sizes;
}

std::optional<QList<YLDesignDeviceSizeEntry>> YLDesignConfigData::getDeviceSizes(const QString& platform)
{
    const auto sizes = getAllDeviceSizes();
    if (!sizes.contains(platform))
        return std::nullopt;
    return sizes.value(platform);
}

std::optional<YLDesignDeviceSizeEntry> YLDesignConfigData::getDeviceSize(const QString& text)
{
    return getDeviceSize(text, YLPluginConfigs::supportHMI());
}

std::optional<YLDesignDeviceSizeEntry> YLDesignConfigData::getDeviceSize(const QString& text, bool supportHMI)
{
    QList<QList<YLDesignDeviceSizeEntry>> platforms{iosSizes(), androidSizes(), webSizes()};
    if (supportHMI)
        platforms.append(hmiSizes());
    for (const auto& sizes : platforms) {
        for (const YLDesignDeviceSizeEntry& size : sizes) {
            if (size.name == text || size.value == text)
                return size;
        }
    }
    return std::nullopt;
}

QString YLDesignConfigData::autoMatchDeviceSize()
{
    QList<QSizeF> frames;
    const QList<MSRect> rects = YLCommonUtils::getAllArtboardFrame(YLCommonUtils::getSelectedDocument(),
                                                                   YLDesignCache::isUploadSymbolArtboard());
    for (const MSRect& rect : rects)
        frames.append(QSizeF(rect.width(), rect.height()));
    return autoMatchDeviceSize(frames, YLPluginConfigs::supportHMI());
}

QString YLDesignConfigData::autoMatchDeviceSize(const QList<QSizeF>& frames, bool supportHMI)
{
    for (const QSizeF& frame : frames) {
        if (const std::optional<QString> name = matchFrame(frame, supportHMI))
            return *name;
    }
    return kWeb1x;
}
