/*
 * Starts the plug-in inside its host and turns the script's calls into windows, alerts and
 * document events. The calls enter through the C functions at the end, which convert the raw
 * strings and run the static methods inside an exception guard. A menu key runs start-up if
 * needed, then must pass the version comparison before its command is chosen; a mismatch shows a
 * restart notice instead. A document event is queued on the application and compared only when it
 * runs, where a mismatch drops it without a notice. The start-up flag is the only state kept here
 * between calls.
 */
#include "Application/YLApplication.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLPlatformPaths.h"
#include "Application/Common/YLPluginConfigs.h"
#include "Application/Common/YLRequest.h"
#include "Application/Common/YLRequestConfig.h"
#include "Application/Common/YLSketchVersionHelper.h"
#include "Application/Common/YLURLConfig.h"
#include "Application/Login/Model/YLLoginCache.h"
#include "Application/YLActionController.h"
#include "Application/YLScenes.h"
#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLI18nPdPlugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>

#include <cstdio>
#include <exception>
#include <optional>

#include <sys/utsname.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Set at the very end of loadInit(), so a start-up that throws midway leaves it false and the next
// menu command tries again. loadInit() also reads it to tell a first start-up from a repeat.
bool s_isInit = false;

// For the log only: keeps an absent version apart from an empty one.
QString orNull(const std::optional<QString>& text)
{
    return text ? *text : u"(null)"_s;
}

// The comparison is case-sensitive: "2.1-beta" counts, while "2.1-Beta" and an absent version do
// not.
bool endsWithBeta(const std::optional<QString>& version)
{
    return version && version->endsWith("beta"_L1);
}

// "key: value" lines of a system file, by key; none when it cannot be read.
std::optional<QHash<QString, QString>> readKeyValues(const QString& path, QChar separator)
{
    QHash<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    // Files under /proc report a size of 0, so only reading until nothing comes tells their end.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& bytes : lines) {
        const QString line = QString::fromUtf8(bytes);
        // Splits at the first separator, so the value may contain it again. Lines without a
        // separator (-1), such as blank ones, and lines with nothing before it (0) are skipped.
        const qsizetype at = line.indexOf(separator);
        if (at <= 0)
            continue;
        const QString key = line.left(at).trimmed();
        if (!values.contains(key)) // the first processor's values
            values.insert(key, line.mid(at + 1).trimmed());
    }
    // An empty table means the file opened but held no pairs; the caller tells that apart from an
    // unreadable file.
    return values;
}

QString unquoted(QString text)
{
    // Takes off one matching pair. The size check protects a lone quote, which would otherwise
    // count as both start and end.
    if (text.size() >= 2 && (text.startsWith(u'"') || text.startsWith(u'\'')) && text.endsWith(text.front()))
        text = text.mid(1, text.size() - 2);
    return text;
}

} // namespace

bool YLApplication::isInit()
{
    return s_isInit;
}

void YLApplication::loadInit()
{
    // Scenes and language listeners are registered first, so the changeLanguage() call further
    // down already finds the listeners in place.
    YLScenes::registerScenes();
    YLActionController::registerLanguageListeners();
    // This empties the log, so it comes before the steps that write to it; a repeated start-up
    // empties it again.
    redirectNSLogToDocumentFolder();
    // A second start-up keeps the images and colours that existing windows registered.
    if (!s_isInit)
        YLAssets::assetInit();

    const QString loginType = YLLoginCache::loginType();
    const std::optional<QString> userLang = YLLoginCache::userLang();
    const bool isDebug = YLPluginConfigs::isDebug();
    YLRequestConfig config;
    config.version = YLPluginConfigs::pluginVersion();
    config.platform = YLPluginConfigs::platform();
    config.token = YLLoginCache::userToken();
    config.baseUrl = QString(u""_s);
    config.domain = YLURLConfig::startUpDomain(isDebug, YLPluginConfigs::testApi(), loginType == LOGIN_TYPE_ONLINE,
                                               userLang, YLLoginCache::userDomain());
    YLRequest::instance().updateConfig(config, loginType == LOGIN_TYPE_ONLINE, isDebug);

    YLI18nPdPlugin::instance();
    YLI18n::changeLanguage(userLang.value_or(QString()));
    printSystemInfo();
    YLSketchVersionHelper::instance().setCurrentVersion(YLCommonUtils::getSketchVersion());
    s_isInit = true;
}

void YLApplication::redirectNSLogToDocumentFolder()
{
    const QString path = YLPlatformPaths::logFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Committing puts a new empty file in place of the earlier log, which is why the file's
    // permissions are set afterwards. If the open fails, the old contents stay and new output is
    // appended to them.
    QSaveFile empty(path);
    if (empty.open(QIODevice::WriteOnly))
        empty.commit();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    std::fflush(stderr);
    // freopen closes the old stream even when it cannot open the new one, so a failure has to be
    // reported on stdout.
    if (!std::freopen(QFile::encodeName(path).constData(), "a+", stderr))
        std::fprintf(stdout, "log redirect to %s failed\n", QFile::encodeName(path).constData());
}

