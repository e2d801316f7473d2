#include "common/clock.h"

#ifdef _WIN32
#include <windows.h>

// The system time is a call into the system that costs about 0.2 us under Wine, as much as
// reading a whole key, and every key of a walk asks for it. The time is read again only
// when the tick count has moved on, which it does every 10 to 16 ms: the resolution the
// system time itself has on Windows, so the seconds given are the ones it would give.
struct ClockCache {
    bool read;
    DWORD tick;     // the tick count when the time was read
    int64_t now;
};
static ClockCache Clock;

static int64_t ReadSystemTime(void)
{
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    uint64_t ticks = ((uint64_t)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
    return (int64_t)(ticks / 10000000u) - 11644473600LL;  // 100 ns ticks since 1601
}

int64_t QelNow(void)
{
    DWORD tick = GetTickCount();
    if (!Clock.read || tick != Clock.tick) {
        Clock.now = ReadSystemTime();
        Clock.tick = tick;
        Clock.read = true;
    }
    return Clock.now;
}
#else
#include <time.h>

int64_t QelNow(void)
{
    return (int64_t)time(NULL);
}
#endif
