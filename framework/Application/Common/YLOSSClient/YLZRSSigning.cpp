/*
 * Builds the text that authenticates a storage request and turns it into a signature.
 * get_string_to_sign lays out verb, MD5, type, date, the "x-zrs-" headers and the resource;
 * get_signature_for_header_auth runs a text and a key through HMAC-SHA1 and then Base64. The hash
 * works on a context owned by its caller: sha1Init first, then sha1Update for each piece of input,
 * then sha1Final, which wipes the context. No state at file scope changes, but the header list
 * handed to get_string_to_sign does.
 */
#include "Application/Common/YLOSSClient/YLZRSSigning.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// --- SHA-1 (FIPS 180-4) ---------------------------------------------------------------------------

struct Sha1Context
{
    uint32_t state[5];
    uint64_t bitCount;
    uint8_t buffer[64];
};

// Clears memory that held key material, in a way the compiler may not drop.
void wipe(void* memory, size_t size)
{
    // Volatile writes count as visible effects, so they stay even when the memory is never read
    // again; a plain memset before a return could be dropped.
    volatile uint8_t* bytes = static_cast<volatile uint8_t*>(memory);
    while (size--)
        *bytes++ = 0;
}

// `bits` must lie between 1 and 31, as a shift of a 32-bit value by 32 is undefined. The callers
// here pass 1, 5 and 30.
uint32_t rotateLeft(uint32_t value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}

