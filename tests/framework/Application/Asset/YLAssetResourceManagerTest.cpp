/*
 * Drives YLAssetResourceManager::handleResourceData, which turns items read from a design into
 * records ready to store, and checks how often and with what it calls back. Types 0, 1 and 2 are
 * answered inside the call, while types 3, 4 and 5 first upload their base64 payloads through
 * m_request and answer once all addresses are in or one upload fails. The server in m_standin
 * records the uploads and can be scripted to delay or refuse them. Callbacks write to locals by
 * reference, so each test has to wait for the answer before those locals go out of scope.
 */
#include "Application/Asset/ViewModel/YLAssetResourceManager.h"

#include "support/YLStandinSession.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include "support/YLTestWait.h"

using namespace Qt::StringLiterals;

namespace {

class YLAssetResourceManagerTest : public testing::Test, public YLStandinSession
{
protected:
    void SetUp() override { ASSERT_TRUE(startStandin(u"standin-token-ivo"_s)); }

    // Builds one item with all four payloads, whatever its type needs. Each payload is the base64
    // of the name plus its kind, so "card" carries "cardskla" as its archive and a stored file can
    // be traced back to its item.
    static QVariantMap readItem(const QString& name)
    {
        const auto base64 = [&](const char* kind) {
            return QString::fromLatin1((name + QLatin1String(kind)).toUtf8().toBase64());
        };
        return {{u"name"_s, name},
                {u"dimensions"_s, QVariantMap{{u"width"_s, 20.0}, {u"height"_s, 10.0}}},
                {u"symbolId"_s, u"sym-"_s + name},
                {u"fileName"_s, u"Kit"_s},
                {u"size"_s, 321},
                {u"pngBase64Data"_s, base64("png")},
                {u"thumbImageBase64Data"_s, base64("thumb")},
                {u"svgBase64Data"_s, base64("svg")},
                {u"layerBase64Data"_s, u"data:application/x-skla;base64,"_s + base64("skla")}};
    }

    // Runs one batch; the number of callbacks and the last result.
    std::pair<int, std::optional<YLResult<QList<QVariantMap>>>> run(quint64 type, const QVariantList& items)
    {
        // These locals die when the method returns, so it suits only types that call back before
        // handleResourceData returns, or not at all.
        int calls = 0;
        std::optional<YLResult<QList<QVariantMap>>> result;
        YLAssetResourceManager::handleResourceData(
            type, items,
            [&](const YLResult<QList<QVariantMap>>& value) {
                ++calls;
                result = value;
            },
            *m_request);
        return {calls, result};
    }
};

} // namespace

TEST_F(YLAssetResourceManagerTest, coloursAndStylesConvertAtOnce)
{
    // The last two hex digits are the alpha: 80 is 128 of 255, written as 0.50, and ff is opaque,
    // which gives rgb without an alpha. The name keeps the six colour digits alone.
    auto [calls, result] = run(0, {u"#ff000080"_s, u"#00ff00ff"_s});
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(result && *result);
    EXPECT_EQ((**result)[0], (QVariantMap{{u"name"_s, u"#ff0000"_s}, {u"value"_s, u"rgba(255,0,0,0.50)"_s}}));
    EXPECT_EQ((**result)[1], (QVariantMap{{u"name"_s, u"#00ff00"_s}, {u"value"_s, u"rgb(0,255,0)"_s}}));

    const QVariantMap style{{u"name"_s, u"Body"_s}, {u"fontSize"_s, 14}};
    std::tie(calls, result) = run(1, {style});
    ASSERT_EQ(calls, 1);
    EXPECT_EQ((**result)[0], style);
    // An empty list still gets its one callback, with an empty result. Type 8 below is not handled
    // and gets none.
    std::tie(calls, result) = run(2, {});
    ASSERT_EQ(calls, 1);
    EXPECT_TRUE((**result).isEmpty());
    std::tie(calls, result) = run(8, {style});
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(m_standin.received().isEmpty());
}

