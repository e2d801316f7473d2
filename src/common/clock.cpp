#include "common/clock.h"

#ifdef _WIN32
#include <windows.h>

int64_t QelNow(void)
{
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    uint64_t ticks = ((uint64_t)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
    return (int64_t)(ticks / 10000000u) - 11644473600LL;  // 100 ns ticks since 1601
}
#else
#include <time.h>

int64_t QelNow(void)
{
    return (int64_t)time(NULL);
}
#endif
