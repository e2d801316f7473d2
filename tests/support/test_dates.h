// Times and dates as the tests state them, made without the library: a day, a time some
// days ago, and the "YYYY/MM/DD" text of a time in UTC.
#ifndef QEL_TEST_TEST_DATES_H
#define QEL_TEST_TEST_DATES_H

#include <stdint.h>
#include <stdio.h>
#include <time.h>
#include <string>

// The tests keep their own day, so that a wrong one in the library shows.
enum { DAY = 86400 };

inline uint32_t DaysAgo(int days)
{
    return (uint32_t)((int64_t)time(NULL) - (int64_t)days * DAY);
}

inline std::string UtcDate(int64_t t)
{
    __time64_t t64 = t;
    struct tm *tm = _gmtime64(&t64);
    if (!tm)
        return "(no date)";
    char text[32];
    snprintf(text, sizeof text, "%4d/%02d/%02d", tm->tm_year + 1900, tm->tm_mon + 1, tm->tm_mday);
    return text;
}

#endif
