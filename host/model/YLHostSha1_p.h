#pragma once

#include <QByteArrayView>

#include <openssl/evp.h>

#include <array>
#include <cstdint>

// SHA-1 through OpenSSL, which uses the processor's SHA instructions where it has them: detaching
// derives an id for every layer it copies, and many hashes are short, so a context is reused.
class YLHostSha1
{
public:
    using Digest = std::array<std::uint8_t, 20>;

    YLHostSha1() : m_context(EVP_MD_CTX_new()) { reset(); }
    ~YLHostSha1() { EVP_MD_CTX_free(m_context); }
    YLHostSha1(const YLHostSha1&) = delete;
    YLHostSha1& operator=(const YLHostSha1&) = delete;

    void reset() { EVP_DigestInit_ex(m_context, EVP_sha1(), nullptr); }
    void add(QByteArrayView bytes) { EVP_DigestUpdate(m_context, bytes.data(), size_t(bytes.size())); }
    // The digest of what was added since the last reset; starts the next hash.
    Digest result()
    {
        Digest digest{};
        unsigned int length = 0;
        EVP_DigestFinal_ex(m_context, digest.data(), &length);
        reset();
        return digest;
    }

    static Digest of(QByteArrayView bytes)
    {
        YLHostSha1 sha1;
        sha1.add(bytes);
        return sha1.result();
    }

private:
    EVP_MD_CTX* m_context;
};
