#pragma once

// The storage service's header authentication, as plain functions over byte buffers: the canonical
// text of a request and its HMAC-SHA1 signature in Base64. The unit carries its own SHA-1, HMAC and
// Base64 and no state. Texts handed out are allocated with malloc; the caller frees them.

#include <stdint.h>

extern "C" {

// One name and value, each a NUL-terminated UTF-8 copy the list owns.
struct YLZRSPair
{
    char* name;
    char* value;
};

struct YLZRSPairList
{
    YLZRSPair* pairs;
    int32_t count;
};

// The line separator of the canonical text: "\n".
extern const char* const sep;
// The 52 sub-resource names that may enter the signed resource.
extern const char* const key_list[];
extern const int32_t key_list_size;

// Writes the canonical text of a request to *out. Header names are lower-cased and names and values
// trimmed in place. `expires`, when given, takes the place of the date line. Returns 0.
int get_string_to_sign(const char* verb, YLZRSPairList* headers, YLZRSPairList* subresources, const char* bucket,
                       const char* key, const char* expires, char** out);

// Writes Base64(HMAC-SHA1(key, text)) to *out: 28 characters ending in "=". Returns 0.
int get_signature_for_header_auth(const char* key, const char* text, char** out);

} // extern "C"
