/*
 * Computes the MD5 and SHA-256 of one buffer in a single pass, using the x86 SHA instructions. The
 * public call first checks the processor, then sets up the starting state, runs the whole blocks
 * straight from the caller's memory, runs a padded tail and writes the state out as bytes. The
 * state carries both digests from the first run to the second, so their order matters. On other
 * processors or compilers the same interface answers with no value, and the caller needs another
 * way to get the digests.
 */
#include "Application/Common/YLContentDigest.h"

#include <cstdint>
#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
// The code below relies on cpuid.h and on target attributes, so both the processor family and the
// compiler are tested. Without this macro the stubs at the end are built.
#define YL_CONTENT_DIGEST_X86 1
#include <cpuid.h>
#include <immintrin.h>
#endif

#ifdef YL_CONTENT_DIGEST_X86

namespace {

// Added to the message words four at a time. The aligned loads in runBlocks need the 16-byte
// alignment; each group starts 16 bytes after the last, so it holds for all of them.
alignas(16) constexpr uint32_t Sha256Rounds[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Valid for s from 1 to 31, since 0 would shift a 32-bit value by 32, which is undefined. The
// steps below use 4 to 23.
inline uint32_t rotateLeft(uint32_t x, int s)
{
    return (x << s) | (x >> (32 - s));
}

// MD5's four round functions, each written so that the newest value (b) enters last.
#define YL_MD5_F(b, c, d) ((d) ^ ((b) & ((c) ^ (d))))
#define YL_MD5_H(b, c, d) ((b) ^ (c) ^ (d))
#define YL_MD5_I(b, c, d) ((c) ^ ((b) | ~(d)))
// Writes only its first argument. The callers rotate the names (a, b, c, d, then d, a, b, c)
// instead of moving values between variables. Sums wrap modulo 2^32, as the digest requires.
#define YL_MD5_STEP(f, a, b, c, d, x, t, s) a = b + rotateLeft(a + f(b, c, d) + (x) + (t), s)
// G's two halves share no bits, so they are added apart and only (d & b) waits for b.
#define YL_MD5_STEP_G(a, b, c, d, x, t, s) a = b + rotateLeft(a + (x) + (t) + (~(d) & (c)) + ((d) & (b)), s)

// The running values of both digests between calls of runBlocks; a message cut at block borders
// gives the same result as one run.
struct State
{
    uint32_t md5[4];
    __m128i abef; // SHA-256's words in the order its instructions take them
    __m128i cdgh;
};

// Runs whole 64-byte blocks through both digests; MD5 reads `md5Blocks`, SHA-256 `shaBlocks` (the same
// bytes but for the last blocks, whose length field differs).
__attribute__((target("sha,sse4.1,ssse3"))) void runBlocks(State& state, const unsigned char* md5Blocks,
                                                           const unsigned char* shaBlocks, size_t count)
{
    // Reverses the bytes within each 32-bit lane: SHA-256 reads its words big-endian, while the
    // load is little-endian.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // Works on local copies and stores them back after the loop. A count of 0 leaves the state
    // unchanged and reads no input.
    __m128i abef = state.abef;
    __m128i cdgh = state.cdgh;
    uint32_t a = state.md5[0], b = state.md5[1], c = state.md5[2], d = state.md5[3];
    for (; count > 0; --count, md5Blocks += 64, shaBlocks += 64) {
        uint32_t x[16];
        // The input may have any alignment, so the words are copied out. MD5's words are
        // little-endian, as on x86, and need no swap.
        std::memcpy(x, md5Blocks, 64);
        const __m128i abefBefore = abef;
        const __m128i cdghBefore = cdgh;
        const uint32_t aBefore = a, bBefore = b, cBefore = c, dBefore = d;
        // A ring of four vectors in which group g finds its words at g & 3. Groups 0 to 3 load
        // them from the block; later ones are derived in place. Within a group, the step that
        // finishes the next vector reads the previous one before that is overwritten to begin the
        // vector for group g + 3, so these two steps must keep their order.
        __m128i words[4];
        // Holds words plus round constants. One instruction does two rounds from the low two
        // lanes, so the macro then moves the upper two down for the second pair. Each pair of
        // rounds swaps the roles of abef and cdgh, and two pairs bring the names back in line.
        __m128i message;
        // Four SHA-256 rounds with the schedule of later words; g is the group of rounds, 0 to 15.
#define YL_SHA_GROUP(g)                                                                                                \
    do {                                                                                                               \
        if ((g) < 4)                                                                                                   \
            words[(g)&3] =                                                                                             \
                _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(shaBlocks + 16 * (g))), byteSwap);   \
        message =                                                                                                      \
            _mm_add_epi32(words[(g)&3], _mm_load_si128(reinterpret_cast<const __m128i*>(Sha256Rounds + 4 * (g))));     \
        cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);                                                             \
        if ((g) >= 3 && (g) <= 14) {                                                                                   \
            const __m128i shifted = _mm_alignr_epi8(words[(g)&3], words[((g) + 3) & 3], 4);                            \
            words[((g) + 1) & 3] = _mm_sha256msg2_epu32(_mm_add_epi32(words[((g) + 1) & 3], shifted), words[(g)&3]);   \
        }                                                                                                              \
        message = _mm_shuffle_epi32(message, 0x0E);                                                                    \
        abef = _mm_sha256rnds2_epu32(abef, cdgh, message);                                                             \
        if ((g) >= 1 && (g) <= 12)                                                                                     \
            words[((g) + 3) & 3] = _mm_sha256msg1_epu32(words[((g) + 3) & 3], words[(g)&3]);                           \
    } while (false)

