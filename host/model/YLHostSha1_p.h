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

    void reset() { EVP_DigestInit_ex2(m_context, algorithm(), nullptr); }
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
    // Fetched once: a digest named at every start would be looked up again each time.
    static const EVP_MD* algorithm()
    {
        static const EVP_MD* const sha1 = [] {
            const EVP_MD* fetched = EVP_MD_fetch(nullptr, "SHA1", nullptr);
            return fetched ? fetched : EVP_sha1();
        }();
        return sha1;
    }

    EVP_MD_CTX* m_context;
};