// Folds one full block into the five state words; partial input has to be collected or padded to
// 64 bytes before it gets here.
void sha1Transform(uint32_t state[5], const uint8_t block[64])
{
    uint32_t w[80];
    // Words are read high byte first, whatever the machine's byte order: the bytes 61 62 63 80
    // become 0x61626380.
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(block[i * 4]) << 24 | uint32_t(block[i * 4 + 1]) << 16 | uint32_t(block[i * 4 + 2]) << 8 |
               uint32_t(block[i * 4 + 3]);
    for (int i = 16; i < 80; ++i)
        w[i] = rotateLeft(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int i = 0; i < 80; ++i) {
        uint32_t f = 0;
        uint32_t k = 0;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        // The sum is meant to wrap modulo 2^32, which unsigned arithmetic guarantees.
        const uint32_t temp = rotateLeft(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = rotateLeft(b, 30);
        b = a;
        a = temp;
    }
    // Adding to the old state, rather than replacing it, chains this block to the ones before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    // The schedule starts as a copy of the block, and in an HMAC the first block is the key XORed
    // with a constant.
    wipe(w, sizeof(w));
}

void sha1Init(Sha1Context& context)
{
    context.state[0] = 0x67452301;
    context.state[1] = 0xEFCDAB89;
    context.state[2] = 0x98BADCFE;
    context.state[3] = 0x10325476;
    context.state[4] = 0xC3D2E1F0;
    context.bitCount = 0;
}

// Takes input in pieces of any size. With 10 bytes buffered and 70 arriving, 54 fill the buffer,
// that block is transformed, and the last 16 wait at the start of the buffer.
void sha1Update(Sha1Context& context, const uint8_t* data, size_t length)
{
    // The fill level of the buffer is not stored but derived from the bit count, so it must be
    // read before the count is raised.
    size_t used = size_t((context.bitCount / 8) % 64);
    context.bitCount += uint64_t(length) * 8;
    if (used > 0) {
        const size_t take = std::min(length, 64 - used);
        std::memcpy(context.buffer + used, data, take);
        data += take;
        length -= take;
        used += take;
        if (used < 64)
            return;
        sha1Transform(context.state, context.buffer);
    }
    for (; length >= 64; data += 64, length -= 64)
        sha1Transform(context.state, data);
    // The buffer is free from its start here: it was either empty on entry or has just been
    // transformed.
    if (length > 0)
        std::memcpy(context.buffer, data, length);
}

// Pads to a whole number of blocks. A 3-byte message gets the mark, 52 zeros and 8 length bytes,
// 64 in all; a 60-byte message has no room for the length after the mark and runs into a second
// block.
void sha1Final(Sha1Context& context, uint8_t digest[20])
{
    // Kept aside because the padding goes through sha1Update too and would otherwise be counted as
    // message.
    const uint64_t bitCount = context.bitCount;
    const uint8_t mark = 0x80;
    sha1Update(context, &mark, 1);
    const uint8_t zero = 0;
    while ((context.bitCount / 8) % 64 != 56)
        sha1Update(context, &zero, 1);
    uint8_t length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = uint8_t(bitCount >> (56 - 8 * i));
    sha1Update(context, length, 8);
    for (int i = 0; i < 20; ++i)
        digest[i] = uint8_t(context.state[i / 4] >> (24 - 8 * (i % 4)));
    // A wiped context holds no starting state, so it needs sha1Init before it can hash again.
    wipe(&context, sizeof(context));
}

// --- HMAC-SHA1 (RFC 2104) and Base64 (RFC 4648) ---------------------------------------------------

void hmacSha1(const uint8_t* key, size_t keyLength, const uint8_t* text, size_t textLength, uint8_t digest[20])
{
    // The zero fill is the padding the algorithm asks for: a key shorter than 64 bytes is extended
    // with zeros, and an empty key is 64 zeros.
    uint8_t block[64] = {};
    // A key over 64 bytes is replaced by its 20-byte digest, which leaves the other 44 bytes of
    // the block zero.
    if (keyLength > 64) {
        Sha1Context context;
        sha1Init(context);
        sha1Update(context, key, keyLength);
        sha1Final(context, block);
    } else {
        std::memcpy(block, key, keyLength);
    }
    uint8_t pad[64];
    for (int i = 0; i < 64; ++i)
        pad[i] = block[i] ^ 0x36;
    uint8_t inner[20];
    Sha1Context context;
    sha1Init(context);
    sha1Update(context, pad, 64);
    sha1Update(context, text, textLength);
    sha1Final(context, inner);
    for (int i = 0; i < 64; ++i)
        pad[i] = block[i] ^ 0x5c;
    // The inner hash is finished and its context wiped, so the outer hash starts afresh over its
    // own pad and the inner digest.
    sha1Init(context);
    sha1Update(context, pad, 64);
    sha1Update(context, inner, 20);
    sha1Final(context, digest);
    // Both buffers give the key block away, the pad after one XOR with a constant.
    wipe(block, sizeof(block));
    wipe(pad, sizeof(pad));
    wipe(inner, sizeof(inner));
}

// Writes four characters for each three bytes begun and no terminator, so `out` needs room for
// that. A 20-byte digest makes seven groups, the last of two bytes: 27 characters and one "=".
size_t base64Encode(const uint8_t* data, size_t length, char* out)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    size_t written = 0;
    for (size_t i = 0; i < length; i += 3) {
        // Missing bytes of the last group count as zero bits, and "=" marks them: the two bytes
        // "Ma" become "TWE=".
        const uint32_t group = uint32_t(data[i]) << 16 | (i + 1 < length ? uint32_t(data[i + 1]) << 8 : 0) |
                               (i + 2 < length ? uint32_t(data[i + 2]) : 0);
        out[written++] = alphabet[(group >> 18) & 63];
        out[written++] = alphabet[(group >> 12) & 63];
        out[written++] = i + 1 < length ? alphabet[(group >> 6) & 63] : '=';
        out[written++] = i + 2 < length ? alphabet[group & 63] : '=';
    }
    return written;
}

// --- Canonical text helpers ---------------------------------------------------------------------

bool isTrimmed(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

// Removes leading and trailing spaces, tabs and line feeds in place.
char* trim_string(char* text)
{
    if (!text || !*text)
        return text;
    size_t length = std::strlen(text);
    size_t start = 0;
    while (start < length && isTrimmed(text[start]))
        ++start;
    while (length > start && isTrimmed(text[length - 1]))
        --length;
    // Source and target overlap, which memmove allows. The text keeps its address, so its owner
    // can still free it; a text of blanks only becomes empty.
    std::memmove(text, text + start, length - start);
    text[length - start] = '\0';
    return text;
}

// Orders pairs by their names, byte by byte.
bool compare(const YLZRSPair& left, const YLZRSPair& right)
{
    // Names must not be null; both lists are filtered before they are sorted. Capitals come before
    // small letters in this order.
    return std::strcmp(left.name, right.name) < 0;
}

// Changes A to Z only, independent of the locale, so the bytes of multi-byte UTF-8 characters stay
// as they are.
void lowerAscii(char* text)
{
    for (; text && *text; ++text) {
        if (*text >= 'A' && *text <= 'Z')
            *text = char(*text - 'A' + 'a');
    }
}

// The match is exact and case-sensitive: "uploadId" is found, "uploadid" is not.
bool inKeyList(const char* name)
{
    for (int32_t i = 0; i < key_list_size; ++i) {
        if (std::strcmp(key_list[i], name) == 0)
            return true;
    }
    return false;
}

const char* orEmpty(const char* text)
{
    return text ? text : "";
}

} // namespace

