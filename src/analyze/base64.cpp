// Base64 lines of an armoured body. The caller only looks at the first byte, but the whole
// line has to decode for that byte to count.
#include <string.h>
#include "analyze/analyze.h"

// The value of a character of the standard alphabet, or -1.
static int Base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Padding closes the line: everything from the first '=' on is exactly the padding, plain
// or in its quoted-printable form, where "=3D" stands for each '='.
static bool IsClosingPadding(const char *rest, size_t n, const char *plain, const char *quoted)
{
    size_t plainLength = strlen(plain), quotedLength = strlen(quoted);
    return (n == plainLength && memcmp(rest, plain, n) == 0) ||
           (n == quotedLength && memcmp(rest, quoted, n) == 0);
}

bool DecodeBase64Line(const char *line, size_t n, unsigned char *out, size_t outSize, size_t *decoded)
{
    size_t at = 0, made = 0;
    while (at < n) {
        if (n - at < 4)
            return false;  // a group cut short
        const char *group = line + at;
        int v0 = Base64Value(group[0]), v1 = Base64Value(group[1]), v2 = 0, v3 = 0;
        if (v0 < 0 || v1 < 0)
            return false;
        size_t count;
        if (group[2] == '=') {
            if (!IsClosingPadding(group + 2, n - at - 2, "==", "=3D=3D") || (v1 & 0x0F))
                return false;
            count = 1;
        } else {
            v2 = Base64Value(group[2]);
            if (v2 < 0)
                return false;
            if (group[3] == '=') {
                if (!IsClosingPadding(group + 3, n - at - 3, "=", "=3D") || (v2 & 0x03))
                    return false;
                count = 2;
            } else {
                v3 = Base64Value(group[3]);
                if (v3 < 0)
                    return false;
                count = 3;
            }
        }
        if (outSize - made < count)
            return false;
        const unsigned char bytes[3] = {(unsigned char)(v0 << 2 | v1 >> 4),
                                        (unsigned char)(v1 << 4 | v2 >> 2),
                                        (unsigned char)(v2 << 6 | v3)};
        memcpy(out + made, bytes, count);
        made += count;
        at = count == 3 ? at + 4 : n;  // padding was the rest of the line
    }
    *decoded = made;
    return true;
}
