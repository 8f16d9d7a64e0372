/*
 * Builds the Authorization value for a storage request by adapting Qt strings to the C functions
 * of the signing unit. The headers chosen by signedHeaders are copied into a C list, stringToSign
 * turns them with verb, bucket and key into the canonical text, and generatorAuthorization signs
 * that text with the secret. Strings that the C functions return are owned here and released with
 * free.
 */
#include "Application/Common/YLOSSClient/YLNVZRSSignature.h"

#include "Application/Common/YLOSSClient/YLZRSSigning.h"

#include <QStringList>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

struct FreeText
{
    void operator()(char* text) const { std::free(text); }
};
using Text = std::unique_ptr<char, FreeText>;

// The signed headers as the signing unit's list, owning its copies.
class HeaderList
{
public:
    explicit HeaderList(const QMap<QString, QString>& headers)
    {
        // Absent and empty headers are both left out. The request must send exactly the headers
        // signed here, with the same values.
        for (const QString& name : YLNVZRSSignature::signedHeaders()) {
            const QString value = headers.value(name);
            if (!value.isEmpty()) {
                m_texts.push_back(copy(name.toUtf8()));
                m_texts.push_back(copy(value.toUtf8()));
            }
        }
        // Names and values alternate in m_texts: a content type and a date give four texts, hence
        // pairs at 0 and 2. The list takes its pointer only after the last push_back, since growth
        // would move the pairs.
        for (size_t i = 0; i < m_texts.size(); i += 2)
            m_pairs.push_back({m_texts[i].get(), m_texts[i + 1].get()});
        m_list = {m_pairs.data(), int32_t(m_pairs.size())};
    }
    YLZRSPairList* list() { return &m_list; }

private:
    static Text copy(const QByteArray& bytes)
    {
        // The extra byte is the terminating zero that QByteArray keeps after its data. malloc
        // matches the free in FreeText.
        char* text = static_cast<char*>(std::malloc(size_t(bytes.size()) + 1));
        std::memcpy(text, bytes.constData(), size_t(bytes.size()) + 1);
        return Text(text);
    }

    std::vector<Text> m_texts;
    std::vector<YLZRSPair> m_pairs;
    YLZRSPairList m_list{};
};

} // namespace

const QStringList& YLNVZRSSignature::signedHeaders()
{
    static const QStringList names{u"Content-MD5"_s, u"Content-Type"_s, u"x-zrs-date"_s, u"x-zrs-security-token"_s,
                                   u"x-zrs-copy-source"_s};
    return names;
}

QString YLNVZRSSignature::stringToSign(const QMap<QString, QString>& headers, const QString& bucketName,
                                       const QString& objectKey, const QString& method)
{
    HeaderList list(headers);
    // Query parameters are not part of the signed text; the list of subresources is passed empty.
    YLZRSPairList noSubresources{nullptr, 0};
    char* text = nullptr;
    get_string_to_sign(method.toUtf8().constData(), list.list(), &noSubresources, bucketName.toUtf8().constData(),
                       objectKey.toUtf8().constData(), nullptr, &text);
    const Text owned(text);
    return QString::fromUtf8(owned.get());
}

YLResult<QString> YLNVZRSSignature::generatorAuthorization(const QMap<QString, QString>& headers,
                                                           const QString& bucketName, const QString& objectKey,
                                                           const QString& accessKeyId, const QString& accessKeySecret,
                                                           const QString& method)
{
    if (accessKeyId.isEmpty() || accessKeySecret.isEmpty())
        return YLError{0, u"the access key id or secret is missing"_s};
    const QByteArray canonical = stringToSign(headers, bucketName, objectKey, method).toUtf8();
    QByteArray secret = accessKeySecret.toUtf8();
    char* signature = nullptr;
    get_signature_for_header_auth(secret.constData(), canonical.constData(), &signature);
    const Text owned(signature);
    // Wipes this function's own UTF-8 copy of the secret; the caller's string is untouched.
    secret.fill('\0');
    return u"ZRS %1:%2"_s.arg(accessKeyId, QString::fromLatin1(owned.get()));
}
