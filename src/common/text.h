// Copying a text into a fixed-size buffer: the text and its terminator, cut to fit, and
// nothing after the terminator, so a caller's buffer keeps the rest of what it held.
#ifndef QEL_COMMON_TEXT_H
#define QEL_COMMON_TEXT_H

#include <string.h>

inline void CopyText(char *to, const char *from, size_t size)
{
    size_t n = strnlen(from, size - 1);
    memcpy(to, from, n);
    to[n] = '\0';
}

#endif
