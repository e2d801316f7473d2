// Copying texts and short runs of bytes.
#ifndef QEL_COMMON_TEXT_H
#define QEL_COMMON_TEXT_H

#include <stdint.h>
#include <string.h>

// memcpy of a few bytes done in place, a word at a time: the C runtime's memcpy is a call
// and a dispatch on the size (about 7 ns under Wine), paid several times for every key read.
inline void CopyBytes(void *to, const void *from, uint32_t n)
{
    unsigned char *d = (unsigned char *)to;
    const unsigned char *s = (const unsigned char *)from;
    for (; n >= 8; n -= 8, d += 8, s += 8)
        memcpy(d, s, 8);
    if (n & 4) {
        memcpy(d, s, 4);
        d += 4, s += 4;
    }
    if (n & 2) {  // (a loop over the last bytes compiles to a string instruction per byte)
        memcpy(d, s, 2);
        d += 2, s += 2;
    }
    if (n & 1)
        *d = *s;
}

// Copying a text into a fixed-size buffer: the text and its terminator, cut to fit, and
// nothing after the terminator, so a caller's buffer keeps the rest of what it held.
inline void CopyText(char *to, const char *from, size_t size)
{
    size_t n = strnlen(from, size - 1);
    memcpy(to, from, n);
    to[n] = '\0';
}

#endif
