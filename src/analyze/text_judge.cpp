// Whether the first bytes of a file look like plain text: not a well-known archive or image
// format, no control bytes but the usual ones, and few bytes above 127.
#include <string.h>
#include "analyze/analyze.h"

// Two dashes around "lh" or "lz" and a method character, from the third byte on.
static bool IsLHarc(const unsigned char *bytes, size_t n)
{
    return n > 6 && bytes[2] == '-' && bytes[3] == 'l' && (bytes[4] == 'h' || bytes[4] == 'z') &&
           bytes[6] == '-';
}

const FormatSignature FormatSignatures[FORMAT_SIGNATURE_COUNT] = {
    {"PKZIP", ".zip", "PK\x03\x04", 4, NULL},
    {"Zoo", ".zoo", "ZOO ", 4, NULL},
    {"GIF", ".gif", "GIF8", 4, NULL},
    {"Arj", ".arj", "\xEA\x60", 2, NULL},
    {"Hpack", ".hpk", "HPAK", 4, NULL},
    {"gzip", ".z", "\x1F\x8B", 2, NULL},
    {"compressed", ".Z", "\x1F\x9D", 2, NULL},
    {"PAK", ".pak", "\x1A\x0B", 2, NULL},
    {"Hyper", ".hyp", "\x1A" "HP%", 4, NULL},
    {"LHarc", ".lzh", NULL, 0, IsLHarc},
};

int MatchFormatSignature(const unsigned char *bytes, size_t n)
{
    for (int row = 0; row < FORMAT_SIGNATURE_COUNT; row++) {
        const FormatSignature &s = FormatSignatures[row];
        bool matches = s.match ? s.match(bytes, n)
                               : n >= s.leadLength && memcmp(bytes, s.lead, s.leadLength) == 0;
        if (matches)
            return row;
    }
    return -1;
}

bool JudgeText(const unsigned char *bytes, size_t n)
{
    if (n == 0 || MatchFormatSignature(bytes, n) >= 0)
        return false;
    size_t above127 = 0;
    for (size_t i = 0; i < n; i++) {
        unsigned char c = bytes[i];
        if (c < 7 || (c > 13 && c < 32))
            return false;  // a control byte that text does not hold
        if (c > 127)
            above127++;
    }
    return above127 < n / 4;
}
