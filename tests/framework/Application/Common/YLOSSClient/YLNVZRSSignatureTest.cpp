/*
 * Checks the request signing at two levels. The C functions are called directly for the HMAC-SHA1
 * signature and for the canonical text, with their malloc'd results copied and freed by small
 * helpers. The YLNVZRSSignature wrapper is then checked for the text of whole operations and for
 * the final header value. Expected signatures come from published vectors or from Qt's own HMAC,
 * so the code is not measured against itself. A single differing byte in the canonical text
 * changes the signature, which is why the line breaks and the order of headers are spelled out.
 */
#include "Application/Common/YLOSSClient/YLNVZRSSignature.h"

#include "Application/Common/YLOSSClient/YLZRSSigning.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The function allocates the result and hands it to the caller, so it is copied into the
// QByteArray before being freed. Key and text are passed without lengths and end at their first
// NUL byte.
QByteArray signatureOf(const QByteArray& key, const QByteArray& text)
{
    char* out = nullptr;
    EXPECT_EQ(get_signature_for_header_auth(key.constData(), text.constData(), &out), 0);
    const QByteArray signature(out);
    std::free(out);
    return signature;
}

// The vectors are listed in hexadecimal, while the function returns the digest in Base64.
QByteArray base64OfHex(const char* hex)
{
    return QByteArray::fromHex(hex).toBase64();
}