QStringList YLApplication::systemInfoLines(const SystemInfoSources& sources)
{
    const std::optional<QHash<QString, QString>> os = readKeyValues(sources.osRelease, u'=');
    const std::optional<QHash<QString, QString>> cpu = readKeyValues(sources.cpuInfo, u':');
    const std::optional<QHash<QString, QString>> memory = readKeyValues(sources.memInfo, u':');
    struct utsname system
    {
    };
    if (!os || !cpu || !memory || ::uname(&system) != 0)
        return {};
    // The kind of machine, never its name on the network or any identifier of its own.
    QStringList lines{
        u"Machine Name: %1 %2"_s.arg(QString::fromLocal8Bit(system.sysname), QString::fromLocal8Bit(system.machine))};
    // VERSION_ID is used only when PRETTY_NAME is missing; a PRETTY_NAME that is present but empty
    // gives no line.
    const QString osVersion = unquoted(os->value(u"PRETTY_NAME"_s, os->value(u"VERSION_ID"_s)));
    if (!osVersion.isEmpty())
        lines << u"MacOS Version: "_s + osVersion;
    // ARM kernels name the processor differently or not at all, and give no clock speed.
    QString cpuType;
    // The first key with a non-empty value wins, in this order.
    for (const QString& key : {u"model name"_s, u"Processor"_s, u"Hardware"_s})
        if (cpuType.isEmpty())
            cpuType = cpu->value(key);
    if (!cpuType.isEmpty())
        lines << u"CPU Type: "_s + cpuType;
    bool speedOk = false;
    // A missing entry is an empty string, which fails to convert and leaves the line out. A value
    // of "2400.000" becomes "2.40 GHz".
    const double megahertz = cpu->value(u"cpu MHz"_s).toDouble(&speedOk);
    if (speedOk)
        lines << u"CPU Speed: %1 GHz"_s.arg(megahertz / 1000.0, 0, 'f', 2);
    // Accepts whole numbers in kB only, since the division below assumes that unit. For example,
    // "16303428 kB" divided by 1048576 is about 15.55 and is logged as 16 GB.
    static const QRegularExpression kilobytes(u"^(\\d+)\\s*kB$"_s);
    const QRegularExpressionMatch total = kilobytes.match(memory->value(u"MemTotal"_s));
    if (total.hasMatch())
        lines << u"Physical Memory: %1 GB"_s.arg(qRound(total.captured(1).toDouble() / (1024.0 * 1024.0)));
    return lines;
}

void YLApplication::printSystemInfo()
{
    for (const QString& line : systemInfoLines(SystemInfoSources()))
        YL_LOG(line);
}

bool YLApplication::pluginVersionValid(const std::optional<QString>& version)
{
    const std::optional<QString> pluginVersion = YLPluginConfigs::pluginVersion();
    // Two absent versions do not match, and the text is not read as numbers: "2.1" and "2.1.0"
    // differ.
    const bool equal = pluginVersion && version && *pluginVersion == *version;
    YL_LOG(u"ocVersion: "_s + orNull(pluginVersion));
    YL_LOG(u"jsVersion: "_s + orNull(version));
    YL_LOG(u"version isEqual: "_s + (equal ? u"true"_s : u"false"_s));
    return equal;
}

YLAlert YLApplication::restartAlert(const std::optional<QString>& pluginVersion,
                                    const std::optional<QString>& scriptVersion)
{
    // An absent version counts as a release. With the plug-in at "2.1-beta" and the script at
    // "2.1" the first notice applies; with the two swapped, the second.
    const bool pluginBeta = endsWithBeta(pluginVersion);
    const bool scriptBeta = endsWithBeta(scriptVersion);
    if (pluginBeta && !scriptBeta)
        return {u"正在运行Yalvo插件体验版"_s,
                u"当前正在运行Yalvo插件体验版，如果想要运行Yalvo插件正式版，必须重启Sketch后再运行！"_s,
                {}};
    if (!pluginBeta && scriptBeta)
        return {u"正在运行Yalvo插件正式版"_s,
                u"当前正在运行Yalvo插件正式版，如果想要运行Yalvo插件体验版，必须重启Sketch后再运行！"_s,
                {}};
    // The mixed cases have returned by now, so a beta plug-in here means that both versions are
    // beta, and otherwise neither is.
    if (pluginBeta)
        return {u"Yalvo插件体验版更新"_s, u"Yalvo插件体验版更新，需要重启Sketch！"_s, {}};
    return {u"Yalvo插件正式版更新"_s, u"Yalvo插件正式版更新，需要重启Sketch！"_s, {}};
}

