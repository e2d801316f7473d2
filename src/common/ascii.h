// Case folding of the letters A to Z only: every text the library compares without case
// (search texts, key IDs, section headers, group names) is compared byte by byte with
// these, so no locale or code page can change what matches.
#ifndef QEL_COMMON_ASCII_H
#define QEL_COMMON_ASCII_H

#include <stddef.h>

inline char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

// Lower-cases text in place.
inline void AsciiLowerInPlace(char *text)
{
    for (; *text; text++)
        *text = AsciiLower(*text);
}

// A lower-cased copy, cut to fit size bytes with its terminator (size at least 1).
inline void AsciiLowerCopy(char *to, const char *from, size_t size)
{
    size_t i = 0;
    for (; i + 1 < size && from[i]; i++)
        to[i] = AsciiLower(from[i]);
    to[i] = '\0';
}

// Whole texts equal but for the case of A to Z.
inline bool AsciiSameIgnoringCase(const char *a, const char *b)
{
    for (; *a && AsciiLower(*a) == AsciiLower(*b); a++, b++)
        ;
    return AsciiLower(*a) == AsciiLower(*b);
}

// The first n characters of text equal a lower-case pattern but for case; text holds at
// least n characters.
inline bool AsciiStartsWithLower(const char *text, const char *lowerPattern, size_t n)
{
    for (size_t i = 0; i < n; i++)
        if (AsciiLower(text[i]) != lowerPattern[i])
            return false;
    return true;
}

#endif