TEST(YLNVZRSSignatureTest, MatchesTheHmacSha1VectorsOfRfc2202)
{
    struct Row
    {
        const char* name;
        QByteArray key;
        QByteArray data;
        const char* digest;
    };
    QByteArray counting;
    for (char c = 0x01; c <= 0x19; ++c)
        counting.append(c);
    // Cases 1 to 5 use keys shorter than the 64-byte block of SHA-1. Cases 6 and 7 use 80 bytes,
    // which takes the path that hashes the key first.
    const Row rows[] = {
        {"Case1", QByteArray(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Case2", "Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {"Case3", QByteArray(20, '\xaa'), QByteArray(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {"Case4", counting, QByteArray(50, '\xcd'), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {"Case5", QByteArray(20, '\x0c'), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {"Case6LongKey", QByteArray(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {"Case7LongKeyAndData", QByteArray(80, '\xaa'),
         "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(signatureOf(row.key, row.data), base64OfHex(row.digest));
    }
}

TEST(YLNVZRSSignatureTest, AgreesWithTheSystemHmacAcrossBlockBoundaries)
{
    // A fixed seed gives the same bytes on each run, so a failing pair of lengths can be
    // reproduced.
    QRandomGenerator random(20260305);
    for (int keyLength : {0, 1, 20, 63, 64, 65, 130}) {
        // SHA-1 padding takes at least nine bytes: 55 bytes of text still fill one block exactly,
        // and 56 need another. The same step comes between 119 and 120.
        for (int textLength : {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 300}) {
            SCOPED_TRACE(testing::Message() << keyLength << " byte key, " << textLength << " byte text");
            QByteArray key(keyLength, Qt::Uninitialized);
            QByteArray text(textLength, Qt::Uninitialized);
            // Non-zero bytes: both are NUL-terminated texts to the unit.
            for (char& c : key)
                c = char(random.bounded(1, 256));
            for (char& c : text)
                c = char(random.bounded(1, 256));
            const QByteArray expected = QMessageAuthenticationCode::hash(text, key, QCryptographicHash::Sha1);
            const QByteArray signature = signatureOf(key, text);
            EXPECT_EQ(signature, expected.toBase64());
            // Twenty digest bytes make seven Base64 groups, which is 28 characters, and the last
            // group has two bytes and therefore one equals sign.
            EXPECT_EQ(signature.size(), 28);
            EXPECT_TRUE(signature.endsWith('='));
        }
    }
}

TEST(YLNVZRSSignatureTest, AKeyLongerThanABlockIsReplacedByItsDigest)
{
    const QByteArray secret65(65, 's');
    const QByteArray digest = QCryptographicHash::hash(secret65, QCryptographicHash::Sha1);
    // The digest holds no NUL byte here, so it can stand as a key text.
    ASSERT_FALSE(digest.contains('\0'));
    EXPECT_EQ(signatureOf(secret65, "text"), signatureOf(digest, "text"));

    const QByteArray secret64(64, 's');
    EXPECT_EQ(signatureOf(secret64, "text"),
              QMessageAuthenticationCode::hash("text", secret64, QCryptographicHash::Sha1).toBase64());
    // Exactly 64 bytes still fit the block and are used as they are; replacing them by their
    // digest would give another signature. The limit is therefore more than 64, not 64 or more.
    EXPECT_NE(signatureOf(secret64, "text"),
              signatureOf(QCryptographicHash::hash(secret64, QCryptographicHash::Sha1), "text"));
}

const QString Date = u"Thu, 05 Mar 2026 14:30:00 GMT"_s;

TEST(YLNVZRSSignatureTest, WritesTheCanonicalTextOfEachOperation)
{
    struct Row
    {
        const char* name;
        QMap<QString, QString> headers;
        QString bucket;
        QString key;
        QString verb;
        QString expected;
    };
    // The text has the verb, the MD5, the content type and the date on lines of their own, then
    // the signed x-zrs headers and the resource. An absent value keeps its empty line. The date
    // line is empty in these rows because the date travels as x-zrs-date. The listing's prefix,
    // Host and x-zrs-meta do not appear, and without a bucket the resource is a single slash even
    // though a key is given.
    const Row rows[] = {
        {"Put",
         {{u"Content-Type"_s, u"image/png"_s}, {u"x-zrs-date"_s, Date}, {u"x-zrs-security-token"_s, u"sts"_s}},
         u"bucket"_s,
         u"qiro/sketch/h/t1.png"_s,
         u"PUT"_s,
         u"PUT\n\nimage/png\n\nx-zrs-date:%1\nx-zrs-security-token:sts\n/bucket/qiro/sketch/h/t1.png"_s.arg(Date)},
        {"PutOfAnUnknownFormat",
         {{u"Content-Type"_s, QString()}, {u"x-zrs-date"_s, Date}, {u"x-zrs-security-token"_s, u"sts"_s}},
         u"bucket"_s,
         u"k.bin"_s,
         u"PUT"_s,
         u"PUT\n\n\n\nx-zrs-date:%1\nx-zrs-security-token:sts\n/bucket/k.bin"_s.arg(Date)},
        {"Head",
         {{u"x-zrs-date"_s, Date}, {u"x-zrs-security-token"_s, u"sts"_s}},
         u"bucket"_s,
         u"qiro/sketch/file/h/t1.sketch"_s,
         u"HEAD"_s,
         u"HEAD\n\n\n\nx-zrs-date:%1\nx-zrs-security-token:sts\n/bucket/qiro/sketch/file/h/t1.sketch"_s.arg(Date)},
        {"List",
         {{u"x-zrs-date"_s, Date}, {u"x-zrs-security-token"_s, u"sts"_s}, {u"prefix"_s, u"qiro/"_s}},
         u"bucket"_s,
         QString(),
         u"GET"_s,
         u"GET\n\n\n\nx-zrs-date:%1\nx-zrs-security-token:sts\n/bucket/"_s.arg(Date)},
        {"Copy",
         {{u"x-zrs-date"_s, Date},
          {u"x-zrs-copy-source"_s, u"/src/qiro/a.png"_s},
          {u"x-zrs-security-token"_s, u"sts"_s}},
         u"dst"_s,
         u"qiro/b.png"_s,
         u"PUT"_s,
         u"PUT\n\n\n\nx-zrs-copy-source:/src/qiro/a.png\nx-zrs-date:%1\nx-zrs-security-token:sts\n/dst/qiro/b.png"_s
             .arg(Date)},
        {"NoBucket",
         {{u"x-zrs-date"_s, Date}},
         QString(),
         u"k"_s,
         u"GET"_s,
         u"GET\n\n\n\nx-zrs-date:%1\n/"_s.arg(Date)},
        {"Md5AndUnsignedHeaders",
         {{u"Content-MD5"_s, u"mmm"_s},
          {u"x-zrs-date"_s, Date},
          {u"Host"_s, u"b.example"_s},
          {u"x-zrs-meta"_s, u"m"_s}},
         u"b"_s,
         u"k"_s,
         u"PUT"_s,
         u"PUT\nmmm\n\n\nx-zrs-date:%1\n/b/k"_s.arg(Date)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(YLNVZRSSignature::stringToSign(row.headers, row.bucket, row.key, row.verb), row.expected);
    }
}

// A pair list that owns malloc'd copies, as the unit expects.
class PairList
{
public:
    PairList(std::initializer_list<std::pair<const char*, const char*>> pairs)
    {
        for (const auto& [name, value] : pairs)
            m_pairs.push_back({strdup(name), strdup(value)});
        // Taken after the loop has added the last pair, because a growing vector moves its
        // elements and an earlier pointer would dangle.
        m_list = {m_pairs.data(), int32_t(m_pairs.size())};
    }
    ~PairList()
    {
        for (YLZRSPair& pair : m_pairs) {
            std::free(pair.name);
            std::free(pair.value);
        }
    }
    YLZRSPairList* list() { return &m_list; }

private:
    std::vector<YLZRSPair> m_pairs;
    YLZRSPairList m_list{};
};

// Fixes the verb, bucket and key, so a case varies just the headers, the subresources and the
// expiry. A null expiry leaves the date line to the date header.
QString canonical(PairList& headers, PairList& subresources, const char* expires = nullptr)
{
    char* out = nullptr;
    EXPECT_EQ(get_string_to_sign("GET", headers.list(), subresources.list(), "b", "k", expires, &out), 0);
    const QString text = QString::fromUtf8(out);
    std::free(out);
    return text;
}

TEST(YLNVZRSSignatureTest, LowerCasesTrimsAndSortsHeaders)
{
    PairList headers{{" X-ZRS-Date\t", " Thu \n"},
                     {"x-zrs-Security-Token", "\tAbC "},
                     {"x-zrs-copy-source", "/s/k\r"},
                     {"Content-Type", " text/plain"},
                     {"DATE", "first date"},
                     {"Date", "a second date"},
                     {"Accept", "*/*"}};
    PairList none{};

    // Names are lowered but values keep their case, as AbC shows. Blanks, tabs and line feeds are
    // trimmed at the ends, while the carriage return after /s/k stays. Of the two date headers the
    // first one given wins, and Accept is not signed.
    EXPECT_EQ(
        canonical(headers, none),
        u"GET\n\ntext/plain\nfirst date\nx-zrs-copy-source:/s/k\r\nx-zrs-date:Thu\nx-zrs-security-token:AbC\n/b/k"_s);
}

TEST(YLNVZRSSignatureTest, KeepsOnlyListedSubresourcesInTheResource)
{
    PairList headers{};
    PairList subresources{{"uploadId", "5"}, {"prefix", "qiro/"}, {"acl", ""}, {"ACL", "x"}, {"max-keys", "1"}};
    // Names are matched with their case, so ACL is dropped while acl stays. The kept ones are
    // sorted, and one with an empty value is written without an equals sign.
    EXPECT_EQ(canonical(headers, subresources), u"GET\n\n\n\n/b/k?acl&uploadId=5"_s);

    PairList dated{{"date", "today"}};
    PairList none{};
    // A given expiry takes the place of the date header on the date line.
    EXPECT_EQ(canonical(dated, none, "1700000000"), u"GET\n\n\n1700000000\n/b/k"_s);
    EXPECT_EQ(key_list_size, 52);
    EXPECT_STREQ(key_list[0], "CDNNotifyConfiguration");
    EXPECT_STREQ(key_list[51], "x-zrs-security-token");
    EXPECT_STREQ(sep, "\n");
}

TEST(YLNVZRSSignatureTest, MakesTheAuthorizationValueOrRefusesWithoutCredentials)
{
    const QMap<QString, QString> headers{{u"x-zrs-date"_s, Date}, {u"x-zrs-security-token"_s, u"sts"_s}};
    const YLResult<QString> authorization =
        YLNVZRSSignature::generatorAuthorization(headers, u"b"_s, u"k"_s, u"AKID"_s, u"secret"_s, u"HEAD"_s);
    ASSERT_TRUE(authorization);
    const QByteArray expected =
        QMessageAuthenticationCode::hash(YLNVZRSSignature::stringToSign(headers, u"b"_s, u"k"_s, u"HEAD"_s).toUtf8(),
                                         "secret", QCryptographicHash::Sha1)
            .toBase64();
    EXPECT_EQ(*authorization, u"ZRS AKID:"_s + QString::fromLatin1(expected));

    // An empty key id or an empty secret gives an error and no header value.
    EXPECT_FALSE(YLNVZRSSignature::generatorAuthorization(headers, u"b"_s, u"k"_s, QString(), u"secret"_s, u"HEAD"_s));
    EXPECT_FALSE(YLNVZRSSignature::generatorAuthorization(headers, u"b"_s, u"k"_s, u"AKID"_s, QString(), u"HEAD"_s));
}

} // namespace