YLAlert YLApplication::developingNotice(const QString& language)
{
    if (language == I18N_LANG_EN_US)
        return {u"Developing"_s, u"The function is developing, please stay tuned!"_s, {u"Ok"_s}};
    return {u"开发中"_s, u"功能正在开发，敬请期待！"_s, {u"好的"_s}};
}

unsigned YLApplication::documentEventNumber(const QString& key)
{
    // Shutdown, close and document-changed keys all give 0, so the module windows cannot tell them
    // apart by this number.
    return key == YALV_DOCUMENT_ACION_SELECTION_CHANGED ? 1 : 0;
}

void YLApplication::menuAction(const QString& key, const std::optional<QString>& version)
{
    // Start-up precedes the version check, so the log and the language are ready even when the
    // command is then refused.
    if (!s_isInit)
        loadInit();
    YL_LOG(u"点击的菜单: "_s + key);
    if (!pluginVersionValid(version)) {
        YLAlertPresenter::instance().runModal(restartAlert(YLPluginConfigs::pluginVersion(), version));
        return;
    }
    // A key that matches none of these has only been logged and does nothing more.
    if (key == YALV_MENU_ACION_TOOLBAR)
        YLAlertPresenter::instance().runModal(developingNotice(YLI18n::language()));
    else if (key == YALV_MENU_ACION_DESIGN)
        YLActionController::openWindow(YLActionController::Design);
    else if (key == YALV_MENU_ACION_LIBRARY)
        YLActionController::openWindow(YLActionController::Library);
    else if (key == YALV_MENU_ACION_ASSET)
        YLActionController::openWindow(YLActionController::Asset);
    else if (key == YALV_MENU_ACION_LINT)
        YLActionController::openWindow(YLActionController::Lint);
    else if (key == YALV_MENU_ACION_CLEAR)
        YLActionController::clearCache();
    else if (key == YALV_MENU_ACION_ABOUT)
        YLActionController::openWindow(YLActionController::About);
}

// Unlike menuAction(), this never runs start-up. The lambda holds copies of its arguments because
// the caller's references may be gone when it runs, and tying it to the application runs it on
// that object's thread.
void YLApplication::documentAction(const QString& key, const std::optional<QString>& version, const QVariant& data)
{
    // The event runs later, in order, on the main queue; the script's call returns at once.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [key, version, data] {
            YL_LOG(u"处理Document事件: "_s + key);
            // Events can come often and without the user asking, so a mismatch shows no alert
            // here.
            if (!pluginVersionValid(version))
                return;
            YLActionController::documentAction(documentEventNumber(key), data);
        },
        Qt::QueuedConnection);
}

void YLApplication::resetForTesting()
{
    // The next menu command runs the whole start-up again, including the clearing of the
    // registered images and colours.
    s_isInit = false;
}

namespace {

std::optional<QString> textOrNothing(const char* text)
{
    // Null stays distinct from an empty string, so a missing version is logged as "(null)" and can
    // never match.
    return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
}

// Nothing may escape into the host: every failure ends here, in the log.
template <typename Call> void guarded(const char* operation, Call&& call)
{
    // The call runs before guarded() returns, so the lambdas below may capture their parameters by
    // reference.
    try {
        call();
    } catch (const std::exception& error) {
        YL_LOG(u"%1 failed: %2"_s.arg(QString::fromLatin1(operation), QString::fromUtf8(error.what())));
    } catch (...) {
        YL_LOG(u"%1 failed"_s.arg(QString::fromLatin1(operation)));
    }
}

} // namespace

extern "C" {

void YLApplication_loadInit(void)
{
    guarded("loadInit", [] { YLApplication::loadInit(); });
}

void YLApplication_useNetworkAccessManager(void* network)
{
    // The cast from void* checks nothing: the host must have converted a QNetworkAccessManager
    // pointer itself, not a pointer to some other type.
    guarded("useNetworkAccessManager",
            [&] { YLRequest::instance().setNetworkAccessManager(static_cast<QNetworkAccessManager*>(network)); });
}

void YLApplication_menuAction(const char* key, const char* version)
{
    // A null key turns into an empty string, which matches no command.
    guarded("menuAction", [&] { YLApplication::menuAction(QString::fromUtf8(key), textOrNothing(version)); });
}

void YLApplication_documentAction(const char* key, const char* version, const char* dataJson)
{
    guarded("documentAction", [&] {
        // Text that does not parse gives an invalid QVariant, the same as a null pointer, so a bad
        // payload does not stop the event.
        const QVariant data = dataJson ? QJsonDocument::fromJson(QByteArray(dataJson)).toVariant() : QVariant();
        YLApplication::documentAction(QString::fromUtf8(key), textOrNothing(version), data);
    });
}
}
