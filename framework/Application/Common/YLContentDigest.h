#pragma once

#include <QByteArrayView>

#include <array>
#include <optional>

// MD5 and SHA-256 of the same bytes in one pass over them, on one thread: MD5's chain of dependent
// additions and the processor's SHA-256 instructions run side by side, so both cost about what MD5
// alone costs.
class YLContentDigest
{
public:
    YLContentDigest() = delete;

    struct Digests
    {
        std::array<unsigned char, 16> md5{};
        std::array<unsigned char, 32> sha256{};
    };

    // Nothing when the processor lacks the SHA-256 instructions; the caller then runs the digests apart.
    static std::optional<Digests> md5AndSha256(QByteArrayView data);
    static bool isAvailable();
};