        // The two digests share no values, so SHA-256 groups can sit between MD5 steps and the
        // processor can overlap the work. Where a group stands among the MD5 steps does not change
        // the result, but the steps must keep their own order, and so must the groups.
        YL_MD5_STEP(YL_MD5_F, a, b, c, d, x[0], 0xd76aa478, 7);
        YL_MD5_STEP(YL_MD5_F, d, a, b, c, x[1], 0xe8c7b756, 12);
        YL_SHA_GROUP(0);
        YL_MD5_STEP(YL_MD5_F, c, d, a, b, x[2], 0x242070db, 17);
        YL_MD5_STEP(YL_MD5_F, b, c, d, a, x[3], 0xc1bdceee, 22);
        YL_MD5_STEP(YL_MD5_F, a, b, c, d, x[4], 0xf57c0faf, 7);
        YL_MD5_STEP(YL_MD5_F, d, a, b, c, x[5], 0x4787c62a, 12);
        YL_SHA_GROUP(1);
        YL_MD5_STEP(YL_MD5_F, c, d, a, b, x[6], 0xa8304613, 17);
        YL_MD5_STEP(YL_MD5_F, b, c, d, a, x[7], 0xfd469501, 22);
        YL_MD5_STEP(YL_MD5_F, a, b, c, d, x[8], 0x698098d8, 7);
        YL_MD5_STEP(YL_MD5_F, d, a, b, c, x[9], 0x8b44f7af, 12);
        YL_SHA_GROUP(2);
        YL_MD5_STEP(YL_MD5_F, c, d, a, b, x[10], 0xffff5bb1, 17);
        YL_MD5_STEP(YL_MD5_F, b, c, d, a, x[11], 0x895cd7be, 22);
        YL_MD5_STEP(YL_MD5_F, a, b, c, d, x[12], 0x6b901122, 7);
        YL_MD5_STEP(YL_MD5_F, d, a, b, c, x[13], 0xfd987193, 12);
        // From this group on the schedule makes new words: it loads the block's last 16 bytes and
        // finishes words 16 to 19 for group 4.
        YL_SHA_GROUP(3);
        YL_MD5_STEP(YL_MD5_F, c, d, a, b, x[14], 0xa679438e, 17);
        YL_MD5_STEP(YL_MD5_F, b, c, d, a, x[15], 0x49b40821, 22);

