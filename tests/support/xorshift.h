// xorshift32: a small random generator that gives the same sequence on every platform, so
// that generated test files and benchmark keyrings are the same on every run. Header only
// and platform-free (the native sample and benchmark makers use it too).
#ifndef QEL_TEST_XORSHIFT_H
#define QEL_TEST_XORSHIFT_H

#include <stddef.h>
#include <stdint.h>

struct Xorshift32 {
    uint32_t state;  // any value but 0

    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    uint32_t Below(uint32_t n) { return Next() % n; }
    bool OneIn(uint32_t n) { return Below(n) == 0; }
};

#endif
