#pragma once

#include "Application/Common/YLModelRgbaColor.h"
#include "Application/Common/YLSketchVersion.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

class MSColor;

// Shared utilities without state: identifiers and hashes whose exact form the service stores and
// compares, JSON text, URL components, colours, pages from groups, and a few questions about the
// host and the machine.
class YLCommonUtils
{
public:
    YLCommonUtils() = delete;

    // --- Identifiers and hashes ---
    // SHA-1 hex of the first N bytes of the text's UTF-8 form, N being its length in UTF-16 units.
    static QString stringHashDigest(const QString& text);
    // The object id, or with byName the digest of "<id>-<identify>".
    static QString formartIdWithIdentify(const QString& identify, const QString& objectID, bool byName);
    // The digest of the hex of the first 16 bytes of SHA-256 followed by the hex of MD5.
    static QString computeHashForData(const QByteArray& data);
    // "qiro/sketch/<content hash>"
    static QString generateOSSImageDir(const QByteArray& imageData);
    // A fresh upper-case UUID text, 8-4-4-4-12.
    static QString uuid();
    // "preview/sketchSource/<yyyy-MM-dd local>/<uuid>"
    static QString getSourceFileSaveKey();
    static QString getSourceFileSaveKey(const QDateTime& now, const QString& uuid);
    // The plug-in sign-in code: eight random groups of four lower-case hex digits, laid out as a UUID.
    static QString generateUUID();
    // "<name>_<year>_<month>_<day>_<hour><minute>.sketch", nothing padded.
    static QString genSketchNameForQiro(const QString& name);
    static QString genSketchNameForQiro(const QString& name, const QDateTime& now);

    // --- JSON text ---
    // Indented JSON text; nothing when a value cannot be written (a number that is not finite).
    static std::optional<QString> dictionaryToJSON(const QJsonObject& dictionary);
    static std::optional<QString> arrayToJSON(const QJsonArray& array);
    // Any JSON value, top-level texts and numbers included; undefined when the text is not JSON.
    static QJsonValue jsonToObject(const QString& text);

    // --- URL components ---
    // Percent-encodes all but letters, digits and -._~!$&'()*+,;=:@/?
    static QString encodeURIComponent(const QString& text);
    // Nothing for an invalid escape or bytes that are not UTF-8.
    static std::optional<QString> decodeURIComponent(const QString& text);
    // Opens an http or https address in the browser; other addresses are refused with a log line.
    static void openUrlInBrowser(const QString& url);

    // --- Colours ---
    // "#rrggbbaa"; channels are held to 0-255 and the alpha byte is trunc(alpha * 255 + 0.5).
    static QString rgbaToHex(const YLModelRgbaColor& color);
    static YLModelRgbaColor mscolorToRgbaColor(const MSColor& color);
    // Reads "rgb(...)", "rgba(...)" and "#..." texts; nothing for anything else.
    static std::optional<YLModelRgbaColor> stringToRgbaColor(const QString& text);

    // --- Pages from groups ---
    // Sorts upload items ({"pageID", "pageName", ...}) into pages the service has
    // ("needCoverPages": {"id", "children"}) and pages it lacks ("needUploadPages": {"id", "name", "children"}).
    static QJsonObject formatPagesFromGroups(const QJsonArray& items, const QJsonArray& groupTree);
    // Every node of a tree of {"_id", "children"} nodes, depth-first, parents first.
    static QJsonArray parseTreeToArray(const QJsonArray& nodes);
    // The first element of a list that passes the test; undefined when none does or it is no list.
    static QJsonValue arrayFind(const QJsonValue& list, const std::function<bool(const QJsonValue&)>& judge);

    // --- Host and machine ---
    // The running host's version; 0.0.0 when the host gives none.
    static YLSketchVersion getSketchVersion();
    // Whether the kernel's machine name is exactly "arm64".
    static bool isArm64();
};