        // Second MD5 round. The word index goes up by 5 modulo 16 from 1: 1, 6, 11, 0.
        YL_MD5_STEP_G(a, b, c, d, x[1], 0xf61e2562, 5);
        YL_MD5_STEP_G(d, a, b, c, x[6], 0xc040b340, 9);
        YL_SHA_GROUP(4);
        YL_MD5_STEP_G(c, d, a, b, x[11], 0x265e5a51, 14);
        YL_MD5_STEP_G(b, c, d, a, x[0], 0xe9b6c7aa, 20);
        YL_MD5_STEP_G(a, b, c, d, x[5], 0xd62f105d, 5);
        YL_MD5_STEP_G(d, a, b, c, x[10], 0x02441453, 9);
        YL_SHA_GROUP(5);
        YL_MD5_STEP_G(c, d, a, b, x[15], 0xd8a1e681, 14);
        YL_MD5_STEP_G(b, c, d, a, x[4], 0xe7d3fbc8, 20);
        YL_MD5_STEP_G(a, b, c, d, x[9], 0x21e1cde6, 5);
        YL_MD5_STEP_G(d, a, b, c, x[14], 0xc33707d6, 9);
        YL_SHA_GROUP(6);
        YL_MD5_STEP_G(c, d, a, b, x[3], 0xf4d50d87, 14);
        YL_MD5_STEP_G(b, c, d, a, x[8], 0x455a14ed, 20);
        YL_MD5_STEP_G(a, b, c, d, x[13], 0xa9e3e905, 5);
        YL_MD5_STEP_G(d, a, b, c, x[2], 0xfcefa3f8, 9);
        YL_SHA_GROUP(7);
        YL_MD5_STEP_G(c, d, a, b, x[7], 0x676f02d9, 14);
        YL_MD5_STEP_G(b, c, d, a, x[12], 0x8d2a4c8a, 20);

        // Third MD5 round. The word index goes up by 3 modulo 16 from 5: 5, 8, 11, 14.
        YL_MD5_STEP(YL_MD5_H, a, b, c, d, x[5], 0xfffa3942, 4);
        YL_MD5_STEP(YL_MD5_H, d, a, b, c, x[8], 0x8771f681, 11);
        YL_SHA_GROUP(8);
        YL_MD5_STEP(YL_MD5_H, c, d, a, b, x[11], 0x6d9d6122, 16);
        YL_MD5_STEP(YL_MD5_H, b, c, d, a, x[14], 0xfde5380c, 23);
        YL_MD5_STEP(YL_MD5_H, a, b, c, d, x[1], 0xa4beea44, 4);
        YL_MD5_STEP(YL_MD5_H, d, a, b, c, x[4], 0x4bdecfa9, 11);
        YL_SHA_GROUP(9);
        YL_MD5_STEP(YL_MD5_H, c, d, a, b, x[7], 0xf6bb4b60, 16);
        YL_MD5_STEP(YL_MD5_H, b, c, d, a, x[10], 0xbebfbc70, 23);
        YL_MD5_STEP(YL_MD5_H, a, b, c, d, x[13], 0x289b7ec6, 4);
        YL_MD5_STEP(YL_MD5_H, d, a, b, c, x[0], 0xeaa127fa, 11);
        YL_SHA_GROUP(10);
        YL_MD5_STEP(YL_MD5_H, c, d, a, b, x[3], 0xd4ef3085, 16);
        YL_MD5_STEP(YL_MD5_H, b, c, d, a, x[6], 0x04881d05, 23);
        YL_MD5_STEP(YL_MD5_H, a, b, c, d, x[9], 0xd9d4d039, 4);
        YL_MD5_STEP(YL_MD5_H, d, a, b, c, x[12], 0xe6db99e5, 11);
        YL_SHA_GROUP(11);
        YL_MD5_STEP(YL_MD5_H, c, d, a, b, x[15], 0x1fa27cf8, 16);
        YL_MD5_STEP(YL_MD5_H, b, c, d, a, x[2], 0xc4ac5665, 23);

