// Dates and the short status, usage and expiry texts shown for a key.
#include <stdio.h>
#include <string.h>
#include "common/clock.h"
#include "keyring/reader.h"

// Year, month and day of a day count since 1970-01-01 (the proleptic Gregorian calendar).
static void CivilFromDays(int64_t days, int64_t *year, unsigned *month, unsigned *day)
{
    days += 719468;
    int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    unsigned dayOfEra = (unsigned)(days - era * 146097);
    unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    unsigned mp = (5 * dayOfYear + 2) / 153;
    *day = dayOfYear - (153 * mp + 2) / 5 + 1;
    *month = mp < 10 ? mp + 3 : mp - 9;
    *year = (int64_t)yearOfEra + era * 400 + (*month <= 2);
}

// "%4d/%02d/%02d" written by hand (years 0 to 9999 are all a key can give): every key
// line formats two or three dates.
void FormatDateWide(int64_t t, char *out)
{
    int64_t year;
    unsigned month, day;
    // a 32-bit division where the time allows it: a 64-bit one is a library call here
    int64_t days = (t >= 0 && t <= (int64_t)UINT32_MAX) ? (int64_t)((uint32_t)t / 86400u) : t / 86400;
    CivilFromDays(days, &year, &month, &day);
    unsigned y = (unsigned)year;
    out[0] = (char)('0' + y / 1000 % 10);
    out[1] = (char)('0' + y / 100 % 10);
    out[2] = (char)('0' + y / 10 % 10);
    out[3] = (char)('0' + y % 10);
    out[4] = '/';
    out[5] = (char)('0' + month / 10);
    out[6] = (char)('0' + month % 10);
    out[7] = '/';
    out[8] = (char)('0' + day / 10);
    out[9] = (char)('0' + day % 10);
    out[10] = '\0';
}

const char *FormatDate(int32_t t)
{
    static char text[DATE_TEXT_SIZE];
    if (t < 0)
        return NULL;
    FormatDateWide(t, text);
    return text;
}

static uint32_t BodyWord(uint32_t offset, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; i++)
        v = (v << 8) | KeyBodyByte(offset + (uint32_t)i);
    return v;
}

// Today's date text, made again only when the day changes.
static const char *TodayText(int64_t now)
{
    static int64_t madeForDay = -1;
    static char text[DATE_TEXT_SIZE];
    int64_t day = now > 0 ? now / 86400 : 0;
    if (day != madeForDay) {
        FormatDateWide(day * 86400, text);
        madeForDay = day;
    }
    return text;
}

// "%3d" of 1 to 999, by hand.
static void FormatDaysLeft(unsigned days, char *out)
{
    out[0] = days >= 100 ? (char)('0' + days / 100) : ' ';
    out[1] = days >= 10 ? (char)('0' + days / 10 % 10) : ' ';
    out[2] = (char)('0' + days % 10);
    out[3] = '\0';
}

// The expiry date is compared with today's as text: the fixed year/month/day form makes
// that a date comparison. Dates are made for any time, so a key that expires after 2038
// shows its real date, and a key made after `now` counts its days from now.
void FormatKeyStatusAt(int64_t now, char *status, char *usage, char *expiry)
{
    if (KeyRec.Revoked) {
        memcpy(status, "rev", 4);
    } else if (KeyRec.Trust & 0x20) {
        memcpy(status, "dis", 4);
    } else {
        uint32_t validity = BodyWord(5, 2);
        if (validity == 0) {
            memcpy(status, "   ", 4);
            memcpy(expiry, "Never", 6);
        } else {
            int64_t start = BodyWord(1, 4);
            int64_t expires = start + (int64_t)validity * 86400;
            int64_t elapsedDays = now > start ? (now - start) / 86400 : 0;
            int64_t daysLeft = (int64_t)validity - elapsedDays;
            const char *today = TodayText(now);
            FormatDateWide(expires, expiry);
            if (strcmp(expiry, today) > 0 && daysLeft <= 999)
                FormatDaysLeft((unsigned)daysLeft, status);
            else if (strcmp(expiry, today) > 0)
                memcpy(status, "   ", 4);
            else
                memcpy(status, "exp", 4);
        }
    }
    FormatKeyUsage(usage);
}

void FormatKeyUsage(char *usage)
{
    switch (KeyRec.Algorithm) {
    case 1: memcpy(usage, "es", 3); break;
    case 2: memcpy(usage, "e ", 3); break;
    case 3: memcpy(usage, "s ", 3); break;
    default: break;  // the caller's text stays
    }
}

void FormatKeyStatus(char *status, char *usage, char *expiry)
{
    FormatKeyStatusAt(QelNow(), status, usage, expiry);
}