extern "C" {

// A const at namespace scope is private to its unit by default; the extern declarations in the
// header are what make this one and the two below linkable.
const char* const sep = "\n";

// A sub-resource whose name is not listed here is left out of the signed text. The lookup is
// linear and does not depend on the order.
const char* const key_list[] = {"CDNNotifyConfiguration",
                                "acl",
                                "append",
                                "attname",
                                "backtosource",
                                "cors",
                                "customdomain",
                                "delete",
                                "deletebucket",
                                "directcoldaccess",
                                "encryption",
                                "inventory",
                                "length",
                                "lifecycle",
                                "location",
                                "logging",
                                "metadata",
                                "modify",
                                "name",
                                "notification",
                                "orchestration",
                                "partNumber",
                                "policy",
                                "position",
                                "quota",
                                "rename",
                                "replication",
                                "requestPayment",
                                "response-cache-control",
                                "response-content-disposition",
                                "response-content-encoding",
                                "response-content-language",
                                "response-content-type",
                                "response-expires",
                                "restore",
                                "select",
                                "storageClass",
                                "storagePolicy",
                                "storageinfo",
                                "tagging",
                                "torrent",
                                "truncate",
                                "uploadId",
                                "uploads",
                                "versionId",
                                "versioning",
                                "versions",
                                "website",
                                "x-image-process",
                                "x-image-save-bucket",
                                "x-image-save-object",
                                "x-zrs-security-token"};

// Computed here, where the array's bound is known, so it follows any change to the list.
const int32_t key_list_size = int32_t(sizeof(key_list) / sizeof(key_list[0]));

// For PUT with type "text/plain", date D, header "X-Zrs-A: 1", bucket b, key k and sub-resource
// "uploads", the lines are "PUT", an empty one for the MD5, "text/plain", D, "x-zrs-a:1" and
// "/b/k?uploads", with no separator after the last.
int get_string_to_sign(const char* verb, YLZRSPairList* headers, YLZRSPairList* subresources, const char* bucket,
                       const char* key, const char* expires, char** out)
{
    const char* md5 = "";
    const char* type = "";
    const char* date = (expires && *expires) ? expires : "";
    // Once a date is taken, later ones are ignored, so `expires` beats a date header and the first
    // date header beats a second. For MD5 and type the last header wins.
    bool dateTaken = expires && *expires;
    const int32_t headerCount = headers ? std::max<int32_t>(headers->count, 0) : 0;
    // At least one element is requested, since malloc may return null for size zero.
    YLZRSPair* canonical = static_cast<YLZRSPair*>(std::malloc(sizeof(YLZRSPair) * size_t(std::max(headerCount, 1))));
    int32_t canonicalCount = 0;
    for (int32_t i = 0; i < headerCount; ++i) {
        YLZRSPair& pair = headers->pairs[i];
        if (!pair.name || !pair.value)
            continue;
        // Names are normalized before they are compared, so " Content-Type" is recognized as well.
        lowerAscii(pair.name);
        trim_string(pair.name);
        trim_string(pair.value);
        if (std::strcmp(pair.name, "content-md5") == 0) {
            md5 = pair.value;
        } else if (std::strcmp(pair.name, "content-type") == 0) {
            type = pair.value;
        } else if (std::strcmp(pair.name, "date") == 0) {
            if (!dateTaken) {
                date = pair.value;
                dateTaken = true;
            }
        } else if (std::strncmp(pair.name, "x-zrs-", 6) == 0) {
            // Copies the two pointers, not the texts, which stay with the caller's list.
            canonical[canonicalCount++] = pair;
        }
    }
    // Headers of the same name are not merged; the stable sort keeps them in list order, one line
    // each.
    std::stable_sort(canonical, canonical + canonicalCount, compare);

    const int32_t subresourceCount = subresources ? std::max<int32_t>(subresources->count, 0) : 0;
    YLZRSPair* kept = static_cast<YLZRSPair*>(std::malloc(sizeof(YLZRSPair) * size_t(std::max(subresourceCount, 1))));
    int32_t keptCount = 0;
    // Unlike headers, sub-resources are taken exactly as given, without trimming or a change of
    // case.
    for (int32_t i = 0; i < subresourceCount; ++i) {
        const YLZRSPair& pair = subresources->pairs[i];
        if (pair.name && inKeyList(pair.name))
            kept[keptCount++] = pair;
    }
    std::stable_sort(kept, kept + keptCount, compare);

    // One allocation at the final length.
    const size_t sepLength = std::strlen(sep);
    const char* bucketText = orEmpty(bucket);
    const char* keyText = orEmpty(key);
    // This sum has to mirror the appends below piece by piece, because append checks no bounds.
    // "GET" with nothing else comes to 3 + 4 + 1 = 8 bytes.
    size_t length =
        std::strlen(orEmpty(verb)) + std::strlen(md5) + std::strlen(type) + std::strlen(date) + 4 * sepLength;
    for (int32_t i = 0; i < canonicalCount; ++i)
        length += std::strlen(canonical[i].name) + 1 + std::strlen(orEmpty(canonical[i].value)) + sepLength;
    length += 1;
    if (*bucketText)
        length += std::strlen(bucketText) + 1 + std::strlen(keyText);
    // The leading 1 is the "?" or "&" before each name, the second 1 the "=" before a value.
    for (int32_t i = 0; i < keptCount; ++i) {
        length += 1 + std::strlen(kept[i].name);
        if (kept[i].value && *kept[i].value)
            length += 1 + std::strlen(kept[i].value);
    }

    // The extra byte is for the terminator, which append does not copy.
    char* text = static_cast<char*>(std::malloc(length + 1));
    char* cursor = text;
    const auto append = [&cursor](const char* part) {
        const size_t size = std::strlen(part);
        std::memcpy(cursor, part, size);
        cursor += size;
    };
    for (const char* line : {orEmpty(verb), md5, type, date}) {
        append(line);
        append(sep);
    }
    for (int32_t i = 0; i < canonicalCount; ++i) {
        append(canonical[i].name);
        append(":");
        append(orEmpty(canonical[i].value));
        append(sep);
    }
    append("/");
    // Without a bucket the key is left out too, and the resource is "/" plus any sub-resources.
    if (*bucketText) {
        append(bucketText);
        append("/");
        append(keyText);
    }
    for (int32_t i = 0; i < keptCount; ++i) {
        append(i == 0 ? "?" : "&");
        append(kept[i].name);
        if (kept[i].value && *kept[i].value) {
            append("=");
            append(kept[i].value);
        }
    }
    *cursor = '\0';
    // Only the arrays are freed; the texts they point to belong to the caller.
    std::free(canonical);
    std::free(kept);
    *out = text;
    return 0;
}

// A null key or text is treated as an empty one, so a signature still comes out.
int get_signature_for_header_auth(const char* key, const char* text, char** out)
{
    uint8_t digest[20];
    const char* keyText = orEmpty(key);
    const char* message = orEmpty(text);
    hmacSha1(reinterpret_cast<const uint8_t*>(keyText), std::strlen(keyText), reinterpret_cast<const uint8_t*>(message),
             std::strlen(message), digest);
    // Room for the 28 characters of an encoded 20-byte digest and the terminator.
    char encoded[29];
    const size_t length = base64Encode(digest, sizeof(digest), encoded);
    encoded[length] = '\0';
    wipe(digest, sizeof(digest));
    trim_string(encoded);
    const size_t size = std::strlen(encoded);
    char* signature = static_cast<char*>(std::malloc(size + 1));
    std::memcpy(signature, encoded, size + 1);
    *out = signature;
    return 0;
}

} // extern "C"