        // Fourth MD5 round. The word index goes up by 7 modulo 16 from 0: 0, 7, 14, 5.
        YL_MD5_STEP(YL_MD5_I, a, b, c, d, x[0], 0xf4292244, 6);
        YL_MD5_STEP(YL_MD5_I, d, a, b, c, x[7], 0x432aff97, 10);
        YL_SHA_GROUP(12);
        YL_MD5_STEP(YL_MD5_I, c, d, a, b, x[14], 0xab9423a7, 15);
        YL_MD5_STEP(YL_MD5_I, b, c, d, a, x[5], 0xfc93a039, 21);
        YL_MD5_STEP(YL_MD5_I, a, b, c, d, x[12], 0x655b59c3, 6);
        YL_MD5_STEP(YL_MD5_I, d, a, b, c, x[3], 0x8f0ccc92, 10);
        // Groups 13 and 14 only finish vectors already begun, and group 15 makes none, because no
        // later group would read them.
        YL_SHA_GROUP(13);
        YL_MD5_STEP(YL_MD5_I, c, d, a, b, x[10], 0xffeff47d, 15);
        YL_MD5_STEP(YL_MD5_I, b, c, d, a, x[1], 0x85845dd1, 21);
        YL_MD5_STEP(YL_MD5_I, a, b, c, d, x[8], 0x6fa87e4f, 6);
        YL_MD5_STEP(YL_MD5_I, d, a, b, c, x[15], 0xfe2ce6e0, 10);
        YL_SHA_GROUP(14);
        YL_MD5_STEP(YL_MD5_I, c, d, a, b, x[6], 0xa3014314, 15);
        YL_MD5_STEP(YL_MD5_I, b, c, d, a, x[13], 0x4e0811a1, 21);
        YL_MD5_STEP(YL_MD5_I, a, b, c, d, x[4], 0xf7537e82, 6);
        YL_MD5_STEP(YL_MD5_I, d, a, b, c, x[11], 0xbd3af235, 10);
        YL_SHA_GROUP(15);
        YL_MD5_STEP(YL_MD5_I, c, d, a, b, x[2], 0x2ad7d2bb, 15);
        YL_MD5_STEP(YL_MD5_I, b, c, d, a, x[9], 0xeb86d391, 21);
#undef YL_SHA_GROUP

        // Each block's result is added to the values it started from. After 64 steps the rotated
        // names are back in place, so a pairs with aBefore.
        a += aBefore;
        b += bBefore;
        c += cBefore;
        d += dBefore;
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    state.md5[0] = a;
    state.md5[1] = b;
    state.md5[2] = c;
    state.md5[3] = d;
    state.abef = abef;
    state.cdgh = cdgh;
}

#undef YL_MD5_F
#undef YL_MD5_H
#undef YL_MD5_I
#undef YL_MD5_STEP
#undef YL_MD5_STEP_G