TEST_F(YLAssetResourceManagerTest, uploadsFillTheAddresses)
{
    // Three images: six uploads, one callback, no SVG address.
    int calls = 0;
    std::optional<YLResult<QList<QVariantMap>>> result;
    YLAssetResourceManager::handleResourceData(
        5, {readItem(u"a"_s), readItem(u"b"_s), readItem(u"c"_s)},
        [&](const YLResult<QList<QVariantMap>>& value) {
            ++calls;
            result = value;
        },
        *m_request);
    YL_TRY_COMPARE(calls, 1);
    EXPECT_EQ(m_standin.receivedApi(u"POST"_s, u"qv/uploadBase64"_s).size(), 6);
    ASSERT_TRUE(*result);
    ASSERT_EQ((**result).size(), 3);
    for (const QVariantMap& item : **result) {
        EXPECT_FALSE(item.value(u"URL"_s).toString().isEmpty());
        EXPECT_FALSE(item.value(u"thumbURL"_s).toString().isEmpty());
        EXPECT_FALSE(item.contains(u"svgURL"_s));
        EXPECT_EQ(item.value(u"extension"_s), u".png"_s);
        EXPECT_EQ(item.value(u"size"_s), 321);
    }
    // The results keep the order of the input, though the uploads of all three items run in one
    // batch.
    EXPECT_EQ((**result)[1].value(u"name"_s), u"b"_s);

    // A component gets four addresses; its archive is stored as sent, without the data-URL head.
    calls = 0;
    m_standin.clearReceived();
    YLAssetResourceManager::handleResourceData(
        3, {readItem(u"card"_s)},
        [&](const YLResult<QList<QVariantMap>>& value) {
            ++calls;
            result = value;
        },
        *m_request);
    YL_TRY_COMPARE(calls, 1);
    ASSERT_TRUE(*result);
    const QVariantMap component = (**result)[0];
    for (const char* key : {"URL", "thumbURL", "svgURL", "fileURL"})
        EXPECT_FALSE(component.value(QLatin1String(key)).toString().isEmpty()) << key;
    EXPECT_EQ(component.value(u"extension"_s), u".skla"_s);
    EXPECT_EQ(component.value(u"source"_s), u"sketch"_s);
    EXPECT_EQ(component.value(u"fileName"_s), u"Kit.skla"_s);
    EXPECT_EQ(component.value(u"symbolId"_s), u"sym-card"_s);
    // The server keys its files without the leading slash of the address, so mid(1) drops it. The
    // stored bytes are the decoded payload.
    EXPECT_EQ(m_standin.state().files.value(component.value(u"fileURL"_s).toString().mid(1)).data, "cardskla");
}

// Replies that arrive last-sent-first still fill every address of the item.
TEST_F(YLAssetResourceManagerTest, replyOrderDoesNotMatter)
{
    for (int i = 0; i < 3; ++i) {
        YLStandinReply reply = YLStandinReply::ok(QJsonObject{{u"URL"_s, u"/asset/%1"_s.arg(i)}});
        // The delays are 600, 350 and 100, so the upload received last is answered first.
        m_standin.scriptApi(u"POST"_s, u"qv/uploadBase64"_s, reply.delayed(600 - i * 250));
    }
    auto [calls, result] = std::pair<int, std::optional<YLResult<QList<QVariantMap>>>>{};
    YLAssetResourceManager::handleResourceData(
        4, {readItem(u"i"_s)},
        [&](const YLResult<QList<QVariantMap>>& value) {
            ++calls;
            result = value;
        },
        *m_request);
    YL_TRY_COMPARE(calls, 1);
    ASSERT_TRUE(*result);
    // Which scripted reply meets which upload depends on arrival; each key holds one of them.
    const QVariantMap item = (**result)[0];
    // Sorting makes the check independent of which key got which address, yet a lost or doubled
    // address still shows.
    QStringList addresses{item.value(u"URL"_s).toString(), item.value(u"thumbURL"_s).toString(),
                          item.value(u"svgURL"_s).toString()};
    addresses.sort();
    EXPECT_EQ(addresses, (QStringList{u"/asset/0"_s, u"/asset/1"_s, u"/asset/2"_s}));
}

// Any failed, refused or address-less upload ends the batch once with an error.
TEST_F(YLAssetResourceManagerTest, aFailedUploadEndsWithOneError)
{
    // The cases fail at different depths: a refusal inside the envelope, a success without a URL,
    // a body that is not JSON, an HTTP error whose body does parse, and a connection that closes
    // without a reply.
    const struct
    {
        const char* name;
        YLStandinReply reply;
    } cases[] = {
        {"refused", YLStandinReply::envelope(412, u"no right"_s)},
        {"no address", YLStandinReply::ok(QJsonObject{})},
        {"not json", YLStandinReply::raw(200, "<html>")},
        {"status 500", YLStandinReply::raw(500, "{}")},
        {"dropped", YLStandinReply::dropped()},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        m_standin.scriptApi(u"POST"_s, u"qv/uploadBase64"_s, entry.reply);
        int calls = 0;
        std::optional<YLResult<QList<QVariantMap>>> result;
        // Two components with four payloads each make eight uploads. The spy is set up before the
        // call so that it counts every one.
        QSignalSpy finished(m_network.get(), &QNetworkAccessManager::finished);
        YLAssetResourceManager::handleResourceData(
            3, {readItem(u"x"_s), readItem(u"y"_s)},
            [&](const YLResult<QList<QVariantMap>>& value) {
                ++calls;
                result = value;
            },
            *m_request);
        YL_TRY_COMPARE(calls, 1);
        // The optional was filled by the callback; this tests the YLResult inside it, which is
        // false for an error.
        EXPECT_FALSE(*result);
        // All eight replies have come, and the batch ended only once.
        YL_TRY_VERIFY_FOR(finished.size() == 8, 10000);
        // Waiting for the late replies also keeps them out of the next case, whose scripted reply
        // and locals are its own.
        EXPECT_EQ(calls, 1);
    }
}
