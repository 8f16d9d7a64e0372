#include "Application/Common/YLContentDigest.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

QByteArray bytesOf(const auto& digest)
{
    return QByteArray(reinterpret_cast<const char*>(digest.data()), qsizetype(digest.size()));
}

} // namespace

// Every length around the 64-byte blocks and their padding (one or two closing blocks), on bytes that
// are not all alike, and from an address that is not aligned.
TEST(YLContentDigestTest, BothDigestsEqualTheStandardOnesAtEveryBlockBoundary)
{
    if (!YLContentDigest::isAvailable()) {
        EXPECT_FALSE(YLContentDigest::md5AndSha256("abc"));
        GTEST_SKIP() << "the processor lacks the SHA-256 instructions";
    }
    QByteArray storage((qsizetype(1) << 20) + 200, Qt::Uninitialized);
    for (qsizetype i = 0; i < storage.size(); ++i)
        storage[i] = char((i * 131) ^ (i >> 9));
    for (const qsizetype size :
         {0, 1, 3, 55, 56, 57, 63, 64, 65, 119, 120, 121, 127, 128, 129, 1000, 65536, (1 << 20) + 3}) {
        const QByteArrayView data(storage.constData() + 1, size);
        const std::optional<YLContentDigest::Digests> both = YLContentDigest::md5AndSha256(data);
        ASSERT_TRUE(both) << size;
        EXPECT_EQ(bytesOf(both->md5).toHex(), QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex()) << size;
        EXPECT_EQ(bytesOf(both->sha256).toHex(), QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex())
            << size;
    }
}