// May run only where processorHasInstructions is true; elsewhere its instructions would fault. For
// size 0 the pointer is never read, so it may be null.
__attribute__((target("sha,sse4.1,ssse3"))) YLContentDigest::Digests digestsOf(const unsigned char* bytes, size_t size)
{
    // Holds the starting words here and the final words at the end. The alignment serves the
    // aligned loads and stores at both places.
    alignas(16) uint32_t sha[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    State state{{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u}, {}, {}};
    // The four shuffles regroup a to h from memory order into the two registers the round
    // instruction takes, with a and c in the highest lanes.
    __m128i cdab = _mm_shuffle_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(sha)), 0xB1);
    __m128i hgfe = _mm_shuffle_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(sha + 4)), 0x1B);
    state.abef = _mm_alignr_epi8(cdab, hgfe, 8);
    state.cdgh = _mm_blend_epi16(hgfe, cdab, 0xF0);

    const size_t whole = size / 64;
    runBlocks(state, bytes, bytes, whole);

    // The rest, the 0x80 byte and the length in bits: little-endian for MD5, big-endian for SHA-256.
    unsigned char md5Tail[128] = {};
    // The zeros set here serve as the padding between the 0x80 byte and the length.
    unsigned char shaTail[128] = {};
    const size_t rest = size - whole * 64;
    // With nothing left over the copy is skipped, as memcpy must not be given a null pointer even
    // for zero bytes.
    if (rest > 0) {
        std::memcpy(md5Tail, bytes + whole * 64, rest);
        std::memcpy(shaTail, bytes + whole * 64, rest);
    }
    md5Tail[rest] = 0x80;
    shaTail[rest] = 0x80;
    // The marker takes one byte and the length eight. A rest of 55 fills one block exactly; a rest
    // of 56 needs 65 bytes and so two blocks.
    const size_t tail = rest + 9 <= 64 ? 64 : 128;
    // Widened before the multiplication, so a 32-bit size_t cannot wrap.
    const uint64_t bits = uint64_t(size) * 8;
    // For 3 bytes the length is 24 bits, so 0x18 goes to byte 56 of the MD5 tail and to byte 63 of
    // the SHA-256 tail.
    for (size_t i = 0; i < 8; ++i) {
        md5Tail[tail - 8 + i] = uint8_t(bits >> (8 * i));
        shaTail[tail - 1 - i] = uint8_t(bits >> (8 * i));
    }
    runBlocks(state, md5Tail, shaTail, tail / 64);

    YLContentDigest::Digests digests;
    // MD5 gives each word lowest byte first: 0x67452301 would come out as 01 23 45 67.
    for (size_t i = 0; i < 4; ++i) {
        for (size_t j = 0; j < 4; ++j)
            digests.md5[4 * i + j] = uint8_t(state.md5[i] >> (8 * j));
    }
    // Undoes the regrouping from the start, so that sha again holds a to h in memory order.
    const __m128i feba = _mm_shuffle_epi32(state.abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(state.cdgh, 0xB1);
    _mm_store_si128(reinterpret_cast<__m128i*>(sha), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_store_si128(reinterpret_cast<__m128i*>(sha + 4), _mm_alignr_epi8(dchg, feba, 8));
    // SHA-256 gives each word highest byte first: 0x6a09e667 would come out as 6a 09 e6 67.
    for (size_t i = 0; i < 8; ++i) {
        for (size_t j = 0; j < 4; ++j)
            digests.sha256[4 * i + j] = uint8_t(sha[i] >> (24 - 8 * j));
    }
    return digests;
}

// Tests the three features named in the target attributes above; the two lists must stay in step.
// A processor that lacks either CPUID leaf counts as unsupported.
bool processorHasInstructions()
{
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return false;
    const bool ssse3 = ecx & (1u << 9);
    const bool sse41 = ecx & (1u << 19);
    // Overwrites all four registers, so the flags of leaf 1 have to be taken before this call.
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx))
        return false;
    const bool sha = ebx & (1u << 29);
    return ssse3 && sse41 && sha;
}

} // namespace

bool YLContentDigest::isAvailable()
{
    // The processor is asked once, on the first call; the language makes this initialisation safe
    // across threads.
    static const bool available = processorHasInstructions();
    return available;
}

// No value means the instructions are unavailable, not that the data is empty: empty data still
// gets its two digests.
std::optional<YLContentDigest::Digests> YLContentDigest::md5AndSha256(QByteArrayView data)
{
    if (!isAvailable())
        return std::nullopt;
    return digestsOf(reinterpret_cast<const unsigned char*>(data.data()), size_t(data.size()));
}

#else

bool YLContentDigest::isAvailable()
{
    return false;
}

std::optional<YLContentDigest::Digests> YLContentDigest::md5AndSha256(QByteArrayView)
{
    return std::nullopt;
}

#endif
